#pragma once

struct MSG_BUFFTEAM_LIST;

// What the team-training panel asks of the tab it is opened on: the list the
// tab shows, and a rebuild of one team's button after a training or an advance.
class BuffPanelOwner {
public:
    virtual ~BuffPanelOwner() = default;
    virtual const MSG_BUFFTEAM_LIST* shownList() const = 0;
    virtual void changeTeamLvl(int teamId, int newLevel) = 0;
};
