// Shots and fire control at fight scale, on the real headless runtime and physics: pooled
// projectiles in flight among targets, a beam scanning every frame, firing from a pool that has
// to grow, automatic weapons held by many vehicles, and guided missiles in flight.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/Registration.h"
#include "engine/testing/AllocationCounter.h"
#include "combat/beams/BeamController.h"
#include "combat/pooling/ObjectPool.h"
#include "combat/pooling/PoolManager.h"
#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/projectiles/Projectile.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "combat/triggerables/Repeater.h"
#include "combat/triggerables/Triggerable.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/testing/Harness.h"

namespace {

using namespace Halden;

// The harness is declared before the scene reference because members are built in that order: the
// scene is created inside the harness's runtime, so the harness has to exist first. Every
// benchmark makes its own, which keeps targets and pools from carrying over between runs.
struct Range {
    engine::testing::Harness h;
    engine::Scene& scene;
    Pooling::PoolManager* pools = nullptr;

    // The comma expression registers the component types before the scene is created, since the
    // members' initialisers run ahead of the constructor body, which adds components straight
    // away.
    Range() : scene((app::registerAllTypes(), h.runtime().activate(std::make_unique<engine::Scene>("Bench")))) {
        engine::log::setLevel(engine::log::Level::Error);
        pools = scene.createRoot("Pools")->addComponent<Pooling::PoolManager>();
        // 100 targets on a 10 x 10 grid 60 to 150 m out.
        for (int i = 0; i < 100; ++i) {
            engine::Node* t = scene.createRoot("Target");
            // The remainder picks the column and the quotient the row. For i = 37 that is column
            // 7, row 3, so x = -45 + 70 = 25 and z = 60 + 30 = 90.
            t->setPosition({-45.0f + 10.0f * static_cast<float>(i % 10), 1.5f, 60.0f + 10.0f * static_cast<float>(i / 10)});
            t->addComponent<engine::BoxCollider>()->setSize({2, 3, 2});
        }
        h.step();
    }

    engine::TemplateRef tmpl(const char* name) {
        std::string error;
        return engine::TemplateRef{h.content().findTemplate(name, error)};
    }
};

// Spreads shots over the field without a random generator, so runs are repeatable. 37 and 53 share
// no factor with 100, so 100 successive indices give 100 different yaws from -20 to 19.6 degrees
// and as many pitches from -2 to 3.94, after which the pattern repeats. Index 1 gives yaw -20 +
// 14.8 = -5.2 and pitch -2 + 3.18 = 1.18.
glm::quat aimAcrossTheField(int i) {
    const float yaw = -20.0f + 40.0f * static_cast<float>((i * 37) % 100) / 100.0f;
    const float pitch = -2.0f + 6.0f * static_cast<float>((i * 53) % 100) / 100.0f;
    return engine::quatFromEuler({pitch, yaw, 0.0f});
}

// Holds the number of live projectiles steady: before each step, shots that have gone inactive are
// replaced, so every timed frame starts with the full count in flight.
void BM_ProjectilesInFlight(benchmark::State& state) {
    Range r;
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    const int live = static_cast<int>(state.range(0));
    std::vector<engine::Node*> shots;
    int fired = 0;
    auto topUp = [&] {
        // Inactive nodes leave the list before new ones are fetched. In the other order, a pool
        // handing a spent node out again would put it in the list twice and the count would be too
        // high.
        shots.erase(std::remove_if(shots.begin(), shots.end(), [](engine::Node* n) { return !n->activeSelf(); }),
                    shots.end());
        while (static_cast<int>(shots.size()) < live) {
            engine::Node* n = r.pools->Get(bullet, {0, 1.5f, 0}, aimAcrossTheField(fired++), nullptr);
            n->getComponent<Skirmish::Projectile>()->SetSenderRootTransform(nullptr);
            shots.push_back(n);
        }
    };
    // Reserving the full count means the list itself does not allocate during the measured frames;
    // erasing keeps the capacity.
    shots.reserve(static_cast<std::size_t>(live));
    for (int i = 0; i < 240; ++i) {  // warm the pools (shots, impacts, smoke) to their steady size
        topUp();
        r.h.step();
    }
    // Read after the warm-up, so the difference below covers only the timed loop, including the
    // refills in it.
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) {
        topUp();
        r.h.step();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(engine::testing::allocationCount() - before), benchmark::Counter::kAvgIterations);
    // The inverted rate is time divided by iterations times live shots. A 4 ms frame with 2000
    // shots gives 2 microseconds each.
    state.counters["ns/projectile"] = benchmark::Counter(static_cast<double>(live),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectilesInFlight)->Arg(2000)->Unit(benchmark::kMillisecond);

// Calls the scan directly and never steps the runtime inside the loop, so the time is that of
// turning the node and one scan, without the rest of a frame.
void BM_BeamScanningAmongTargets(benchmark::State& state) {
    Range r;
    engine::Node* laser = r.scene.createRoot("Laser");
    laser->setPosition({0, 1.5f, 0});
    auto* beam = laser->addComponent<Skirmish::BeamController>();
    // Reaches past the farthest targets, whose centres are about 157 m away at the back corners (x
    // = 45, z = 150).
    beam->range = 400.0f;
    r.h.step();
    beam->StartTriggering();
    r.h.advance(0.5f);
    int frame = 0;
    for (auto _ : state) {
        laser->setRotation(aimAcrossTheField(frame++));
        beam->DoHitScan();
    }
}
BENCHMARK(BM_BeamScanningAmongTargets)->Unit(benchmark::kMicrosecond);

// Each iteration needs a new range, because the pool has already grown by the end of the previous
// one. Building it and sizing the pool happen while timing is paused.
void BM_TenThousandShotsFromAPoolOf64(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Range r;
        const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
        Pooling::ObjectPool* pool = r.pools->GetObjectPool(bullet);
        pool->DefaultStartingUnits(64);
        r.h.step();
        state.ResumeTiming();
        // No step runs between these calls, so no shot gets a frame in which to finish its flight,
        // and 64 units cannot cover 10000 requests.
        for (int i = 0; i < 10000; ++i) r.pools->Get(bullet, {0, 1.5f, 0}, aimAcrossTheField(i), nullptr);
        state.PauseTiming();
        state.counters["pool"] = static_cast<double>(pool->objectList.size());
        state.ResumeTiming();
    }
    state.counters["us/shot"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
// The iteration count is fixed because the untimed setup would otherwise be repeated as often as
// the timed part alone called for.
BENCHMARK(BM_TenThousandShotsFromAPoolOf64)->Unit(benchmark::kMillisecond)->Iterations(3);

/// `count` vehicles, each with an automatic weapon firing pooled bullets at the targets while
/// its trigger index 0 is held.
void BM_VehiclesHoldingAutomaticFire(benchmark::State& state) {
    Range r;
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    // Without shots the repeaters still run but have no launcher listening, so comparing the two
    // argument sets separates the cost of fire control from that of the projectiles.
    const bool withShots = state.range(1) != 0;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* v = r.scene.createRoot("Vehicle");
        v->setPositionAndRotation({-50.0f + static_cast<float>(i), 1.5f, 0.0f}, aimAcrossTheField(i));
        auto* manager = v->addComponent<Skirmish::TriggerablesManager>();
        engine::Node* gun = v->createChild("Gun");
        auto* trigger = gun->addComponent<Skirmish::Triggerable>();
        auto* repeater = gun->addComponent<Skirmish::Repeater>();
        repeater->interval = 0.1f;
        // The trigger drives the repeater, and the repeater's action drives the launcher when
        // there is one.
        trigger->onStartTriggering.add(repeater, &Skirmish::Repeater::StartTriggering);
        trigger->onStopTriggering.add(repeater, &Skirmish::Repeater::StopTriggering);
        if (withShots) {
            auto* launcher = gun->addComponent<Skirmish::ProjectileLauncher>();
            launcher->projectileTemplate = bullet;
            launcher->usePoolManager = true;
            repeater->OnAction.add(launcher, &Skirmish::ProjectileLauncher::LaunchProjectile);
        }
        // Stepping inside the loop brings the new components into the running scene before the
        // weapon is mounted. It also staggers the vehicles, as each starts firing one step after
        // the one before it.
        r.h.step();
        manager->CreateMountedTriggerable(trigger);
        manager->StartTriggeringAtIndex(0);
    }
    r.h.advance(4.0f);  // the pools reach their steady size
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) r.h.step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(engine::testing::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VehiclesHoldingAutomaticFire)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);

// Uses the same refill scheme as the bullets, with 200 missiles, and reports frame time only.
void BM_GuidedMissilesInFlight(benchmark::State& state) {
    Range r;
    const engine::TemplateRef missile = r.tmpl("projectiles/missile");
    std::vector<engine::Node*> missiles;
    int fired = 0;
    auto topUp = [&] {
        missiles.erase(std::remove_if(missiles.begin(), missiles.end(), [](engine::Node* n) { return !n->activeSelf(); }),
                       missiles.end());
        while (missiles.size() < 200) missiles.push_back(r.pools->Get(missile, {0, 3, 0}, aimAcrossTheField(fired++)));
    };
    missiles.reserve(200);
    // These untimed frames let launches spread out over time, so the measured ones see missiles at
    // different stages of flight instead of one fresh salvo.
    for (int i = 0; i < 240; ++i) {
        topUp();
        r.h.step();
    }
    for (auto _ : state) {
        topUp();
        r.h.step();
    }
}
BENCHMARK(BM_GuidedMissilesInFlight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
