#pragma once
// Registers the ad orchestrator, its companions and the house network for content (once).

void registerAdTypes();
