// Combat HUD figures: 50 tracked targets, 10 of them in view, with a locker and a leader on one;
// one HUD redraw (target boxes and radar scope) per iteration, and one whole frame (radar,
// selection, locking and the HUD). Heap allocations per steady frame are reported.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/testing/AllocationCounter.h"
#include "combat/Team.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"
#include "hud/HUDDistanceLookup.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBox.h"
#include "hud/HUDTargetBoxLeads.h"
#include "hud/HUDTargetBoxLocks.h"
#include "hud/HUDTargetBoxes.h"
#include "hud/RadarHudTypes.h"

namespace {

using namespace Halden::Skirmish;
using namespace Halden::Skirmish::Radar;

// Times the HUD over a staged fight of 50 targets around one player. The Fight constructor builds
// the scene, wires the radar components and the HUD together and runs a few frames, throwing if a
// HUD template can't be found. A benchmark then calls either redraw(), which repeats the HUD work
// without advancing the runtime, or frame(), which advances it first. Each benchmark builds its
// own Fight before reading the allocation counter, so setup stays out of the figures. The content
// library is reached through a static pointer that the constructor sets and the destructor clears.
engine::TemplateRef templateNamed(engine::ContentLibrary& library, const char* name) {
    std::string error;
    engine::TemplateRef r;
    r.tmpl = library.findTemplate(name, error);
    if (!r.tmpl) throw std::runtime_error(error);
    return r;
}

// The library is declared before the runtime, so it is destroyed after the scene that was built
// from its templates. The raw pointers refer to components living in that scene and are valid only
// as long as it is.
struct Fight {
    engine::ContentLibrary library{engine::ContentLibrary::defaultRoot()};
    engine::Runtime runtime;
    engine::Scene* scene = nullptr;
    Team enemy;
    HUDTargetBoxes* boxes = nullptr;
    HUDRadar* radar = nullptr;
    Tracker* tracker = nullptr;
    std::vector<Trackable*> targets;

    Fight() {
        registerRadarHudTypes();
        engine::ContentLibrary::setCurrent(&library);
        engine::Screen::setSize(2400, 1080);
        scene = &runtime.activate(std::make_unique<engine::Scene>("Fight"));
        scene->createRoot("Register")->addComponent<TrackableSceneManager>();
        scene->createRoot("Lookup")->addComponent<HUDDistanceLookup>();
        auto* camera = scene->createRoot("Camera")->addComponent<engine::render::Camera>();
        engine::Node* canvasNode = scene->createRoot("Canvas");
        auto* canvas = canvasNode->addComponent<engine::ui::Canvas>();
        canvasNode->addComponent<engine::ui::RectTransform>()->stretch();
        engine::Node* player = scene->createRoot("Player");
        tracker = player->addComponent<Tracker>();
        // The same Team object is assigned to each target below, so tracker and targets refer to
        // one address.
        tracker->trackableTeams = {&enemy};
        // The farthest target stands at 80 + 17 * 49 = 913, so all 50 are within range.
        tracker->range = 2000.0f;
        auto* selector = player->addComponent<TargetSelector>();
        auto* locker = player->addComponent<TargetLocker>();
        auto* leader = player->addComponent<TargetLeader>();
        leader->interceptSpeed = 300.0f;

        for (int i = 0; i < 50; ++i) {
            engine::Node* n = scene->createRoot("Target");
            // The first 10 ahead, in view; the other 40 beside and behind the camera, off screen.
            const float a = i < 10 ? glm::radians(-20.0f + 4.0f * i) : glm::radians(100.0f + 4.0f * (i - 10));
            const float d = 80.0f + 17.0f * i;
            // Sine goes to x and cosine to z, so angle 0 points along +z: target 0, at -20 degrees
            // and distance 80, lands near x = -27.4, z = 75.2.
            n->setPosition({std::sin(a) * d, 1.0f, std::cos(a) * d});
            auto* t = n->addComponent<Trackable>();
            t->team = &enemy;
            targets.push_back(t);
        }
        selector->trackables.assign(targets.begin(), targets.end());
        // Locker and leader both take target 0, the nearest of the ten ahead.
        locker->SetTarget(targets[0]);
        leader->SetTarget(targets[0]);

        boxes = canvasNode->createChild("Boxes")->addComponent<HUDTargetBoxes>();
        boxes->canvas = canvas;
        boxes->hudCamera = camera;
        boxes->trackers = {tracker};
        boxes->targetSelectors = {selector};
        boxes->targetLockers = {locker};
        boxes->targetLeaders = {leader};
        HUDTargetBoxContainer c;
        c.elementTemplate = templateNamed(library, "hud/target_box");
        c.trackableTypes = {TrackableType::Ship};
        // The container is pushed as a copy, so its template and types must be filled in before
        // this line.
        boxes->targetBoxContainers.push_back(c);
        boxes->activated = true;

        engine::Node* radarNode = canvasNode->createChild("Radar");
        radarNode->addComponent<engine::ui::RectTransform>();
        radar = radarNode->addComponent<HUDRadar>();
        radar->trackers = {tracker};
        radar->equatorRadius = 130.0f;
        radar->clampToBorder = true;
        HUDRadarWidgetContainer w;
        w.elementTemplate = templateNamed(library, "hud/radar_widget");
        w.trackableTypes = {TrackableType::Ship};
        radar->radarWidgetContainers.push_back(w);
        radar->activated = true;
        // First-time work is done in these five frames, before a benchmark reads the allocation
        // counter.
        for (int i = 0; i < 5; ++i)
            frame();
    }
    ~Fight() { engine::ContentLibrary::setCurrent(nullptr); }

    // Advances the runtime by a fixed 1/60 s, then updates the boxes by hand, so they are drawn
    // from the state this frame produced.
    void frame() {
        runtime.frame(1.0f / 60.0f);
        boxes->OnUpdateHUD();
    }

    /// One HUD redraw as the frame makes it: the markers' per-frame reset, then boxes and scope.
    void redraw() {
        // Walks the cached entries of container 0, the one the constructor added, whether or not
        // an entry is in use.
        for (auto& e : boxes->targetBoxContainers[0].cachedComponents) {
            HUDTargetBox* b = e.component.get();
            b->locksController->ResetLocks();
            b->leadTargetBoxesController->ResetLeads();
        }
        boxes->OnUpdateHUD();
        radar->afterUpdate();
    }

    // Adds one for each cached box whose object and "OnScreen" child are both active. The && stops
    // early, so the child isn't looked up for an inactive box.
    int inView() {
        int n = 0;
        for (auto& e : boxes->targetBoxContainers[0].cachedComponents)
            n += e.object->activeSelf() && e.object->find("OnScreen")->activeSelf();
        return n;
    }
};

void BM_HudRedraw(benchmark::State& state) {
    Fight fight;
    // Read after the constructor, so building the fight isn't counted.
    const std::uint64_t before = engine::testing::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        fight.redraw();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(engine::testing::allocationCount() - before) / static_cast<double>(frames);
    // These counts are taken once after the loop and describe the state left by the last redraw.
    state.counters["boxes"] = fight.boxes->targetBoxContainers[0].usedCount();
    state.counters["in view"] = fight.inView();
    state.counters["widgets"] = fight.radar->radarWidgetContainers[0].usedCount();
}
BENCHMARK(BM_HudRedraw)->Unit(benchmark::kMicrosecond);

// Unlike the redraw benchmark, the simulation moves on with each iteration, so the cost includes
// tracking, selection and locking.
void BM_FightFrameWithHud(benchmark::State& state) {
    Fight fight;
    const std::uint64_t before = engine::testing::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        fight.frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(engine::testing::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FightFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
