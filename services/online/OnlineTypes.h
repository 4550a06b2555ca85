#pragma once

/// Registers the online services' components and records for content, and installs the desktop
/// review service (once).
void registerOnlineTypes();
