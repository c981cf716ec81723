#pragma once

#include <memory>
#include <vector>

#include "player/SkillScreenLayer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_HEAD;
class GameApp;
class ToolChooseDelegate;

// The side panel of skill-card synthesis listing the club's skill cards,
// highest item id first. A tap puts one card into the first empty slot of
// the owner, up to three and all of one quality; each cell counts the
// stock not already in a slot.
class SkillSyntChooseLayer : public SkillScreenLayer, public MyScrollTool {
public:
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPage = 4000;
    static constexpr int kTagSelection = 2003;
    // The owner's touch shield while the panel opens (not the wait tag:
    // that would start the owner's polling).
    static constexpr int kTagShield = 21001;
    static constexpr int kTagCount = -2;  // the count label in a cell (icons carry list indices)
    static constexpr int kPerPage = 12;
    static constexpr int kWidth = 410, kHeight = 400;

    static SkillSyntChooseLayer* create();
    bool init() override;
    const char* describe() const override { return "SkillSyntChooseLayer"; }
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void doTouchSprite(engine::Node* cell) override;
    void chgScrollPoint() override;
    // The owner emptied slot n - 1: its card's cell counts one more.
    void cancelChooseShow(int n);
    void setReady(bool ready) { bReady = ready; }
    bool ready() const { return bReady; }

    // The skillList indices in display order, and the cells filled.
    const std::vector<int>& order() const { return m_order; }
    int listed() const { return iListed; }
    // The count a cell shows, -1 for an empty or missing cell.
    int countOf(int cell) const;

    ToolChooseDelegate* pMaterial = nullptr;  // not owned: the owner's data

private:
    void sortTool();
    void showToolList();
    void opened();
    void chgToolInfo(int cell);
    void toast(const char* text);
    engine::Node* cellNode(int cell) const;
    int itemOf(int cell) const;

    GameApp* pApp = nullptr;
    std::vector<int> m_order;
    std::vector<int> m_cellEntry;  // the skillList index each filled cell shows
    int iListed = 0;
    int iHighlighted = -1;
    int arrSlotCell[3] = {-1, -1, -1};
    bool bReady = true;
};
