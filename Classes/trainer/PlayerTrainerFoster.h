#pragma once

#include <functional>
#include <memory>

#include "node/Layer.h"
#include "player/DevelopmentHub.h"

namespace engine {
class Scene;
}
struct MSG_CARDINFO_RESPONSE;
class GameApp;

// The trainer development hub: six tabs over the cached trainer list, the
// close button and the top bar. No tab is built before the trainer list is
// cached; the hub loads it (and the team-bonus list the top bar needs) with
// a wait layer of its own per request. The current tab is rebuilt from
// scratch on every switch.
class PlayerTrainerFoster : public engine::Layer, public DevelopmentHub {
public:
    static constexpr int kTagLayer = 1111;  // the hub in its router scene
    static constexpr int kTagTab = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTabs = 6;
    static constexpr int kRequestTrainers = 23000;
    static constexpr int kRequestBuffs = 54000;
    static constexpr int kZWait = 3;

    // One row per tab: its caption and whether it takes the trainer a
    // card's detail screen opened the hub with.
    struct TabRow {
        const char* caption;
        bool takesPreset;
    };
    static const TabRow kTabTable[kTabs];

    // A tab's layer. A tab that takes a preset gets it here (it may be none)
    // and owns it from then on. Null leaves the tab empty.
    using TabFactory = std::function<engine::Layer*(DevelopmentHub* hub, std::unique_ptr<MSG_CARDINFO_RESPONSE> preset)>;
    // The later tabs (1-5) register here; tab 0 is the trainer choice.
    static void setTabFactory(int tab, TabFactory factory);

    // Tab 0, sliding in over the logo.
    static engine::Scene* scene();
    // The hub alone on `tab` (0-5), with a copy of `card` for a tab that
    // takes one; the caller keeps its card.
    static engine::Scene* sceneWithTab(int tab, const MSG_CARDINFO_RESPONSE* card);
    static PlayerTrainerFoster* create();

    bool init() override;
    const char* describe() const override { return "PlayerTrainerFoster"; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    void getTrainerList();
    void getBuffList();

    void createTopInfo(bool coins, bool diamonds, bool salary, bool power) override;
    void chgTopInfo() override;
    void setGuideMark(int) override {}  // no guide step runs in this hub

    int currentTab() const { return iCurTab; }
    // The trainer kept for its tab until that tab is built.
    const MSG_CARDINFO_RESPONSE* presetCard() const { return m_preset.get(); }

private:
    static PlayerTrainerFoster* createOn(int tab);
    engine::Layer* buildTab(int tab);
    void addWaitLayer();
    void showTopBar();

    GameApp* pApp = nullptr;
    int iCurTab = -1;
    int iFirstTab = 0;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_preset;
    int iPresetTab = -1;
};
