#pragma once

/// Registers the helicopter's component types with the content system (idempotent).
void registerHelicopterTypes();
