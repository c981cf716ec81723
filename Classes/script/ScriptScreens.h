#pragma once

// Gives the router the runtime its Lua screens run in (the engine's
// bindings, then the game's). Part of the start-up's route registration.
void registerScriptScreens();
