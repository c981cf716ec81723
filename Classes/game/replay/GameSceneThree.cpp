#include "game/replay/GameSceneThree.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClock.h"
#include "game/replay/GameDate.h"
#include "game/replay/GameInfoTabLayer.h"
#include "game/replay/MatchIntro.h"
#include "game/replay/MeterLayer.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/TacticFile.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "game/replay/TurnInfo.h"
#include "game/replay/TurnLayer.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/TextureCache.h"

namespace {

constexpr int kNobody = MSG_GAMEINFO_RESPONSE::kNobody;
constexpr int kThreeMode = 29;
constexpr int kHalfCourt = 1;  // the substitution overlay's three-a-side flag
constexpr int kResultMade = 0;
constexpr int kResultBlocked = 2;
constexpr int kResultStealToPasser = 3;
constexpr int kResultStealToAttacker = 4;
constexpr int kInbounder = 2;  // the role that throws the ball in
// The substitution overlay numbers the first team's court players 100004 +
// position, after five a side; here they follow the second team's three.
constexpr int kFirstTeamOverlayBase = 100004;
constexpr int kFirstTeamBase = 100002;
const char* const kWatchdogKey = "possessionWatchdog";

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

using textformat::formatted;

}  // namespace

GameSceneThree::GameSceneThree() = default;
GameSceneThree::~GameSceneThree() = default;

engine::Scene* GameSceneThree::scene(void* sender) {
    return sceneWith<GameSceneThree>(sender);
}

bool GameSceneThree::initWithSender(void* sender) {
    if (!GameClass::initWithSender(sender)) return false;
    pReport.reset();
    pCurrent = nullptr;
    iBgTrack = 0;
    bSkip = false;
    auto* intro = static_cast<MatchIntro*>(sender);
    if (!takeReportFrom(intro)) {
        engine::log("three-a-side scene: the intro handed over no match report");
        return false;
    }
    iTeamSize = 3;
    iPeriodNum = 2;
    iTurnMax = 1;
    iShotPoints = 2;
    iBallHolder = 0;
    bInbound = true;
    bStarted = false;
    iAttackSide = 0;
    secondTeam = TeamGameDate::fromReport(*pReport, false);
    firstTeam = TeamGameDate::fromReport(*pReport, true);

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setUpCourt();

    const engine::Size win = winSize();
    for (int i = 0; i < scriptCount(); ++i) {
        EditorSprite* s = EditorSprite::createThreeWithSort(i + 1);
        if (s == nullptr) continue;
        s->setScale(0.5f);
        s->setPosition(win.width / 2 + (float(i) - 4.5f) * 90 - 30, win.height - 70);
        s->setVisible(false);
        addChild(s, 10, kTagScripts + i);
    }

    engine::Menu* menu = engine::Menu::create();
    if (menu != nullptr) {
        menu->setPosition(0, 0);
        addChild(menu, 4, kTagMenu);
        if (iPeriodNum > 1) {
            if (MyMenuItem* next =
                    MyMenuItem::createWithFileName("sort_btn_show.png", this, MENU_HANDLER(GameSceneThree::doMenu))) {
                next->addString("下一节", 30);
                next->setPosition(win.width - 150, 35);
                menu->addChild(next, 0, kTagNextQuarter);
            }
        }
        const GameApp* app = GameApp::getInstance();
        if (app->roleInfo && app->roleInfo->iChongzhi != 0) {
            if (MyMenuItem* skip =
                    MyMenuItem::createWithFileName("sort_btn_show.png", this, MENU_HANDLER(GameSceneThree::doMenu))) {
                skip->addString("跳过比赛", 30);
                skip->setPosition(150, 35);
                menu->addChild(skip, 0, kTagSkipMatch);
            }
        }
    }
    clock_ = std::make_unique<GameClock>(this);
    clock_->iClock = clock_->iClockStart = kPeriodSeconds;
    clock_->chgMeterTime();
    addScoreBoard(this, *pReport);

    keepIntro(intro, kZOverlay);
    return true;
}

void GameSceneThree::setUpCourt() {
    const engine::Size win = winSize();
    // The court is a 16-bit picture; everything after it is 32-bit again.
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    addPicture(this, "threecount.png", engine::Vec2(win.width / 2, win.height / 2), 0);
    textures->setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    const engine::Vec2 rim = GameUtil::getPointByMid(389, 498) - engine::Vec2(0, 1);
    addPicture(this, "threecount_rim.png", rim, int(win.height - rim.y), engine::Vec2(0.5f, 1));
}

void GameSceneThree::onEnterTransitionDidFinish() {
    GameClass::onEnterTransitionDidFinish();
    startAfterIntro();
}

void GameSceneThree::onExit() {
    setTouchEnabled(false);
    restoreMenuMusic();
    GameClass::onExit();
}

// ---- possessions ----------------------------------------------------------------

int GameSceneThree::periodCount() const {
    return recordsInQuarter(iQuarter);
}

bool GameSceneThree::recordAvailable() const { return iPossession >= 0 && iPossession < periodCount(); }

EditorSprite* GameSceneThree::script(int index) const {
    return dynamic_cast<EditorSprite*>(getChildByTag(kTagScripts + index));
}

PossessionScripts GameSceneThree::possessionScripts() {
    return PossessionScripts(*this, iTeamSize, [this](int index) { return script(index); });
}

int GameSceneThree::pointsOf(const MSG_GAMEINFO_RESPONSE& record) const {
    return iShotPoints + (record.iPlayArg2 == kThreeMode ? 1 : 0);
}

// Longer lists than a possession may carry are cut; on the skip path the
// cut is reported, as the full court reports its own.
void GameSceneThree::cutTurns(MSG_GAMEINFO_RESPONSE& record, bool report) {
    const uint8_t most = uint8_t(iTurnMax);
    if (report && record.iHomeTurnSent > most) engine::MessageBox::show("主队换人人数超过1", "错误");
    if (report && record.iAwayTurnSent > most) engine::MessageBox::show("客队换人人数超过1", "错误");
    record.iHomeTurnNum = std::min(record.iHomeTurnNum, most);
    record.iAwayTurnNum = std::min(record.iAwayTurnNum, most);
}

void GameSceneThree::getMsByList() {
    if (iPossession >= periodCount()) return;
    pCurrent = &pReport->arrMatter[size_t(iQuarter)].arrGameInfo[size_t(iPossession)];
    if (!bStarted) iAttackSide = pCurrent->iAttackSide != 0 ? 1 : 0;
    if (pCurrent->arrPlayer[1] == kNobody) {
        pCurrent->iClientFlag = 0;
        pCurrent->arrPlayer[1] = pCurrent->arrPlayer[0];
    } else {
        pCurrent->iClientFlag = 1;
    }
    cutTurns(*pCurrent, false);
}

void GameSceneThree::getEditorByTactics() {
    if (pCurrent == nullptr) return;
    std::vector<EditorSprite*> scripts(size_t(scriptCount()), nullptr);
    for (int i = 0; i < scriptCount(); ++i) {
        scripts[size_t(i)] = script(i);
        if (scripts[size_t(i)] != nullptr) scripts[size_t(i)]->reSetInfo();
    }
    std::fill(std::begin(fLegTimes), std::end(fLegTimes), 0.0f);
    bTacticLoaded = false;
    // Only a normal possession has a half-court tactic.
    if (pCurrent->iPlayType != 0) return;
    const std::string file = TacticFile::threeFile(pCurrent->iPlayArg1);
    TacticFile tactic;
    if (!tactic.load(file)) {
        engine::log("three-a-side scene: tactic file %s cannot be read", file.c_str());
        return;
    }
    tactic.applyTo(scripts.data(), scriptCount(), fLegTimes);
    bTacticLoaded = true;
}

void GameSceneThree::startPeriodClock() {
    clock_->startQuarter();
    clock_->iClock = clock_->iClockStart = kPeriodSeconds;
    clock_->chgMeterTime();
}

void GameSceneThree::playByTactics() {
    if (iQuarter >= iPeriodNum || bLive || !pReport) return;
    if (iBallHolder < 0 || iBallHolder >= iTeamSize) iBallHolder = 0;
    if (bStarted) {
        clock_->nextPossession(pCurrent != nullptr ? pCurrent->iTime : 0);
    } else {
        startPeriodClock();
    }
    if (!recordAvailable()) {
        engine::log("three-a-side scene: period %d holds no possession", iQuarter + 1);
        chgMeter();
        return;
    }
    getMsByList();
    bLive = true;
    const MSG_GAMEINFO_RESPONSE& record = *pCurrent;
    // No quick attack on half a court: only kinds 0 and 2 play.
    bool playable = GameDate::isPlayable(record, iTeamSize) && (record.iPlayType == 0 || record.iPlayType == 2);
    if (playable && record.iPlayType != 0) {
        for (int j = 0; j < scriptCount() && playable; ++j) playable = getPlayer(kTagFirstPlayer + j) != nullptr;
    }
    if (!playable) {
        engine::log("three-a-side scene: possession %d of period %d cannot be played", iPossession + 1, iQuarter + 1);
        armWatchdog(0);
        return;
    }
    play();
    armWatchdog(bTacticLoaded || record.iPlayType == 2 ? possessionAllowance() : 0);
}

float GameSceneThree::possessionAllowance() const {
    return scriptedSeconds() + kWatchdogMargin;
}

void GameSceneThree::armWatchdog(float seconds) {
    unschedule(kWatchdogKey);
    scheduleOnce([this](float) { endStalledPossession(); }, kWatchdogKey, seconds);
}

void GameSceneThree::play() {
    getEditorByTactics();
    switch (pCurrent->iPlayType) {
    case 0: playNormalTactics(); break;
    case 2: playAttack2(); break;
    default: break;
    }
}

void GameSceneThree::playNormalTactics() {
    if (possessionScripts().buildNormal(bInbound, iBallHolder, iAttackSide, kInbounder)) placeScripts();
}

// Player j plays script (j + 3 x side) mod 6; the players are made at a
// period's first possession played. Both teams attack the one basket, so way
// points are never mirrored.
void GameSceneThree::placeScripts() {
    const engine::Size win = winSize();
    auto bringOn = [&](int j, const EditorSprite& s, PlayerSprite*& player) {
        // A period that opened with a possession this court does not play
        // has no players yet: they come on with the first one it plays.
        if (bStarted && player != nullptr) return true;
        const bool first = j >= iTeamSize;
        const TeamGameDate& team = first ? firstTeam : secondTeam;
        const int card = team.cardAt(first ? j - iTeamSize + 1 : j + 1);
        const std::vector<MSG_GAMECARD_INFO>& cards = first ? pReport->arrAwayCard : pReport->arrHomeCard;
        removeChildByTag(kTagFirstPlayer + j, true);
        player = nullptr;
        if (card >= 0 && size_t(card) < cards.size()) {
            player = createPlayer(cards[size_t(card)], !first);
        }
        if (player != nullptr) {
            player->setGame(this);
            player->setAnchorPoint(engine::Vec2(0.5f, 0));
            player->setPosition(s.arrScreenPoint[0]);
            player->setScale(1.0f);
            addChild(player, int(win.height - s.arrScreenPoint[0].y), kTagFirstPlayer + j);
        }
        return true;
    };
    possessionScripts().placeScripts(nullptr, scriptCount(), iAttackSide, 1.0f, bringOn);
}

void GameSceneThree::playAttack2() {
    possessionScripts().playSingleShot(iBallHolder, iAttackSide);
}

// ---- the ends of a possession ---------------------------------------------------------

bool GameSceneThree::endPossession() {
    if (!bLive) return false;
    bLive = false;
    unschedule(kWatchdogKey);
    stopCourt(scriptCount());
    bStarted = true;
    return true;
}

void GameSceneThree::addScore(int side, int points) {
    if (side == 1) {
        iFirstScore += points;
    } else {
        iSecondScore += points;
    }
}

void GameSceneThree::chgAttackTeam(engine::Node* /*caller*/, engine::Node* shooter) {
    if (!bLive || pCurrent == nullptr || pCurrent->iResult != kResultMade) return;
    endPossession();
    const int points = pointsOf(*pCurrent);
    addScore(iAttackSide, points);
    floatPoints(shooter, points);
    if (checkTurnPlayer() == 0) checkMeter();
}

void GameSceneThree::chgAttackTeamByOther() {
    if (!endPossession()) return;
    if (checkMeter() == 0) return;
    iAttackSide = 1 - iAttackSide;
    bInbound = false;
    iBallHolder -= iTeamSize;
    playByTactics();
}

void GameSceneThree::attackAgain() {
    if (!endPossession()) return;
    if (checkMeter() == 0) return;
    bInbound = false;
    playByTactics();
}

void GameSceneThree::endStalledPossession() {
    if (pCurrent == nullptr || !bLive) return;
    const MSG_GAMEINFO_RESPONSE& r = *pCurrent;
    engine::log("three-a-side scene: possession %d of period %d ended by the watchdog (kind %d, result %d)",
                iPossession + 1, iQuarter + 1, r.iPlayType, r.iResult);
    endPossession();
    const int team = iTeamSize;
    const auto valid = [](int index, int low, int high) { return index >= low && index < high; };
    switch (r.iResult) {
    case kResultMade:
        addScore(iAttackSide, pointsOf(r));
        if (checkTurnPlayer() == 0) checkMeter();
        return;
    case 1:
        if (valid(r.iExtraPlayer, 0, team)) {
            iBallHolder = r.iExtraPlayer;
            if (checkMeter() != 0) {
                bInbound = false;
                playByTactics();
            }
            return;
        }
        iBallHolder = valid(r.iExtraPlayer, team, 2 * team) ? r.iExtraPlayer : team;
        break;
    case kResultBlocked: iBallHolder = valid(r.arrPlayer[2], team, 2 * team) ? r.arrPlayer[2] : team; break;
    case kResultStealToPasser: iBallHolder = valid(r.arrPlayer[1], 0, team) ? r.arrPlayer[1] + team : team; break;
    case kResultStealToAttacker: iBallHolder = valid(r.arrPlayer[0], 0, team) ? r.arrPlayer[0] + team : team; break;
    default: iBallHolder = team; break;
    }
    if (checkMeter() == 0) return;
    iAttackSide = 1 - iAttackSide;
    bInbound = false;
    iBallHolder -= team;
    playByTactics();
}

PlayerSprite* GameSceneThree::createPlayer(const MSG_GAMECARD_INFO& card, bool host) {
    return PlayerSprite::createThreeWithMsg(card, 1, host);
}

TurnLayer* GameSceneThree::createTurnLayer(const TurnInfo& info) {
    return TurnLayer::createWithInfo(info, kHalfCourt);
}

int GameSceneThree::checkTurnPlayer() {
    if (pCurrent == nullptr || !pReport) return 0;
    std::vector<TurnInfo::Flip> flips;
    const TurnInfo info = TurnInfo::collect(*pReport, *pCurrent, secondTeam, firstTeam, iTeamSize, &flips);
    for (const TurnInfo::Flip& flip : flips) {
        const int tag = flip.tag > kFirstTeamOverlayBase ? flip.tag - kFirstTeamOverlayBase + kFirstTeamBase : flip.tag;
        if (PlayerSprite* p = getPlayer(tag))
            if (flip.card != nullptr) p->doTurnPlayer(*flip.card);
    }
    if (info.empty()) return 0;
    TurnLayer* overlay = createTurnLayer(info);
    if (overlay == nullptr) return 0;
    overlay->setGame(this);
    addChild(overlay, kZOverlay, kTagTurn);
    return 1;
}

int GameSceneThree::checkMeter() {
    ++iPossession;
    if (iPossession >= periodCount()) {
        chgMeter();
        return 0;
    }
    chgGameInfo();
    if (pCurrent == nullptr || pCurrent->iResult != kResultMade) return 1;
    iAttackSide = 1 - iAttackSide;
    bInbound = true;
    iBallHolder -= iTeamSize;
    playByTactics();
    return 1;
}

// The label keeps the last period's name once the match is over.
void GameSceneThree::chgGameInfo() {
    clock_->chgGameInfo(std::min(iQuarter, iPeriodNum - 1), iFirstScore, iSecondScore);
}

void GameSceneThree::chgMeter() {
    if (iQuarter >= iPeriodNum) return;
    bLive = false;
    unschedule(kWatchdogKey);
    removeChildByTag(kTagBanner, true);
    if (iQuarter < iPeriodNum - 1 && !bSkip) {
        if (MeterLayer* banner = MeterLayer::createWithMeter(iQuarter)) {
            banner->setGame(this);
            addChild(banner, kZBanner, kTagBanner);
        }
    }
    const int count = periodCount();
    for (; iPossession < count; ++iPossession) {
        MSG_GAMEINFO_RESPONSE& r = pReport->arrMatter[size_t(iQuarter)].arrGameInfo[size_t(iPossession)];
        pCurrent = &r;
        if (r.iResult != kResultMade) continue;
        addScore(r.iAttackSide != 0 ? 1 : 0, pointsOf(r));
        cutTurns(r, true);
        TurnInfo::collect(*pReport, r, secondTeam, firstTeam, iTeamSize, nullptr);
    }
    clock_->stopQuarter();
    ++iQuarter;
    chgGameInfo();
    clock_->iClock = clock_->iClockStart = kPeriodSeconds;
    iPossession = 0;
    iBallHolder = 0;
    bInbound = true;
    bStarted = false;
    removeChildByTag(kTagBall, true);
    for (int j = 0; j < scriptCount(); ++j) removeChildByTag(kTagFirstPlayer + j, true);
    if (iQuarter >= iPeriodNum) {
        showResult();
        return;
    }
    if (bSkip) chgMeter();
}

void GameSceneThree::showResult() {
    engine::TextureCache::getInstance()->purgeUnused();
    clock_->stopQuarter();
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    sound->stopBgMusic();
    sound->stopAllEffects();
    unscheduleAll();
    stopAllActions();
    removeChildByTag(kTagBanner, true);
    // The scene keeps the report; the result layer reads it while it lives.
    if (ThreeWinOrOverScene* result =
            ThreeWinOrOverScene::createWinOrOver(iFirstScore * 10000 + iSecondScore, 1000, pReport.get()))
        addChild(result, kZOverlay, kTagResult);
    bSkip = false;
}

void GameSceneThree::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item == nullptr) return;
    switch (item->getTag()) {
    case kTagNextQuarter: chgMeter(); break;
    case kTagSkipMatch:
        bSkip = true;
        chgMeter();
        break;
    default: break;
    }
}


void GameSceneThree::showGameInfo() {
    if (!pReport) return;
    // The box score counts one substitution a side per possession, as the
    // replay showed them; a longer first-team list is reported.
    for (MSG_GAMEINFO_RESPONSE_MATTER& period : pReport->arrMatter) {
        for (MSG_GAMEINFO_RESPONSE& r : period.arrGameInfo) {
            if (r.iAwayTurnSent > iTurnMax) {
                engine::MessageBox::show("客队换人人数超过1", "错误");
                r.iAwayTurnSent = uint8_t(iTurnMax);
            }
            r.iAwayTurnNum = std::min(r.iAwayTurnNum, uint8_t(iTurnMax));
            r.iHomeTurnNum = std::min(r.iHomeTurnNum, uint8_t(iTurnMax));
        }
    }
    if (GameInfoTabLayer* box = GameInfoTabLayer::createWithGameDate(GameDate::tally(*pReport), kHalfCourt, pReport.get()))
        addChild(box, kZOverlay);
}
