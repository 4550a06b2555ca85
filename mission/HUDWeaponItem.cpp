/*
 * Forwards a weapon's name and cooldown value to the row's text and fill bar, ignoring the call
 * when that widget is not assigned; the cooldown setter is also exposed as a schema operation.
 */
#include "mission/HUDWeaponItem.h"

#include "engine/content/Schema.h"
#include "engine/ui/Text.h"
#include "mission/UIFillBarController.h"

void HUDWeaponItem::SetLabel(const std::string& text) {
    if (label) label->text = text;
}

void HUDWeaponItem::SetCooldownBarValue(float value) {
    if (cooldownBar) cooldownBar->SetFillAmount(value);
}

void HUDWeaponItem::describe(engine::Schema<HUDWeaponItem>& s) {
    s.field("cooldownBar", &HUDWeaponItem::cooldownBar)
        .field("label", &HUDWeaponItem::label)
        .operation("SetCooldownBarValue", &HUDWeaponItem::SetCooldownBarValue);
}
