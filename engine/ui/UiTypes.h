#pragma once

namespace engine::ui {
/// Registers the UI components and their enums for content (once).
void registerUiTypes();
}  // namespace engine::ui
