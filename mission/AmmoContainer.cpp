/*
 * Counts rounds down one at a time; drawing from an empty container changes nothing.
 */
#include "mission/AmmoContainer.h"

#include "engine/content/Schema.h"

void AmmoContainer::DrawAmmo() {
    if (numAmmo > 0) --numAmmo;
}

void AmmoContainer::describe(engine::Schema<AmmoContainer>& s) {
    s.field("numAmmo", &AmmoContainer::numAmmo).operation("DrawAmmo", &AmmoContainer::DrawAmmo);
}
