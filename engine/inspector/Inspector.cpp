/*
 * Runs a debugging overlay on top of the game and turns edits made in it into live field changes
 * that can be saved. F1 reaches setVisible through handleEvent, which starts ImGui on demand and
 * registers this object as the render overlay and its phases_ as the runtime's timing target. From
 * then on drawOverlay records a frame, drops a stale selection and draws the three windows. The
 * tree sets selected_, the selection window reads that node's components, and a changed widget
 * goes through applyEdit, which writes the live object and notes the change for save.
 */
#include "engine/inspector/Inspector.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/audio/AudioService.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Window.h"

namespace engine::inspector {

namespace {

// Compares addresses and never dereferences target, so it can be asked about a node that may
// already be destroyed. The root itself counts as held.
bool holds(const Node& root, const Node* target) {
    if (&root == target) return true;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (holds(*root.child(i), target)) return true;
    return false;
}

// A null scene holds nothing, which lets the caller pass the active scene without checking it
// first.
bool sceneHolds(const Scene* scene, const Node* target) {
    if (!scene) return false;
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        if (holds(*scene->root(i), target)) return true;
    return false;
}

// Limited to four elements because drawField copies them into a float[4]. The empty array is
// refused explicitly, since all_of would accept it; it and longer lists are edited as JSON text
// instead.
bool isNumberArray(const nlohmann::json& v) {
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    return std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
}

/// A float as the shortest decimal that reads back to it (0.1 rather than 0.10000000149011612),
/// so saved overrides read as typed.
nlohmann::json tidy(float x) {
    return std::strtod(fmt::format("{}", x).c_str(), nullptr);
}

}  // namespace

// The array starts at zero because the presents are summed into it: two services that are neither
// render nor audio, taking 0.4 and 0.3, give 0.7 under OtherPresent. Empty service slots are
// skipped.
std::array<double, kPhaseCount> splitPhases(const FramePhaseTimes& times) {
    std::array<double, kPhaseCount> out{};
    out[static_cast<std::size_t>(Phase::Input)] = times.input;
    out[static_cast<std::size_t>(Phase::Physics)] = times.physics;
    out[static_cast<std::size_t>(Phase::Update)] = times.update;
    for (std::size_t i = 0; i < FramePhaseTimes::kMaxServices; ++i) {
        const Service* s = times.presentService[i];
        if (!s) continue;
        Phase phase = Phase::OtherPresent;
        if (dynamic_cast<const render::RenderService*>(s)) phase = Phase::Render;
        if (dynamic_cast<const audio::AudioService*>(s)) phase = Phase::Audio;
        out[static_cast<std::size_t>(phase)] += times.present[i];
    }
    return out;
}

// Keeps references to all three, and the destructor still calls the runtime and the render
// service, so those must outlive the inspector.
Inspector::Inspector(Runtime& runtime, render::Window& window, render::RenderService& render)
    : runtime_(runtime), window_(window), render_(render) {}

// Hiding comes first because the runtime and the render service hold pointers into this object
// while it is shown. The backends are then shut down before the context they work in is destroyed.
Inspector::~Inspector() {
    setVisible(false);
    if (started_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

// Starts ImGui once. A failure is remembered in failed_, so later attempts to show the overlay
// return at once without warning again.
bool Inspector::ensureStarted() {
    if (started_) return true;
    if (failed_) return false;
    if (window_.isGles()) {
        // The packaged ImGui renderer is built for desktop OpenGL.
        log::warn("inspector: not available on an OpenGL ES context");
        failed_ = true;
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window layout is not saved next to the game
    // Scales text with the drawable height: 800 pixels or fewer give 1.0, 1200 give 1.5, and 1600
    // or more stay at 2.0.
    io.FontGlobalScale = std::clamp(static_cast<float>(window_.drawableSize().y) / 800.0f, 1.0f, 2.0f);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdlWindow(), window_.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::warn("inspector: ImGui could not start on this window");
        ImGui::DestroyContext();
        failed_ = true;
        return false;
    }
    started_ = true;
    return true;
}

// When ImGui cannot start, showing returns before any state changes and the inspector stays
// hidden. Hiding has no such condition, so the destructor can rely on it to unregister both
// pointers.
void Inspector::setVisible(bool visible) {
    if (visible && !ensureStarted()) return;
    visible_ = visible;
    runtime_.measurePhases(visible ? &phases_ : nullptr);
    render_.setOverlay(visible ? this : nullptr);
    // Without this reset, the whole time spent hidden would be recorded as one huge frame on the
    // next show.
    lastFrame_.reset();
    // The selection is checked against the scenes only while drawing, so a pointer kept through a
    // hidden spell could outlive its node.
    if (!visible) selected_ = nullptr;
}

// The two shortcuts are taken before ImGui sees them. F1 is tested before the visibility check, as
// it must also work while hidden, and key repeats are ignored so that holding it does not flicker
// the overlay.
bool Inspector::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        setVisible(!visible_);
        return true;
    }
    if (!visible_) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_s && (event.key.keysym.mod & KMOD_CTRL) &&
        !event.key.repeat) {
        save();
        return true;
    }
    // ImGui is fed every remaining event, even those the game also gets. Mouse and keyboard events
    // are withheld from the game only when ImGui reports that it wants that device, for example
    // with the pointer over a window or a text field being typed into.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Inspector::recordFrame() {
    // Wall time between drawn frames: what the player sees, also in fixed-step headless runs.
    const auto now = std::chrono::steady_clock::now();
    // The first frame after showing has no earlier timestamp to subtract, so the engine's own
    // unscaled delta stands in for it.
    const double seconds = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count()
                                      : static_cast<double>(Time::unscaledDeltaTime());
    lastFrame_ = now;
    history_.add(seconds, splitPhases(phases_));
}

void Inspector::drawOverlay() {
    if (!visible_ || !started_) return;
    recordFrame();
    // Must run before drawSelection, which dereferences selected_. Both scenes are searched
    // because the tree offers nodes from both.
    if (selected_ && !sceneHolds(runtime_.activeScene(), selected_) &&
        !sceneHolds(&runtime_.persistentScene(), selected_))
        selected_ = nullptr;  // gone with its scene or destroyed
    // The backends' new-frame calls come before ImGui::NewFrame, which uses the display size and
    // input they supply. Render then closes the frame and produces the draw data handed to OpenGL.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawPerformance();
    drawSceneTree();
    drawSelection();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::drawPerformance() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 0}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Performance (F1 hides)");
    const double fps = history_.framesPerSecond();
    // The rate can be zero, so the division is guarded; 60 frames per second reads as 16.67 ms.
    ImGui::Text("%.1f frames per second (%.2f ms)", fps, fps > 0.0 ? 1000.0 / fps : 0.0);
    const int count = static_cast<int>(history_.size());
    char caption[48];
    std::snprintf(caption, sizeof caption, "worst %.1f ms", history_.worstFrameMillis());
    // The scale is fixed at 0 to 50 ms, so the graph keeps its proportions as times change: a 25
    // ms frame reaches half height and anything over 50 ms is cut off at the top. The ## prefix
    // gives the plot an ID without a visible label.
    ImGui::PlotLines("##frames", history_.frameMillisOrdered(), count, 0, caption, 0.0f, 50.0f,
                     {ImGui::GetContentRegionAvail().x, 80});
    if (ImGui::BeginTable("phases", 2)) {
        for (std::size_t p = 0; p < kPhaseCount; ++p) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(phaseName(static_cast<Phase>(p)));
            ImGui::TableNextColumn();
            ImGui::Text("%.2f ms", history_.meanPhaseMillis(static_cast<Phase>(p)));
        }
        ImGui::EndTable();
    }
    const render::RenderStats& stats = render_.device().stats();
    ImGui::Text("%d draw calls, %lld triangles", stats.drawCalls, static_cast<long long>(stats.triangles));
    ImGui::End();
}

void Inspector::drawSceneTree() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({10, io.DisplaySize.y * 0.42f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, io.DisplaySize.y * 0.55f}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    drawSaveControls();
    // There may be no active scene, hence the null check. The persistent scene is listed second.
    for (Scene* scene : {runtime_.activeScene(), &runtime_.persistentScene()}) {
        if (!scene) continue;
        // Scoping IDs by scene address keeps the open state of two scenes with the same name
        // apart.
        ImGui::PushID(scene);
        if (ImGui::TreeNodeEx(scene->name().empty() ? "(kept across loads)" : scene->name().c_str(),
                              ImGuiTreeNodeFlags_DefaultOpen)) {
            for (std::size_t i = 0; i < scene->rootCount(); ++i)
                drawNode(*scene->root(i));
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::End();
}

void Inspector::drawSaveControls() {
    // Only the button is disabled when nothing has changed; Ctrl+S calls save directly and does
    // not pass through here.
    ImGui::BeginDisabled(changes_.empty());
    if (ImGui::Button("Save")) save();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::Text("%zu unsaved (Ctrl+S)", changes_.size());
    if (!saveStatus_.empty()) ImGui::TextWrapped("%s", saveStatus_.c_str());
    ImGui::Separator();
}

// Without a library it returns before touching changes_, so the edits stay pending for a later
// attempt.
void Inspector::save() {
    ContentLibrary* library = ContentLibrary::current();
    if (!library) {
        saveStatus_ = "nothing saved: no content library";
        return;
    }
    std::vector<std::string> errors;
    const std::size_t saved = changes_.save(*library, errors);
    for (const std::string& e : errors)
        log::warn("inspector: {}", e);
    // Every error goes to the log, but the status shows only the first: with three errors it ends
    // in that message and "(more in the log)".
    saveStatus_ = std::to_string(saved) + " saved to " + library->displayName(kOverridesFolder);
    if (!errors.empty())
        saveStatus_ += "; " + errors.front() + (errors.size() > 1 ? " (more in the log)" : "");
    log::info("inspector: {}", saveStatus_);
}

// Draws the node and, when it is open, its children recursively. The node's address serves as the
// ImGui ID, so siblings may share a name, and the name goes through "%s" so that a percent sign in
// it is not read as a format.
void Inspector::drawNode(Node& node) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&node == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    // Inactive nodes are greyed. The push here and the pop below test the same condition, which
    // must hold steady between them to keep ImGui's style stack balanced.
    if (!node.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    const bool open = ImGui::TreeNodeEx(&node, flags, "%s", node.name().c_str());
    if (!node.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the node; a click elsewhere on the row selects it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &node;
    if (!open) return;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        drawNode(*node.child(i));
    // Childless nodes get here too, since ImGui reports a leaf as open and pushes a tree level for
    // it.
    ImGui::TreePop();
}

void Inspector::drawSelection() {
    if (!selected_) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x - 430, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, io.DisplaySize.y * 0.7f}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Node");
    Node& node = *selected_;
    bool active = node.activeSelf();
    // The checkbox sets the node directly rather than through applyEdit, so this switch is not
    // among the changes that save writes.
    if (ImGui::Checkbox(node.name().c_str(), &active)) node.setActive(active);
    if (!lastError_.empty()) ImGui::TextColored({1.0f, 0.45f, 0.4f, 1.0f}, "%s", lastError_.c_str());
    int index = 0;
    for (const auto& component : node.components()) {
        const TypeInfo* type = reflectedType(*component);
        // The position in the list is the ID, so two components of the same type on one node get
        // separate widgets.
        ImGui::PushID(index++);
        drawComponent(*component, type ? type->name : std::string("(unregistered component)"));
        ImGui::PopID();
    }
    ImGui::End();
}

// A collapsed header returns before the fields are read, so closed components cost no reflection
// work.
void Inspector::drawComponent(Object& component, const std::string& label) {
    if (!ImGui::CollapsingHeader(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    readFields(component, fields_);
    // Editing may change the component's fields, so draw from a copy of this frame's values.
    const std::vector<FieldValue> values = fields_;
    for (const FieldValue& f : values)
        drawField(component, f);
}

// Picks a widget from the JSON type of the value. Integers must be tested before numbers in
// general, because is_number is true for them too and they would get the float slider.
void Inspector::drawField(Object& object, const FieldValue& f) {
    const std::string& name = f.field->name;
    const nlohmann::json& v = f.value;
    ImGui::PushID(name.c_str());
    if (v.is_boolean()) {
        bool b = v.get<bool>();
        if (ImGui::Checkbox(name.c_str(), &b)) applyEdit(object, name, b);
    } else if (v.is_number_integer()) {
        int i = v.get<int>();
        if (ImGui::DragInt(name.c_str(), &i)) applyEdit(object, name, i);
    } else if (v.is_number()) {
        float x = v.get<float>();
        if (ImGui::DragFloat(name.c_str(), &x, 0.01f)) applyEdit(object, name, tidy(x));
    } else if (isNumberArray(v)) {
        float xs[4] = {};
        for (std::size_t i = 0; i < v.size(); ++i)
            xs[i] = v[i].get<float>();
        // Shows one drag box per element, so a three-number array gets three. Changing one of them
        // sends the whole array, since the field is written as a single value.
        if (ImGui::DragScalarN(name.c_str(), ImGuiDataType_Float, xs, static_cast<int>(v.size()), 0.01f)) {
            nlohmann::json edited = nlohmann::json::array();
            for (std::size_t i = 0; i < v.size(); ++i)
                edited.push_back(tidy(xs[i]));
            applyEdit(object, name, edited);
        }
    } else {
        // Texts, references, colours, lists and records: typed as their content form, applied
        // on Enter (strings bare, anything else as JSON). While the field is being typed into,
        // ImGui keeps the text itself.
        std::string buffer = v.is_string() ? v.get<std::string>() : v.dump();
        if (ImGui::InputText(name.c_str(), &buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
            if (v.is_string()) {
                // Parsing is told not to throw, so bad JSON comes back as a discarded value and
                // ends in the error line, leaving the field untouched.
                applyEdit(object, name, buffer);
            } else if (nlohmann::json parsed = nlohmann::json::parse(buffer, nullptr, false);
                       parsed.is_discarded()) {
                lastError_ = name + ": not valid JSON: " + buffer;
            } else {
                applyEdit(object, name, parsed);
            }
        }
    }
    ImGui::PopID();
}

// Writes the live object first and records the change only if that succeeded. Objects that are not
// components are changed but not recorded. If recording fails, the new value stays in effect for
// this run and the error says so.
void Inspector::applyEdit(Object& object, const std::string& field, const nlohmann::json& value) {
    std::string error;
    if (writeField(object, field, value, error)) {
        lastError_.clear();
        // The value as given is what the codec read: the content form to save.
        if (const auto* component = dynamic_cast<const Component*>(&object);
            component && !changes_.record(*component, field, value, error))
            lastError_ = "changed for this run only: " + error;
    } else {
        lastError_ = error;
        log::warn("inspector: {}", error);
    }
}

}  // namespace engine::inspector
