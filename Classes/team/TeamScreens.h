#pragma once

// Puts the team screens in the router's table (1002 the line-up scene, 1010
// the club profile) and fills the hooks of the screens below that open
// them: the card detail screen's line-up (DetailFactories::kLineupByCard,
// a = card id) and team-training destinations (kRoleInfoBuff, a = team id,
// b = model id), the line-up scene's card warehouse, the hub's club
// profile by tab, and the other clubs' profiles the rankings, the league and
// the ladder open. The club profile's own pages go in its page table.
void registerTeamScreens();
