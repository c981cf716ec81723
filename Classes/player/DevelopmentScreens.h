#pragma once

// Fills the development subsystem's destinations: the review overlay of the
// card detail screen (DetailFactories::kPlayerEvaluation).
void registerDevelopmentScreens();
