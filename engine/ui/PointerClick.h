#pragma once
// Clicks a UI button the way a player's pointer would: at the centre of its rect, through the
// same hit test as real pointer input, so a button under another panel cannot be clicked.

#include <string>

namespace engine {
class Node;
class Runtime;
}  // namespace engine

namespace engine::ui {

/// Clicks the button on `node` at its rect's centre. Returns "" on success, else why it could
/// not be clicked (inactive, no button, covered by another graphic, not interactable).
std::string clickAtCentre(Runtime& runtime, Node& node);

}  // namespace engine::ui
