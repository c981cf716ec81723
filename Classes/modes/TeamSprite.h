#pragma once

#include <string>

#include "net/records/CardRecords.h"
#include "platform/Value.h"
#include "sprite/Sprite.h"

class CCTeamSpriteDelegate;
class MyScrollTool;

// One club of the challenge map's strip: its card, and the detail panel
// (costs, rewards, possible drops, the automatic-match button) that slides
// out behind it. The map tells it when it becomes the centred item.
class TeamSprite : public engine::Sprite {
public:
    static constexpr int kTagBigBackground = 10000;
    static constexpr int kTagContent = 10001;
    static constexpr int kTagAutoMatch = 10002;
    static constexpr int kTagMenu = 10003;
    static constexpr int kTagSelect = 10004;
    static constexpr int kTagTierTop = 10005;
    static constexpr int kTagLogo = 10006;
    static constexpr int kTagFirstStar = 11000;
    static constexpr int kTagPanel = 1234;
    static constexpr int kTagFirstDrop = 1300;    // the panel's five drop boxes
    static constexpr int kTagPanelMenu = 1310;
    static constexpr int kTagCardButton = 1320;   // preview card buttons in the panel menu
    static constexpr int kTagCloseArea = 1330;
    static constexpr int kTagFeatured = 1400;     // the featured-card mark on the content
    static constexpr float kPanelShift = 300;
    static constexpr float kPanelSeconds = 0.2f;

    // `starByte` is the club's byte of the progress record (255: not opened).
    static TeamSprite* createWithId(int teamNumber, int starByte);
    bool initWithId(int teamNumber, int starByte);
    const char* describe() const override { return "TeamSprite"; }

    // Opens or closes the detail panel; false (and nothing) while the panel
    // is still moving.
    bool beShow();
    void scrollEnd(int centred);
    void doMenu(engine::RefCounted* sender);
    void doCloseSp(engine::RefCounted* sender);
    void chgbAnim();

    // The look shared with the chests and the source guide, by club number.
    static int tierOf(int teamNumber);        // 1-10
    static int imageIndexOf(int teamNumber);  // tiers 7-10 reuse 3-6
    static int colourIndexOf(int teamNumber); // 1-7
    static engine::Rgb outlineOf(int teamNumber);
    // The featured model of a "card2" text: the entries are the pieces a
    // comma ends; 0 when there is none.
    static int featuredModel(const std::string& cardList, int day);
    // The record a preview card shows for a model that may drop.
    static MSG_CARDINFO_RESPONSE previewCard(int modelId);

    int iTeamId = 0;
    int iStar = 0;  // -1: locked
    bool bShow = false;
    bool bAnim = false;
    CCTeamSpriteDelegate* pDelegate = nullptr;  // not owned: the map
    MyScrollTool* pScrollOwner = nullptr;       // not owned: the map's paging, which the close area taps

private:
    void buildPanel(engine::Node* panel);
    void moveNeighbours(float dx);
    engine::Node* neighbour(int side) const;
    engine::Value entry;  // the club's row of the club table
    MSG_CARDINFO_RESPONSE previews[2];
};
