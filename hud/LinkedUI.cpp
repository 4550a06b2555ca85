/*
 * Shows a target's variables in the labels and bars placed under a target box. On creation each
 * component looks up its enclosing HUDTargetBox and subscribes Set to the box's update event; each
 * update then brings the target, whose variable is looked up by key and written to the widget.
 * Nothing is kept between updates except what the widget itself shows.
 */
#include "hud/LinkedUI.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "radar/Trackable.h"
#include "hud/HUDTargetBox.h"

namespace Halden::Skirmish::Radar {
namespace {

/// Writes `value` without reallocating when the label already holds it.
void assignText(engine::ui::Text& t, const std::string& value) {
    if (t.text != value) t.text.assign(value);
}

}  // namespace

void LinkedUIText::Set(Trackable* target) {
    // Without a target the label keeps its last text.
    if (!target || !text) return;
    if (const LinkableVariable* v = target->variable(key)) {
        if (v->variableType == LinkableVariableType::String && !v->isLinkedVariable) {
            assignText(*text, v->stringValue);  // the common case reads without a copy
        } else {
            assignText(*text, v->StringValue());
        }
    } else {
        assignText(*text, valueNotFoundDisplay);
    }
}

void LinkedUIText::onCreate() {
    // Outside a box nothing is subscribed, and the label changes only when Set is called directly.
    if (auto* box = node()->getComponentInParent<HUDTargetBox>())
        box->onTargetBoxUpdated.add(this, &LinkedUIText::Set);
}

void LinkedUIText::describe(engine::Schema<LinkedUIText>& s) {
    s.field("text", &LinkedUIText::text)
        .field("key", &LinkedUIText::key)
        .field("valueNotFoundDisplay", &LinkedUIText::valueNotFoundDisplay);
}

void LinkedUIBar::Set(Trackable* target) {
    if (!target || !barImage) return;
    if (const LinkableVariable* v = target->variable(key)) {
        // An earlier target without the variable may have hidden the bar, so it is shown again
        // here.
        barImage->node()->setActive(true);
        // The value goes in as the fill amount unscaled, so the variable should already be a
        // fraction.
        barImage->setFillAmount(v->FloatValue());
    } else if (disableIfValueMissing) {
        // With the flag off, the bar keeps the fill of the last value found.
        barImage->node()->setActive(false);
    }
}

void LinkedUIBar::onCreate() {
    if (auto* box = node()->getComponentInParent<HUDTargetBox>())
        box->onTargetBoxUpdated.add(this, &LinkedUIBar::Set);
}

void LinkedUIBar::describe(engine::Schema<LinkedUIBar>& s) {
    s.field("barImage", &LinkedUIBar::barImage)
        .field("key", &LinkedUIBar::key)
        .field("disableIfValueMissing", &LinkedUIBar::disableIfValueMissing);
}

}  // namespace Halden::Skirmish::Radar
