#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/RefreshCostPanel.h"
#include "player/SkillScreenLayer.h"
#include "player/ToolChooseDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"

struct MSG_HEAD;
class CCMutableData;
class GameApp;
class SkillSyntChooseLayer;
class SkillTabOwner;

// Skill-card synthesis over the skills tab, in two exclusive ways: three
// skill cards of one quality with a refreshed preview of the result
// (20013, free once a day) committed by 20014; or a blueprint that names
// its result and three materials (20016). Any change of the slots clears
// the preview, so a commit needs a refresh after the last change.
class SkillSyntLayer : public SkillScreenLayer, public ToolChooseDelegate, public CCDialogDelegate {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001, kTagCommit = 1002, kTagBlueprint = 1003, kTagRefresh = 1004;
    static constexpr int kTagGold = 1005, kTagDiamond = 1006, kTagClose = 1007, kTagClear = 1008;
    static constexpr int kTagSideMenu = 1100;
    static constexpr int kTagPreview = 2008;
    static constexpr int kTagBlueprintFrame = 2010;
    static constexpr int kTagFlight = 2011;
    static constexpr int kTagSide = 2012;
    static constexpr int kTagPanel = 2013;
    static constexpr int kTagPanelBack = 2014;
    static constexpr int kTagHave = 2015;
    static constexpr int kTagPicker = 2009;
    static constexpr int kTagSlotFrame = 3000;  // + 1..3
    static constexpr int kTagNamePlate = 3100;  // + 1..3
    static constexpr int kTagSlotIcon = 4000;   // + 1..3
    static constexpr int kTagSlotName = 4100;   // + 1..3
    static constexpr int kTagDetail = 2016;
    static const RefreshCostPanel::Tags kCostTags;

    static constexpr int kRequestRefresh = 20013;
    static constexpr int kRequestCommit = 20014;
    static constexpr int kRequestFree = 20015;
    static constexpr int kRequestBlueprint = 20016;
    static constexpr int kTitleType = 5;

    // What a refusal shows and what it leaves for the next dialog to clean:
    // 1 the item lists, 2 the item lists and a return home.
    struct Refusal {
        const char* text;
        bool toast;
        int remember;
    };
    static Refusal refreshRefusal(int code);
    static Refusal commitRefusal(int code);

    static SkillSyntLayer* createByDrawingID(int blueprintId);
    bool init(int blueprintId);
    const char* describe() const override { return "SkillSyntLayer"; }
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    void doMenu(engine::RefCounted* sender);
    void doChooseTools(int mode) override;
    void setOneChoseShow(int slot, int itemId, const engine::Vec2& at) override;
    void closeDialog(int cancelled, int tag) override;

    bool freeRefresh() const { return bFree; }
    bool previewed() const { return bPreviewed; }
    int previewId() const { return iPreviewId; }
    int rememberedError() const { return iRemembered; }
    bool materialsShort() const { return bShort; }
    const RefreshCostPanel& costPanel() const { return m_cost; }

    SkillTabOwner* pOwner = nullptr;  // not owned: the skills tab, this screen's parent

private:
    bool panelOpen() const;
    SkillSyntChooseLayer* panel() const;
    void initCompare(int itemId);
    void clearPreview();
    void emptySlot(int n, float fade);
    void openPanel();
    void closePanel();
    void toast(const std::string& text);
    void refuse(const Refusal& refusal);
    void refreshed(int result, int itemId, const std::string& titles);
    void granted(int result, bool blueprint, const std::string& titles);
    void showTitles(const std::string& titles);
    void leave();
    int stockOf(int toolId) const;

    GameApp* pApp = nullptr;
    bool bFree = false;
    bool bPreviewed = false;
    int iPreviewId = -1;
    int iRemembered = 0;
    bool bShort = false;
    bool bBusy = false;
    // What the request in flight grants: read back when its reply comes,
    // whatever the screen cleared meanwhile.
    int iGrantedId = -1;
    RefreshCostPanel m_cost;
};
