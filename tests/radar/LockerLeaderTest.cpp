// Locking (dwell inside the cone, loss outside it or at death) and the lead point, checked by
// flying a simulated shot at the intercept speed into the moving target.

#include "engine/core/Time.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

class LockerTest : public RadarFixture {
protected:
    TargetLocker* locker() {
        auto* l = scene_->createRoot("Locker")->addComponent<TargetLocker>();
        for (auto* e : {&l->onNoLock, &l->onLocking, &l->onLocked}) {
            const char* label = e == &l->onNoLock ? "NoLock" : (e == &l->onLocking ? "Locking" : "Locked");
            e->connect([this, label](Trackable*) { journal_.push_back(label); });
        }
        return l;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame();
    }
};

TEST_F(LockerTest, LocksAfterItsDwellTimeAndLosesTheLockOutsideTheCone) {
    Trackable* t = target("T", {0, 0, 900}, &enemy_);
    TargetLocker* l = locker();
    l->SetTarget(t);
    EXPECT_EQ(journal_, (std::vector<std::string>{"NoLock"}));
    run(1.0f);
    EXPECT_EQ(l->lockState, LockState::Locking);
    run(1.9f);
    EXPECT_EQ(l->lockState, LockState::Locking) << "not yet 3 s";
    run(0.3f);
    EXPECT_EQ(l->lockState, LockState::Locked);
    // 8 degrees off the axis: outside the 7 degree cone.
    t->node()->setPosition({900 * std::tan(glm::radians(8.0f)), 0, 900});
    frame();
    EXPECT_EQ(l->lockState, LockState::NoLock);
    EXPECT_EQ(journal_, (std::vector<std::string>{"NoLock", "Locking", "Locked", "NoLock"}));
    // Just inside the cone but beyond range; then inside both.
    t->node()->setPosition({0, 0, 1000.5f});
    frame();
    EXPECT_EQ(l->lockState, LockState::NoLock);
    t->node()->setPosition({1000 * std::tan(glm::radians(6.9f)), 0, 1000 * 0.99f});
    frame();
    EXPECT_EQ(l->lockState, LockState::Locking);
    t->node()->destroy();
    frame();
    frame();
    EXPECT_EQ(l->lockState, LockState::NoLock) << "a dead target is out of the zone";
}

TEST_F(LockerTest, DisabledLockingStaysLockingAndANewTargetRestarts) {
    Trackable* t = target("T", {0, 0, 100}, &enemy_);
    TargetLocker* l = locker();
    l->lockingEnabled = false;
    l->SetTarget(t);
    run(5.0f);
    EXPECT_EQ(l->lockState, LockState::Locking);
    l->lockingEnabled = true;
    frame();
    EXPECT_EQ(l->lockState, LockState::Locked);
    l->SetTarget(t);
    EXPECT_EQ(l->lockState, LockState::NoLock);
    EXPECT_FLOAT_EQ(l->lockStateChangeTime, static_cast<float>(engine::Time::time()));
}

/// Flies a shot from `shooter` towards `aim` at `speed` and returns its closest approach to the
/// target moving from `p` at `v`, over `seconds`, in small steps.
float closestApproach(glm::vec3 shooter, glm::vec3 aim, float speed, glm::vec3 p, glm::vec3 v,
                      float seconds) {
    const glm::vec3 shotVelocity = glm::normalize(aim - shooter) * speed;
    float best = 1e30f;
    for (float t = 0.0f; t <= seconds; t += 1e-4f)
        best = std::min(best, glm::distance(shooter + shotVelocity * t, p + v * t));
    return best;
}

TEST(TargetLeaderLead, AShotAtTheInterceptSpeedMeetsTheTarget) {
    struct Case {
        glm::vec3 shooter, target, velocity;
        float speed;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 100}, {10, 0, 0}, 100.0f},       // crossing at right angles
        {{0, 0, 0}, {0, 0, 100}, {0, 0, -30}, 100.0f},      // closing
        {{0, 0, 0}, {0, 0, 100}, {0, 0, 30}, 100.0f},       // fleeing, slower than the shot
        {{5, 2, -3}, {120, 40, 80}, {-20, 5, 12}, 250.0f},  // oblique
        {{0, 0, 0}, {0, 0, 50}, {0, 0, -80}, 80.0f},        // closing at the shot's own speed (a = 0)
    };
    for (const Case& c : cases) {
        const glm::vec3 aim = TargetLeader::GetLeadPosition(c.shooter, c.speed, c.target, c.velocity);
        EXPECT_LT(closestApproach(c.shooter, aim, c.speed, c.target, c.velocity, 5.0f), 0.05f)
            << "target " << c.target.x << "," << c.target.z << " velocity " << c.velocity.x << ","
            << c.velocity.z;
    }
    // The worked figure: about 10.05 units ahead of a crossing target.
    const glm::vec3 aim = TargetLeader::GetLeadPosition({}, 100.0f, {0, 0, 100}, {10, 0, 0});
    EXPECT_NEAR(aim.x, 10.05f, 0.01f);
    EXPECT_EQ(TargetLeader::GetLeadPosition({}, 100.0f, {3, 4, 5}, {}), glm::vec3(3, 4, 5)) << "at rest";
}

TEST(TargetLeaderLead, NoSolutionAimsAtTheTargetItself) {
    const glm::vec3 p{0, 0, 100};
    // Faster than the shot and fleeing (negative discriminant), fleeing at the shot's speed
    // (a = 0, meeting in the past), and a zero-speed target with a zero-speed shot (a = b = 0).
    EXPECT_EQ(TargetLeader::GetLeadPosition({}, 50.0f, p, {0, 0, 60}), p);
    EXPECT_EQ(TargetLeader::GetLeadPosition({}, 50.0f, p, {60, 0, 0}), p);
    EXPECT_EQ(TargetLeader::GetLeadPosition({}, 80.0f, p, {0, 0, 80}), p);
    EXPECT_EQ(TargetLeader::GetLeadPosition({}, 0.0f, p, {}), p);
}

TEST_F(LockerTest, LeaderAimsAtTheBoundsCentreAndLeadsByTheVelocityVariable) {
    engine::Node* n = scene_->createRoot("T");
    n->setActive(false);  // variables are entered when the trackable is created
    n->setPosition({0, 0, 100});
    auto* t = n->addComponent<Trackable>();
    t->team = &enemy_;
    t->trackingBounds.center = {0, 2, 0};
    LinkableVariable velocity;
    velocity.key = "Velocity";
    velocity.variableType = LinkableVariableType::Vector3;
    velocity.vector3Value = {10, 0, 0};
    t->variables.push_back(velocity);
    n->setActive(true);
    auto* leader = scene_->createRoot("Gun")->addComponent<TargetLeader>();
    std::vector<glm::vec3> reported;
    leader->onLeadTargetPositionUpdated.connect([&](glm::vec3 p) { reported.push_back(p); });
    frame();
    EXPECT_TRUE(reported.empty()) << "no target, no update";
    leader->SetTarget(t);
    frame();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], glm::vec3(0, 2, 100)) << "intercept speed 0: the aim point itself";
    leader->interceptSpeed = 100.0f;
    frame();
    EXPECT_NEAR(leader->leadTargetPosition.x, 10.05f, 0.01f);
    EXPECT_EQ(reported.back(), leader->leadTargetPosition);
    leader->ClearTarget();
    frame();
    EXPECT_EQ(reported.size(), 2u) << "cleared: no more updates";
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
