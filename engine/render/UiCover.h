#pragma once
// Whether a frame's UI hides its 3D scene entirely: an untextured, fully opaque, unturned quad
// that covers the whole target (a full-screen panel). Then nothing drawn before it can show, so
// the 3D passes are skipped.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FrameDescription.h"

namespace engine::render {

/// Whether `quad` alone paints every pixel of a `target`-sized frame.
bool quadCoversTarget(const UiQuad& quad, glm::ivec2 target);
/// Whether one of `ui`'s quads covers the whole `target`.
bool uiHidesScene(const std::vector<UiQuad>& ui, glm::ivec2 target);

}  // namespace engine::render
