/*
 * Builds one of two choosers and carries the player's choice back to a CCSortDelegate. init picks
 * the difficulty grid or the filter toggles by mode, before any delegate is attached, so the
 * opener has to set pDelegate and call chgBtnStates to show stored filter flags. Taps arrive in
 * doMenu, which either changes the lit buttons or goes to confirm. Until confirm, filter choices
 * live only in the toggles' iNowStates and the stage in iSelect. Buttons are found again by tag,
 * kTagFirstButton plus index, so tags, captions and flags must keep the same order.
 */
#include "public/toolkit/CCSortLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/CCSortDelegate.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// Same order as arrFlag: 0-3 are qualities, 4-9 colours and 10 limited cards. Moving a caption
// would make its toggle set another flag.
const char* const kToggleCaptions[CCSortDelegate::kFlagCount] = {"C",  "B",  "A",  "S",  "绿", "蓝",
                                                                 "紫", "橙", "金", "红", "限"};
const char* const kStageNames[CCSortLayer::kStages] = {"表演赛", "新秀赛", "季前赛", "常规赛",   "季后赛",
                                                      "总决赛", "传奇赛", "传说赛", "传说赛 II", "神话赛"};
// Caption outline colours by row g (1-6): stages 0-5 use g = stage + 1,
// stages 6-9 g = stage - 3.
const engine::Rgb kStageOutline[6] = {{2, 69, 0}, {0, 91, 148}, {103, 0, 172}, {172, 76, 0}, {147, 111, 0}, {178, 0, 0}};
constexpr uint8_t kLockedOpacity = 153;
constexpr int kZLock = 4;

// Returns null when the picture cannot be created, so callers that go on to use the sprite must
// test it first.
engine::Sprite* addSprite(engine::Node* parent, const char* file, float x, float y, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite) {
        sprite->setPosition(x, y);
        parent->addChild(sprite, z);
    }
    return sprite;
}

}  // namespace

CCSortLayer* CCSortLayer::createWithSort(int current, int mode) {
    return engine::createAutoreleased<CCSortLayer>(current, mode);
}

bool CCSortLayer::init(int current, int mode) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    iSelect = current;
    // Must be stored before the build step, because toggleCount and buildFilter read it to decide
    // how many toggles to lay out and where.
    iSortMode = mode;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (mode == kModeDifficulty) {
        buildDifficulty();
    } else {
        buildFilter();
    }
    return true;
}

engine::Node* CCSortLayer::menu() const {
    return getChildByTag(kTagMenu);
}

int CCSortLayer::toggleCount() const {
    // The first index of the next flag group serves as the count: 4 for qualities alone, 10 with
    // colours, 11 with the limited toggle.
    if (iSortMode == kModeQuality) return CCSortDelegate::kFirstColorFlag;
    if (iSortMode == kModeQualityColour) return CCSortDelegate::kLimitFlag;
    return CCSortDelegate::kFlagCount;
}

int CCSortLayer::flagsWalked() const {
    // Keeps the loops inside both arrFlag and the toggles on show. With iFlagNum 11 in quality
    // mode the result is 4; a negative count or no delegate gives 0.
    return pDelegate ? std::clamp(pDelegate->iFlagNum, 0, toggleCount()) : 0;
}

void CCSortLayer::buildDifficulty() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addSprite(this, "sort_bg.png", win.width / 2, win.height / 2);
    engine::Menu* items = engine::Menu::create();
    if (!items) return;
    items->setPosition(0, 0);
    addChild(items, 1, kTagMenu);
    if (engine::TextLabel* title = engine::TextLabel::create("请选关卡难度", "Arial-BoldMT", 25)) {
        title->setPosition(win.width / 2, win.height / 2 + 190);
        addChild(title, 1);
    }
    if (engine::Sprite* line = addSprite(this, "line.png", win.width / 2, win.height / 2 - 125)) line->setScaleX(500);

    // 30 stages per difficulty; the division truncates towards zero, so a
    // club with no progress still has the first difficulty.
    const GameApp* app = GameApp::getInstance();
    const int progress = app->teamInfo ? app->teamInfo->iNum : 0;
    // Progress 0 gives -1 / 30 = 0 and progress 30 gives 29 / 30 = 0, so both have only stage 0
    // open; progress 31 gives 1 and opens the second.
    const int unlocked = (progress - 1) / kStagesPerTier;
    for (int i = 0; i < kStages; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "game_sort_%d.png", i + 1);
        MyMenuItem* stage = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(CCSortLayer::doMenu));
        // A missing picture leaves a gap in the grid; the other stages keep their places and tags
        // because both come from i.
        if (!stage) continue;
        stage->iBtnKind = MyMenuItem::kKindChooser;
        // Three columns 190 apart and rows 75 apart. Stage 4 is column 1, row 1: centred, 65 above
        // the middle. Stage 9 stands alone at the left of the fourth row.
        stage->setPosition(getContentSize().width / 2 + (i % 3) * 190 - 190, win.height / 2 + 140 - (i / 3) * 75);
        items->addChild(stage, 0, kTagFirstButton + i);
        stage->addString(kStageNames[i], 0.0f, i >= 6 ? 10.0f : 0.0f, 25, false);
        auto* caption = dynamic_cast<engine::TextLabel*>(stage->getChildByTag(MyMenuItem::kTagCaption));
        if (caption) GameUtil::createStroke(caption, kStageOutline[i < 6 ? i : i - 6], false, 2);
        // The lock is display only: doMenu does not look at it, and confirm passes the chosen
        // index to the delegate as it is.
        if (unlocked < i) {
            stage->setOpacity(kLockedOpacity);
            const engine::Size size = stage->getContentSize();
            addSprite(stage, "game_sort_lock.png", size.width / 2, size.height / 2, kZLock);
            if (caption) caption->setOpacity(kLockedOpacity);
        }
    }
    if (MyMenuItem* ok = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(CCSortLayer::doMenu))) {
        ok->setPosition(win.width / 2, win.height / 2 - 180);
        items->addChild(ok, 0, kTagConfirm);
        ok->addString("切换");
    }
    // Works here without a delegate, since the difficulty branch reads only iSelect.
    chgBtnStates();
}

void CCSortLayer::buildFilter() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addSprite(this, "sort_bg2.png", win.width / 2, win.height / 2);
    engine::Menu* items = engine::Menu::create();
    if (!items) return;
    items->setPosition(0, 0);
    addChild(items, 1, kTagMenu);
    if (engine::TextLabel* title = engine::TextLabel::create("请选择排序方式", "Arial-BoldMT", 25)) {
        title->setPosition(win.width / 2, win.height / 2 + 180);
        addChild(title, 1);
    }
    for (int i = 0; i < toggleCount(); ++i) {
        MyMenuItem* toggle =
            MyMenuItem::createToggle2(this, MENU_HANDLER(CCSortLayer::doMenu), kToggleCaptions[i]);
        if (!toggle) continue;
        // Four columns 160 apart and rows 85 apart, so toggle 5 is handed to getPointByMid as
        // (400, 345).
        toggle->setPosition(GameUtil::getPointByMid(float((i % 4) * 160 + 240), float(430 - (i / 4) * 85)));
        items->addChild(toggle, 0, kTagFirstButton + i);
    }
    const bool quality = iSortMode == kModeQuality;
    if (engine::Sprite* line = addSprite(this, "line.png", win.width / 2, win.height / 2 - (quality ? 85 : 115))) {
        line->setScaleX(500);
    }
    if (MyMenuItem* ok = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(CCSortLayer::doMenu))) {
        ok->setPosition(win.width / 2, win.height / 2 - (quality ? 155 : 170));
        items->addChild(ok, 0, kTagConfirm);
        ok->addString("切换");
    }
}

bool CCSortLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void CCSortLayer::chgBtnStates() {
    engine::Node* items = menu();
    if (!items) return;
    if (iSortMode == kModeDifficulty) {
        for (int i = 0; i < kStages; ++i) {
            if (auto* stage = dynamic_cast<MyMenuItem*>(items->getChildByTag(kTagFirstButton + i))) {
                // Writes every stage button, not just the chosen one, so the previously lit stage
                // goes dark. An iSelect outside 0-9 lights none.
                stage->iNowStates = i == iSelect ? 1 : 0;
                stage->chgMbTexture();
            }
        }
        return;
    }
    for (int i = 0; i < flagsWalked(); ++i) {
        auto* toggle = dynamic_cast<MyMenuItem*>(items->getChildByTag(kTagFirstButton + i));
        // Only switches on: a flag of 0 leaves its toggle alone, and one already on is skipped, so
        // a repeated call does not flip it back.
        if (toggle && pDelegate->arrFlag[size_t(i)] == 1 && toggle->iNowStates == 0) toggle->chgStates(false);
    }
}

void CCSortLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<MyMenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // Tested before the tag is turned into an index, as 1000 - 10000 would otherwise become the
    // selected stage. confirm removes the layer, so nothing may follow it but the return.
    if (tag == kTagConfirm) {
        confirm();
        return;
    }
    if (iSortMode == kModeDifficulty) {
        iSelect = tag - kTagFirstButton;
        chgBtnStates();
    } else {
        item->chgStates(true);
    }
}

void CCSortLayer::confirm() {
    if (iSortMode == kModeDifficulty) {
        if (pDelegate) pDelegate->doChoseSort(iSelect);
    } else if (pDelegate) {
        // The group switches are rebuilt from the toggles on each confirm, so a group with nothing
        // lit ends up off and getIsSortPlayer ignores it.
        pDelegate->bQualityOn = pDelegate->bColorOn = pDelegate->bLimitOn = false;
        engine::Node* items = menu();
        for (int i = 0; i < flagsWalked(); ++i) {
            auto* toggle = items ? dynamic_cast<MyMenuItem*>(items->getChildByTag(kTagFirstButton + i)) : nullptr;
            // A toggle that could not be created counts as off and clears its flag. Flags beyond
            // flagsWalked are not touched and keep their old values.
            const int on = toggle ? toggle->iNowStates : 0;
            pDelegate->arrFlag[size_t(i)] = on;
            if (on != 1) continue;
            // For example, flag 2 turns on the quality group, flag 6 the colour group and flag 10
            // the limited one.
            if (i < CCSortDelegate::kFirstColorFlag) {
                pDelegate->bQualityOn = true;
            } else if (i < CCSortDelegate::kLimitFlag) {
                pDelegate->bColorOn = true;
            } else {
                pDelegate->bLimitOn = true;
            }
        }
        // Called after the loop so the delegate sees the complete set of flags and switches.
        pDelegate->doChoseSortArr();
    }
    removeFromParent(true);
}
