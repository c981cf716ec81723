#pragma once

// Registers career mode's screens with the router: the career hub (1025,
// and the hub of the current mode while the career-mode flag is set). The
// other career screens add their rows here.
void registerCareerScreens();
