#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace Halden::Skirmish {
class UIFillBarController;
}

/// One row of the weapon list: the weapon's label and its cooldown bar.
class HUDWeaponItem : public engine::Component {
public:
    engine::Ref<Halden::Skirmish::UIFillBarController> cooldownBar;
    engine::Ref<engine::ui::Text> label;

    void SetLabel(const std::string& text);
    void SetCooldownBarValue(float value);
    static void describe(engine::Schema<HUDWeaponItem>& s);
};
