#pragma once

/// Registers the mech destruction component and its movement modifiers.
void registerDestructionTypes();
