#pragma once

// What the automatic-match count dialog reports to its opener: the chosen
// count to play, or a wish for more energy.
class CCAllPlayerDelegate {
public:
    virtual ~CCAllPlayerDelegate() = default;
    virtual void beginAllPlayer(int /*count*/) {}
    virtual void addDrink() {}
};
