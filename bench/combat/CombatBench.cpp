// Combat core figures: one hit through a receiver into a pool with three listeners, area damage
// over 200 receivers, and per-type health sums over 50 pools, with heap allocations per call.

#include <benchmark/benchmark.h>

#include "engine/testing/AllocationCounter.h"
#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "combat/Damageable.h"
#include "combat/Health.h"
#include "combat/HealthModifier.h"
#include "combat/HealthModifierType.h"
#include "combat/HealthType.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/testing/Harness.h"

namespace {

using namespace Halden::Skirmish;

/// A hit-effect listener (what a HUD, a sound or a particle burst would do with a hit).
struct HitListener : engine::Component {
    float total = 0.0f;
    void onHit(float amount, glm::vec3 point, HealthModifierType*, engine::Node*) {
        // Reads both the amount and the point, so the listener does a little real work with its
        // arguments.
        total += amount + point.x;
    }
};

/// A live scene on the harness's headless physics.
struct World {
    // Must stay declared before scene, whose initialiser uses the harness's runtime; members are
    // initialised in declaration order.
    engine::testing::Harness harness;
    engine::Scene& scene = harness.runtime().activate(std::make_unique<engine::Scene>("Bench"));
    World() { registerCombatTypes(); }
    // Runs three steps so that the components have started before measuring. The benchmarks call
    // it once their scene is built and before they read the allocation count.
    void start() { harness.step(3); }
    // Builds one hittable node: a sphere collider, a pool of the given health type and a receiver
    // that points to that pool. The type is kept as a raw pointer, so it must outlive its use by
    // the pool.
    DamageReceiver* target(glm::vec3 position, HealthType* type) {
        engine::Node* n = scene.createRoot("Target");
        n->setPosition(position);
        n->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        auto* pool = n->addComponent<Damageable>();
        pool->healthType = type;
        pool->healthCapacity = 1e9f;  // never destroyed while measured
        auto* r = n->addComponent<DamageReceiver>();
        r->damageable = engine::Ref<Damageable>(pool);
        return r;
    }
};

// Call it after the timing loop, when the iteration count is final. The starting count has to be
// read just before the loop, or the setup's allocations would be spread over the calls.
void perCallCounters(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs_per_call"] =
        double(engine::testing::allocationCount() - allocationsBefore) / double(state.iterations());
}

void BM_HitThroughReceiver(benchmark::State& state) {
    World w;
    HealthType armor;
    HealthModifierType bullet;
    DamageReceiver* r = w.target({0, 0, 10}, &armor);
    auto* pool = r->damageable.get();
    for (int i = 0; i < 3; ++i) {
        // Each listener sits on a node of its own, and all three are subscribed to the same pool,
        // so one hit calls onHit three times.
        pool->onDamaged.add(w.scene.createRoot("Listener")->addComponent<HitListener>(), &HitListener::onHit);
    }
    engine::Node* shooter = w.scene.createRoot("Shooter");
    w.start();
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) {
        r->Damage(1.0f, {0, 0, 9.5f}, &bullet, shooter);
        benchmark::DoNotOptimize(pool->currentHealth);
    }
    perCallCounters(state, before);
}
BENCHMARK(BM_HitThroughReceiver);

// Measures a hit that starts at a weapon's modifier instead of at the receiver. The target has
// armor, the second of the two override entries.
void BM_RaycastHitThroughModifier(benchmark::State& state) {
    World w;
    HealthType armor, shield;
    HealthModifierType bullet;
    DamageReceiver* r = w.target({0, 0, 10}, &armor);
    for (int i = 0; i < 3; ++i) {
        r->damageable->onDamaged.add(w.scene.createRoot("Listener")->addComponent<HitListener>(),
                                     &HitListener::onHit);
    }
    auto* modifier = w.scene.createRoot("Gun")->addComponent<HealthModifier>();
    modifier->healthModifierType = &bullet;
    modifier->damageOverrideValues = {{&shield, 5.0f}, {&armor, 20.0f}};
    w.start();
    engine::RaycastHit hit;
    // The hit is filled in by hand from the target's collider, so no ray is cast and the physics
    // query stays out of the figure.
    hit.collider = r->node()->getComponent<engine::SphereCollider>();
    hit.point = {0, 0, 9.5f};
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        modifier->RaycastHitDamage(hit);
    perCallCounters(state, before);
}
BENCHMARK(BM_RaycastHitThroughModifier);

void BM_AreaDamageOver200Receivers(benchmark::State& state) {
    World w;
    HealthType armor, shield;
    HealthModifierType blast;
    engine::Node* centre = w.scene.createRoot("Blast");
    auto* sphere = centre->addComponent<engine::SphereCollider>();
    // Wide enough for every target: the farthest stand 30 away on the ground and up to 4 high,
    // about 30.3 from the centre.
    sphere->setRadius(40.0f);
    sphere->setIsTrigger(true);
    auto* scanner = centre->addComponent<DamageReceiverScanner>();
    auto* modifier = centre->addComponent<HealthModifier>();
    modifier->healthModifierType = &blast;
    modifier->areaDamageReceiverScanner = engine::Ref<DamageReceiverScanner>(scanner);
    modifier->damageOverrideValues = {{&armor, 80.0f}};
    modifier->damageFalloffCurve = engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 0.1f);
    std::vector<DamageReceiver*> receivers;
    for (int i = 0; i < 200; ++i) {
        // Places the targets around the centre at distances 1 to 30 and heights 0 to 4. For
        // example, i = 31 gives distance 2 and height 1. Every fourth target, 50 of the 200, has
        // shield and the other 150 armor, while the override list names armor alone.
        const float a = float(i) * 0.7f;
        const float d = 1.0f + float(i % 30);
        receivers.push_back(
            w.target({d * std::cos(a), float(i % 5), d * std::sin(a)}, i % 4 ? &armor : &shield));
    }
    w.start();
    // Reports each collider to the scanner directly, so the set does not depend on the trigger
    // events of the steps above. The check below wants exactly 200, so a missed receiver or one
    // listed twice shows up as an error.
    for (DamageReceiver* r : receivers)
        scanner->colliderEntered(*r->node()->getComponent<engine::SphereCollider>());
    if (scanner->DamageReceiversInRange().size() != 200)
        state.SkipWithError("not every receiver is in range");
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        modifier->EmitDamage();
    // One call here is a whole blast, so the figure is allocations per blast and not per receiver.
    perCallCounters(state, before);
}
BENCHMARK(BM_AreaDamageOver200Receivers)->Unit(benchmark::kMicrosecond);

void BM_HealthSumsOver50Pools(benchmark::State& state) {
    World w;
    HealthType types[3];
    engine::Node* mech = w.scene.createRoot("Mech");
    auto* health = mech->addComponent<Health>();
    for (int i = 0; i < 50; ++i) {
        auto* pool = mech->createChild("Part")->addComponent<Damageable>();
        // Deals the types out in turn: 17 pools each for the first two and 16 for the third, with
        // capacities from 10 to 59.
        pool->healthType = &types[i % 3];
        pool->healthCapacity = 10.0f + float(i);
    }
    w.start();
    // The pools sit on child nodes, so this confirms that Health has gathered them before its sums
    // are timed.
    if (health->Damageables().size() != 50) state.SkipWithError("pools not collected");
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) {
        float sum = 0.0f;
        for (HealthType& t : types) {
            sum += health->GetMaxHealthByType(&t) + health->GetCurrentHealthByType(&t) +
                   health->GetCurrentHealthFractionByType(&t);
        }
        benchmark::DoNotOptimize(sum);
    }
    perCallCounters(state, before);
    // Three types with three queries each; divide the time per iteration by this to get the cost
    // of one query.
    state.counters["queries_per_iteration"] = 9;
}
BENCHMARK(BM_HealthSumsOver50Pools);

}  // namespace

BENCHMARK_MAIN();
