/*
 * Runs the parts of a replay that lie around its possessions. takeMatch must succeed first, since
 * the teams and the possession state are set from the report it takes; once the scene's entry
 * transition is over, play starts after the intro. Each period ends in chgMeter, which settles the
 * remaining records, moves iQuarter on and either leaves a banner to restart play or opens the
 * result. The buttons lead to the same method, with bSkip making it run through to the end.
 */
#include "game/replay/MatchReplay.h"

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClock.h"
#include "game/replay/MeterLayer.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/TurnInfo.h"
#include "game/replay/TurnLayer.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/TextureCache.h"

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

MatchReplay::MatchReplay() = default;
MatchReplay::~MatchReplay() = default;

bool MatchReplay::takeMatch(MatchIntro* intro, const PossessionRules& rules, const char* who) {
    // The scene takes exactly the record its intro was built from; what the
    // record is follows from its type (a dungeon report is a report too),
    // never from the match kind that screens and scripts write into it.
    pReport.reset();
    // pCurrent points into the report just released, so it has to be cleared along with it.
    pCurrent = nullptr;
    iBgTrack = 0;
    bSkip = false;
    if (!takeReportFrom(intro)) {
        engine::log("%s: the intro handed over no match report", who);
        return false;
    }
    setRules(rules);
    iBallHolder = 0;
    bInbound = true;
    bStarted = false;
    iAttackSide = 0;
    secondTeam = TeamGameDate::fromReport(*pReport, false);
    firstTeam = TeamGameDate::fromReport(*pReport, true);
    return true;
}

void MatchReplay::acceptTouches() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(false);
    setTouchEnabled(true);
}

void MatchReplay::addScripts(int count, EditorSprite* (*make)(int), float scale, int z) {
    const engine::Size win = winSize();
    for (int i = 0; i < count; ++i) {
        // Sorts count from 1 but tags from 0: script(0) finds the one made with sort 1. A script
        // that could not be made leaves its tag empty, and the later ones keep their numbers.
        EditorSprite* s = make(i + 1);
        if (s == nullptr) continue;
        s->setScale(scale);
        // The 4.5 centres a row of ten, 90 apart, before the shift of 30 to the left. Offsets from
        // the middle run from -435 for i = 0 to 375 for i = 9; a row of six ends at 15.
        s->setPosition(win.width / 2 + (float(i) - 4.5f) * 90 - 30, win.height - 70);
        s->setVisible(false);
        addChild(s, z, kTagScripts + i);
    }
}

void MatchReplay::addMenu(bool nextPeriod) {
    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return;
    const engine::Size win = winSize();
    menu->setPosition(0, 0);
    addChild(menu, 4, kTagMenu);
    if (nextPeriod) {
        if (MyMenuItem* next = MyMenuItem::createWithFileName("sort_btn_show.png", this, MENU_HANDLER(MatchReplay::doMenu))) {
            next->addString("下一节", 30);
            next->setPosition(win.width - 150, 35);
            menu->addChild(next, 0, kTagNextQuarter);
        }
    }
    const GameApp* app = GameApp::getInstance();
    if (app != nullptr && app->roleInfo && app->roleInfo->iChongzhi != 0) {
        if (MyMenuItem* skip = MyMenuItem::createWithFileName("sort_btn_show.png", this, MENU_HANDLER(MatchReplay::doMenu))) {
            skip->addString("跳过比赛", 30);
            skip->setPosition(150, 35);
            menu->addChild(skip, 0, kTagSkipMatch);
        }
    }
}

void MatchReplay::onEnterTransitionDidFinish() {
    GameClass::onEnterTransitionDidFinish();
    startAfterIntro();
}

void MatchReplay::onExit() {
    setTouchEnabled(false);
    restoreMenuMusic();
    GameClass::onExit();
}

bool MatchReplay::recordAvailable() const {
    return iPossession >= 0 && iPossession < quarterRecords();
}

EditorSprite* MatchReplay::script(int index) const {
    // Gives null both for an empty tag and for a child of another type, so callers have to check.
    return dynamic_cast<EditorSprite*>(getChildByTag(kTagScripts + index));
}

PossessionScripts MatchReplay::possessionScripts() {
    // The look-up captures this scene, so the returned object must not be used after the scene is
    // gone.
    return PossessionScripts(*this, rules().teamSize(), [this](int index) { return script(index); });
}

void MatchReplay::putOnCourt(PlayerSprite* player, const EditorSprite& s, int tag, float scale) {
    player->setGame(this);
    // With the anchor at the bottom centre, the script's point is where the player's feet stand.
    player->setAnchorPoint(engine::Vec2(0.5f, 0));
    player->setPosition(s.arrScreenPoint[0]);
    player->setScale(scale);
    // Players lower on the screen are drawn in front: at a window height of 640, feet at y = 200
    // give order 440 and feet at y = 400 give 240.
    addChild(player, int(winSize().height - s.arrScreenPoint[0].y), tag);
}

int MatchReplay::openTurnOverlay(const TurnInfo& info) {
    if (info.empty()) return 0;
    TurnLayer* overlay = createTurnLayer(info);
    if (overlay == nullptr) return 0;
    overlay->setGame(this);
    addChild(overlay, kZOverlay, kTagTurn);
    return 1;
}

void MatchReplay::chgMeter() {
    const int periods = periodCount();
    // A button pressed after the last period ends here, so the result is not opened a second time.
    if (iQuarter >= periods) return;
    // The possession under way, if any, goes with the period.
    bLive = false;
    disarmWatchdog();
    removeChildByTag(kTagBanner, true);  // one banner restarts the replay, never two
    // No banner follows the last period or appears during a skip, because the banner's end would
    // start play again.
    if (iQuarter < periods - 1 && !bSkip) {
        if (MeterLayer* banner = MeterLayer::createWithMeter(iQuarter)) {
            banner->setGame(this);
            addChild(banner, kZBanner, kTagBanner);
        }
    }
    // This comes before the increment, while iQuarter still names the period being ended.
    skipRestOfQuarter();
    clock_->stopQuarter();
    ++iQuarter;
    chgGameInfo();
    clock_->iClock = clock_->iClockStart = periodSeconds();
    resetQuarter();
    if (iQuarter >= periods) {
        showResult();
        return;
    }
    // A skip ends the following periods by recursion, one level for each. With two periods, a skip
    // in the first takes iQuarter from 0 to 1, then to 2, where the result opens.
    if (bSkip) chgMeter();
}

void MatchReplay::stopForResult() {
    engine::TextureCache::getInstance()->purgeUnused();
    clock_->stopQuarter();
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    sound->stopBgMusic();
    sound->stopAllEffects();
    unscheduleAll();
    stopAllActions();
    removeChildByTag(kTagBanner, true);
}

void MatchReplay::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item == nullptr) return;
    switch (item->getTag()) {
    case kTagNextQuarter: chgMeter(); break;
    case kTagSkipMatch:
        // Set before the call, because chgMeter reads it to hold back the banner and to carry on
        // into the next period.
        bSkip = true;
        chgMeter();
        break;
    default: break;
    }
}
