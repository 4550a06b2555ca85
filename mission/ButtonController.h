#pragma once
#include <glm/glm.hpp>
#include <string>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

/// A list button that can be highlighted: its image takes the selected or unselected colour
/// (and sprite), and it carries its label, icon and index in its list.
class ButtonController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Image> buttonImage;
    glm::vec4 selectedColor{1.0f};
    glm::vec4 unselectedColor{1.0f};
    bool setButtonSpriteOnSelect = true;
    std::string selectedSprite;
    std::string unselectedSprite;
    int buttonIndex = 0;

    engine::ui::Button* Button() const { return button.get(); }
    void SetIndex(int index) { buttonIndex = index; }
    void SetText(const std::string& text);
    void SetIcon(const std::string& sprite);
    void SetSelected();
    void SetUnselected();
    static void describe(engine::Schema<ButtonController>& s);
};

/// Highlights one button of those below it: the clicked one gets the selected sprite, every
/// other the unselected one.
class ButtonSelectionManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    std::string selectedSprite;
    std::string unselectedSprite;
    int startingHighlightedIndex = -1;

    /// Collects the buttons below it, makes each click highlight it, then highlights the
    /// starting one when there is one.
    void onCreate() override;
    void OnButtonClicked(int index);
    static void describe(engine::Schema<ButtonSelectionManager>& s);

private:
    std::vector<engine::ScopedConnection> clicks_;
};
