#pragma once

#include "engine/content/TemplateRef.h"

namespace Halden::Skirmish {

class HealthModifier;
class HealthType;

/// What one shot of a projectile template delivers, read from the template, for weapon stats.
namespace shotStats {

/// A damage source's value against `healthType`: its default, replaced by the last override for
/// that type.
float damageOf(const HealthModifier& modifier, const HealthType* healthType);

/// Damage against `healthType` of one shot that lands: its own damage source's, plus the full
/// (nearest) damage of what its detonator makes when it goes off (a missile's or a shell's
/// blast). 0 when neither does damage.
float damage(const engine::TemplateRef& shot, const HealthType* healthType);

}  // namespace shotStats
}  // namespace Halden::Skirmish
