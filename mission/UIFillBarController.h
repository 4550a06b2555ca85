#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace Halden::Skirmish {

/// A bar shown by the fill amount of one image (cooldowns, fuel).
class UIFillBarController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> barFill;

    void SetFillAmount(float fraction);
    float FillAmount() const;
    void Show();
    void Hide();
    static void describe(engine::Schema<UIFillBarController>& s);
};

}  // namespace Halden::Skirmish
