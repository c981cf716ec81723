#pragma once

// What a club card on the challenge map asks of the map: the centred card's
// "自动比赛" button starts the automatic-match checks there.
class CCTeamSpriteDelegate {
public:
    virtual ~CCTeamSpriteDelegate() = default;
    virtual void showAllPlayer() {}
};
