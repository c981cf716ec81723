#pragma once

#include <memory>
#include <vector>

#include "player/SkillScreenLayer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_HEAD;
class GameApp;
class ToolChooseDelegate;

// The blueprint picker of skill-card synthesis: the blueprints (items of
// type 12) the club holds. A tapped blueprint is the picker's own until
// "选择" hands it to the owner; back leaves the owner's choice as it was.
class ToolChooseLayer : public SkillScreenLayer, public MyScrollTool {
public:
    static constexpr int kModeBlueprint = 1;
    static constexpr int kBlueprintType = 12;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001, kTagChoose = 1002;
    static constexpr int kTagName = 2000, kTagAbout = 2001, kTagIcon = 2002, kTagSelection = 2003;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPage = 4000;
    static constexpr int kTagCount = -2;
    static constexpr int kPerPage = 24;

    static ToolChooseLayer* createWithInfo(int mode);
    bool init(int mode);
    const char* describe() const override { return "ToolChooseLayer"; }
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void doTouchSprite(engine::Node* cell) override;
    void chgScrollPoint() override;
    void doMenu(engine::RefCounted* sender);

    // The item-list indices listed, and the blueprint tapped (-1 none).
    const std::vector<int>& listedIndices() const { return m_listed; }
    int chosenId() const { return iChosenId; }

    ToolChooseDelegate* pMaterial = nullptr;  // not owned: the owner's data

private:
    void sortTool();
    void showToolList();
    void chgToolInfo(int cell);
    void leave();

    GameApp* pApp = nullptr;
    int iMode = kModeBlueprint;
    std::vector<int> m_listed;
    int iSelected = -1;
    int iChosenId = -1;
    bool bLeaving = false;
};
