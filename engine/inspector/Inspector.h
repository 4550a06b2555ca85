#pragma once
// The live inspector: an overlay over the game drawn with Dear ImGui. F1 shows and hides it.
// It shows frames per second, a graph of the last frames' times, the time of each phase of the
// frame (input, physics, update, render, audio), and the node tree of the running scenes; a
// selected node's components list their reflected fields, editable while the game runs.
// Save (the button over the node tree, or Ctrl+S while the inspector shows) writes every field
// edited since the content loaded as an override of the scene or template it came from, so the
// tuning is there on the next load.
//
// It is off by default and costs nothing until first shown: the ImGui context and its GL
// objects are made on the first F1, and the runtime measures its phases only while the
// inspector is showing.

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/inspector/ChangedFields.h"
#include "engine/inspector/FieldAccess.h"
#include "engine/inspector/FrameHistory.h"
#include "engine/render/scene/RenderService.h"

namespace engine {
class Node;
class Object;
namespace render {
class Window;
}
}  // namespace engine

namespace engine::inspector {

/// The per-phase times of one frame, with each service's present sorted into render, audio or
/// the other services.
std::array<double, kPhaseCount> splitPhases(const FramePhaseTimes& times);

class Inspector final : public render::FrameOverlay {
public:
    Inspector(Runtime& runtime, render::Window& window, render::RenderService& render);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    /// Takes F1 (toggles) and, while showing, the events the overlay uses. True when the event
    /// is the inspector's and the game should not see it.
    bool handleEvent(const SDL_Event& event);

    void setVisible(bool visible);
    bool visible() const { return visible_; }

    void drawOverlay() override;

    /// Sets a field as its widget does (`value` in the content form), keeping it for Save; a
    /// refused value shows as the inspector's error and changes nothing.
    void applyEdit(Object& object, const std::string& field, const nlohmann::json& value);
    /// Writes the edited fields as overrides; the outcome shows in the scene window and the log.
    void save();
    /// Fields edited and not yet saved.
    std::size_t unsavedChanges() const { return changes_.size(); }

private:
    bool ensureStarted();
    void recordFrame();
    void drawPerformance();
    void drawSceneTree();
    void drawSaveControls();
    void drawNode(Node& node);
    void drawSelection();
    void drawComponent(Object& component, const std::string& label);
    void drawField(Object& object, const FieldValue& field);

    Runtime& runtime_;
    render::Window& window_;
    render::RenderService& render_;
    bool visible_ = false;
    bool started_ = false;
    bool failed_ = false;
    FramePhaseTimes phases_;
    FrameHistory history_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    Node* selected_ = nullptr;
    std::vector<FieldValue> fields_;
    std::string lastError_;
    ChangedFields changes_;
    std::string saveStatus_;
};

}  // namespace engine::inspector
