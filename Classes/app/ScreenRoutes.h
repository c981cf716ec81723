#pragma once

// Fills the router's destination table with every native screen's scene
// factory. Run once at start-up, before the first scene; each subsystem
// contributes its own registration function.
void registerScreenRoutes();
