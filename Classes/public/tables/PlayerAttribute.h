#pragma once

// A card's three attributes as the card formulas compute them.
struct PlayerAttribute {
    int iAttack = 0;
    int iDefence = 0;
    int iAssist = 0;
    // Team-training percentage looked up or given with the attributes; it is
    // not folded into the three values above.
    int iBuffAdd = 0;
};
