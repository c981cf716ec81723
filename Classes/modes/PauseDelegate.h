#pragma once

// What the shooting game's pause menu tells its owner: the tag of the button
// pressed, once the menu has gone.
class PauseDelegate {
public:
    virtual ~PauseDelegate() = default;
    virtual void doPauseMenu(int buttonTag) { (void)buttonTag; }
};
