#pragma once

// Puts the bag's router destinations in the router's table: 1000 the bag,
// 2201 the career bag.
void registerBagScreens();
