#pragma once

namespace testutil {

// Drops every process-wide singleton of the engine and the game, so that a
// test starts (and leaves) the process as a new one would find it: no scene,
// no frame pool, touch, keyboard, audio, script or notification state, empty
// caches, no screens registered with the router, no settings or credentials
// loaded, the default search paths, no application object or host, an empty
// reply queue with its flag down, default network settings and no network
// session. Files on disk stay, and so does the clock: time is the test's to set.
void resetSingletons();

}  // namespace testutil
