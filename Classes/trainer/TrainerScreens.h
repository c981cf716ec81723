#pragma once

// Fills tabs 1 (level-up), 2 (evolution), 3 (strengthening) and 5 (card
// bank) of the trainer hub.
void registerTrainerDevelopmentTabs();
