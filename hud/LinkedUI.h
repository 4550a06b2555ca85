#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Halden::Skirmish::Radar {

class Trackable;

/// A label under a target box that shows one of the target's linkable variables as text.
class LinkedUIText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    std::string key;
    std::string valueNotFoundDisplay;

    /// Shows the variable `key` of `target` (or `valueNotFoundDisplay`); no target: nothing.
    void Set(Trackable* target);
    /// Follows the box it sits under.
    void onCreate() override;
    static void describe(engine::Schema<LinkedUIText>& s);
};

/// A bar under a target box filled by one of the target's numeric variables.
class LinkedUIBar : public engine::Component {
public:
    engine::Ref<engine::ui::Image> barImage;
    std::string key;
    bool disableIfValueMissing = true;

    void Set(Trackable* target);
    void onCreate() override;
    static void describe(engine::Schema<LinkedUIBar>& s);
};

}  // namespace Halden::Skirmish::Radar
