#pragma once

namespace engine::anim {

/// Registers the Animator component and the animation structs and enums for content. Safe to
/// call more than once.
void registerAnimTypes();

}  // namespace engine::anim
