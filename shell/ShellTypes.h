#pragma once

/// Registers the shell's components, records and enums for content (once).
void registerShellTypes();
