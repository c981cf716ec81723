#pragma once

// What a development tab asks of the hub that holds it: the top bar and the
// hub's share of the newbie guide. The hub outlives its tabs.
class DevelopmentHub {
public:
    virtual ~DevelopmentHub() = default;
    // Redraws the top bar with the parts the tab shows.
    virtual void createTopInfo(bool coins, bool diamonds, bool salary, bool power) = 0;
    // Refreshes the top bar after the tab changed gold or diamonds.
    virtual void chgTopInfo() = 0;
    // The tab's guided operation was answered (1) or finished (2).
    virtual void setGuideMark(int mark) = 0;
    // Redraws the hub's own guide arrow for the mark just set.
    virtual void refreshGuideArrow() {}
};
