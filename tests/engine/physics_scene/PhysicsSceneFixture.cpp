/*
 * Turns hook calls into a log that tests can query, and sets up the runtime they step. Each hook
 * copies its arguments into an Entry appended to entries, and count(), first() and transitions()
 * scan that list in order. Nothing here clears it, so results cover the recorder's whole life.
 */
#include "PhysicsSceneFixture.h"

#include "engine/core/Scene.h"

namespace engine::testing {

int Recorder::count(std::string_view kind) const {
    int n = 0;
    for (const Entry& e : entries)
        n += e.kind == kind;
    return n;
}

// The pointer leads into entries, so a later hook that appends can invalidate it; null means no
// such kind was logged.
const Recorder::Entry* Recorder::first(std::string_view kind) const {
    for (const Entry& e : entries) {
        if (e.kind == kind) return &e;
    }
    return nullptr;
}

std::vector<std::string> Recorder::transitions() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
        if (e.kind.find("Stay") == std::string::npos) out.push_back(e.kind);
    }
    return out;
}

void Recorder::onCollisionEnter(const Collision& c) {
    // Logged before the callback runs, so the entry exists even if the callback disables or
    // destroys something.
    record("collisionEnter", c);
    if (onEnter) onEnter(*this, c);
}

void Recorder::onTriggerEnter(Collider& other) {
    record("triggerEnter", other);
    if (onTriggerIn) onTriggerIn(*this, other);
}

void Recorder::record(const char* kind, const Collision& c) {
    Entry e;
    e.kind = kind;
    e.other = c.collider;
    e.otherBody = c.rigidbody;
    e.self = c.thisCollider;
    e.selfBody = c.thisRigidbody;
    // Noted at hook time, because a Ref that is empty later cannot tell whether the collider was
    // already missing then.
    e.otherMissing = c.collider == nullptr;
    e.relativeVelocity = c.relativeVelocity;
    e.impulse = c.impulse;
    e.contacts.assign(c.contacts.begin(), c.contacts.end());
    if (auto* s = PhysicsService::current()) e.step = s->world().stepCount();
    entries.push_back(std::move(e));
}

void Recorder::record(const char* kind, Collider& other) {
    Entry e;
    e.kind = kind;
    e.other = &other;
    if (auto* s = PhysicsService::current()) e.step = s->world().stepCount();
    entries.push_back(std::move(e));
}

PhysicsScene::PhysicsScene(const physics::WorldSettings& settings) {
    registerPhysicsTypes();
    // Matches the time passed by frames(), so that each frame runs one fixed step.
    rt_.time().fixedDeltaTime = kStep;
    physics_ = rt_.addService(std::make_unique<PhysicsService>(settings));
    scene_ = &rt_.activate(std::make_unique<Scene>("Physics"));
}

void PhysicsScene::frames(int count) {
    for (int i = 0; i < count; ++i)
        rt_.frame(kStep);
}

Node* PhysicsScene::node(const std::string& name, const glm::vec3& position, Node* parent) {
    Node* n = parent ? parent->createChild(name) : scene_->createRoot(name);
    n->setLocalPosition(position);
    return n;
}

Node* PhysicsScene::ground() {
    Node* g = node("Ground", {0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({40, 1, 40});
    return g;
}

Node* PhysicsScene::ball(const std::string& name, const glm::vec3& position, float radius) {
    Node* b = node(name, position);
    b->addComponent<Rigidbody>();
    b->addComponent<SphereCollider>()->setRadius(radius);
    return b;
}

}  // namespace engine::testing
