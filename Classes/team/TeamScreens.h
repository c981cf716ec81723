#pragma once

// Puts the line-up scene in the router's table (1002) and the card detail
// screen's line-up destination (DetailFactories::kLineupByCard, a = card id).
void registerTeamScreens();
