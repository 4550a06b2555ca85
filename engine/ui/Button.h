#pragma once
// A pressable UI element. A click is a press and release inside it by the same pointer; click
// listeners (code and content bindings) run on release. The graphic on the same node is tinted
// by the button's state.

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Interaction.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Button : public Component, public Clickable {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event<> onClick;

    State state() const;
    glm::vec4 tint() const;
    /// Runs the click listeners when the button takes clicks now.
    bool click() override;

    // Pointer state, driven by the UI system.
    void pointerEnter() { hovered_ = true; }
    void pointerExit() { hovered_ = false; }
    void pointerDown() { pressed_ = true; }
    void pointerUp() { pressed_ = false; }

    static void describe(Schema<Button>& s);

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine::ui
