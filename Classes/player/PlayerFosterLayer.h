#pragma once

#include <functional>
#include <memory>

#include "node/Layer.h"
#include "player/DevelopmentHub.h"

namespace engine {
class Scene;
}
struct MSG_CARDINFO_RESPONSE;

// What a tab is opened with: the card preset from a card's detail screen
// (the tab takes it over) or, for the skills tab, a blueprint item id.
struct FosterPreset {
    std::unique_ptr<MSG_CARDINFO_RESPONSE> card;
    bool hasBlueprint = false;
    int blueprintId = -1;
};

// The player development hub: six tabs behind club-level gates, the close
// button, the top bar the tabs fill, and the guide's way into a tab and out.
// The current tab is rebuilt from scratch on every switch.
class PlayerFosterLayer : public engine::Layer, public DevelopmentHub {
public:
    static constexpr int kTagLayer = 1111;  // the hub in its scene
    static constexpr int kTagTab = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagArrow = 654322;
    static constexpr int kTabs = 6;
    static constexpr int kTabSynthesis = 4;
    static constexpr int kTabStrengthen = 5;
    static constexpr int kTabEvolve = 1;
    static constexpr int kNoCardBase = 100;  // sceneWithTab 100 + n: tab n without a card
    static constexpr int kReturnCode = 1027;

    // One row per tab: caption, the club level that shows its button and
    // the one that opens it, with the toast of the second gate.
    struct TabRow {
        const char* caption;
        int shownFrom;
        int usableFrom;
        const char* gateText;
    };
    static const TabRow kTabTable[kTabs];

    // A tab's layer; the tab may take the preset's parts. Null leaves the
    // tab empty.
    using TabFactory = std::function<engine::Layer*(DevelopmentHub* hub, FosterPreset* preset)>;
    // The later tabs (1-5) register here; tab 0 is the level-up tab.
    static void setTabFactory(int tab, TabFactory factory);

    static engine::Scene* scene();
    // Tab 0-2 with a copy of `card`, or 100 + n without one.
    static engine::Scene* sceneWithTab(int tab, const MSG_CARDINFO_RESPONSE* card);
    // Tab 102 with a blueprint id (-1: none preset).
    static engine::Scene* sceneWithTab(int tab, const int* blueprint);
    static PlayerFosterLayer* create();

    bool init() override;
    const char* describe() const override { return "PlayerFosterLayer"; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    void showHelp();

    void createTopInfo(bool coins, bool diamonds, bool salary, bool power) override;
    void chgTopInfo() override;
    void setGuideMark(int mark) override { iGuideMark = mark; }
    void refreshGuideArrow() override { showHelp(); }

    int currentTab() const { return iCurTab; }
    int guideMark() const { return iGuideMark; }

private:
    static engine::Scene* sceneOn(int tab, FosterPreset preset);
    void close();
    bool guideFilter(int tag);

    int iCurTab = -1;
    int iGuideMark = 0;
    FosterPreset m_preset;  // handed to the first tab built
};
