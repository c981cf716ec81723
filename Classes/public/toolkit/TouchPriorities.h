#pragma once

// The touch priorities the game stacks its views with (lower is served
// first). Modal views claim and swallow every touch, so whatever sits at a
// higher value sees nothing while they show.
constexpr int kPriorityWaitLayer = -138;   // the wait layer, the item detail pop-up
constexpr int kPriorityDialogMenu = -130;  // the menus inside dialogs, served before their dialog
constexpr int kPriorityDialog = -129;      // dialogs and the pop-ups built like them
constexpr int kPriorityBlocker = -128;     // touch blockers, list screens, most scroll views
