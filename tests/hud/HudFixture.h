/*
 * Sets up in its constructor what a HUD test needs before its body runs: a tracker that follows
 * one team out to 500 units, and target boxes and a radar scope that both take their targets from
 * that tracker. A test places targets with enemy(), advances with frame() or the harness, and then
 * looks at the pooled elements through box() and shown(). The raw pointers refer to nodes and
 * components of the scene handed to the harness runtime, so they are good only while that scene
 * and those nodes live.
 */
#pragma once
// A live scene with a camera at the origin looking along +z, a canvas, a radar register, and the
// HUD's target boxes and radar scope built from the game's own templates.

#include <gtest/gtest.h>

#include "combat/Team.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "radar/TargetLocker.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBox.h"
#include "hud/HUDTargetBoxes.h"
#include "hud/RadarHudTypes.h"

namespace Halden::Skirmish::Radar::testing {

class HudFixture : public ::testing::Test {
protected:
    HudFixture() {
        registerRadarHudTypes();
        engine::Screen::setSize(1280, 720);
        scene_ = &h_.runtime().activate(std::make_unique<engine::Scene>("Hud"));
        scene_->createRoot("Register")->addComponent<TrackableSceneManager>();
        engine::Node* eye = scene_->createRoot("Camera");
        camera_ = eye->addComponent<engine::render::Camera>();
        canvasNode_ = scene_->createRoot("Canvas");
        canvas_ = canvasNode_->addComponent<engine::ui::Canvas>();
        canvasNode_->addComponent<engine::ui::RectTransform>()->stretch();
        engine::Node* trackerNode = scene_->createRoot("Player");
        tracker_ = trackerNode->addComponent<Tracker>();
        // The tracker is limited to this one team, which is why enemy() has to stamp enemy_ on
        // each target it makes.
        tracker_->trackableTeams = {&enemy_};
        tracker_->range = 500.0f;

        engine::Node* boxesNode = canvasNode_->createChild("Boxes");
        boxes_ = boxesNode->addComponent<HUDTargetBoxes>();
        boxes_->canvas = canvas_;
        boxes_->hudCamera = camera_;
        boxes_->trackers = {tracker_};
        HUDTargetBoxContainer c;
        c.elementTemplate = templateNamed("hud/target_box");
        c.trackableTypes = {TrackableType::Ship};
        boxes_->targetBoxContainers.push_back(c);
        // Switched on by hand, as this scene has no HUDManager to activate its components.
        boxes_->activated = true;

        engine::Node* radarNode = canvasNode_->createChild("Radar");
        radarNode->addComponent<engine::ui::RectTransform>();
        radar_ = radarNode->addComponent<HUDRadar>();
        radar_->trackers = {tracker_};
        radar_->equatorRadius = 100.0f;
        HUDRadarWidgetContainer w;
        w.elementTemplate = templateNamed("hud/radar_widget");
        w.trackableTypes = {TrackableType::Ship};
        radar_->radarWidgetContainers.push_back(w);
        radar_->activated = true;
    }

    // A failed lookup is recorded as a non-fatal failure with the library's message, and the test
    // carries on with an empty reference.
    engine::TemplateRef templateNamed(const std::string& name) {
        std::string error;
        engine::TemplateRef r;
        r.tmpl = h_.content().findTemplate(name, error);
        EXPECT_TRUE(r.tmpl) << error;
        return r;
    }

    // Targets are scene roots, so the position is a world position. The tracking bounds form a
    // cube of side 2 centred on the node.
    Trackable* enemy(const std::string& name, glm::vec3 position) {
        engine::Node* n = scene_->createRoot(name);
        n->setPosition(position);
        auto* t = n->addComponent<Trackable>();
        t->team = &enemy_;
        t->trackingBounds.center = glm::vec3(0.0f);
        t->trackingBounds.size = glm::vec3(2.0f);
        return t;
    }

    /// Runs a frame and then redraws the boxes, as the HUD manager does after every frame.
    void frame() {
        h_.step();
        boxes_->OnUpdateHUD();
    }

    /// The box handed out at `index` this frame.
    HUDTargetBox* box(int index) {
        auto& c = boxes_->targetBoxContainers[0];
        // Compares with the number in use, not the pool size: a box left over from an earlier
        // frame still sits in cachedComponents but counts as absent here.
        if (index >= c.usedCount()) return nullptr;
        return c.cachedComponents[static_cast<std::size_t>(index)].component.get();
    }
    // Uses the state in the hierarchy, so a child under an inactive parent counts as hidden. The
    // child must exist, because the result of find is used unchecked.
    static bool shown(HUDTargetBox& b, const char* child) {
        return b.node()->find(child)->activeInHierarchy();
    }

    engine::testing::Harness h_;
    engine::Scene* scene_ = nullptr;
    engine::render::Camera* camera_ = nullptr;
    engine::Node* canvasNode_ = nullptr;
    engine::ui::Canvas* canvas_ = nullptr;
    Tracker* tracker_ = nullptr;
    HUDTargetBoxes* boxes_ = nullptr;
    HUDRadar* radar_ = nullptr;
    Team enemy_;
};

}  // namespace Halden::Skirmish::Radar::testing
