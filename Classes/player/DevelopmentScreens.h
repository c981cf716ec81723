#pragma once

// Fills the development subsystem's destinations: the player hub (1001) and
// the trainer hub (1018) on the router and from the card detail screen, and
// the review overlay of the card detail screen (DetailFactories::kPlayerEvaluation).
void registerDevelopmentScreens();
