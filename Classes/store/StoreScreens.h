#pragma once

// Registers the store with the router (1003: the normal store, and the
// career store while in career mode), gives the hub and the more menu their
// recharge panel, and takes the host's payment results.
void registerStoreScreens();
