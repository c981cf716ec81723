#include "game/replay/GameSceneThree.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClock.h"
#include "game/replay/GameDate.h"
#include "game/replay/GameInfoTabLayer.h"
#include "game/replay/MatchIntro.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/TacticFile.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "game/replay/TurnInfo.h"
#include "game/replay/TurnLayer.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/TextureCache.h"

namespace {

constexpr int kHalfCourt = 1;  // the substitution overlay's three-a-side flag
constexpr int kInbounder = 2;  // the role that throws the ball in
// The substitution overlay numbers the first team's court players 100004 +
// position, after five a side; here they follow the second team's three.
constexpr int kFirstTeamOverlayBase = 100004;
constexpr int kFirstTeamBase = 100002;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

using textformat::formatted;

}  // namespace

GameSceneThree::GameSceneThree() = default;
GameSceneThree::~GameSceneThree() = default;

engine::Scene* GameSceneThree::scene(MatchIntro* sender) {
    return sceneWith<GameSceneThree>(sender);
}

bool GameSceneThree::initWithSender(MatchIntro* sender) {
    if (!GameClass::initWithSender(sender)) return false;
    iTeamSize = 3;
    iPeriodNum = 2;
    iTurnMax = 1;
    iShotPoints = 2;
    MatchIntro* intro = sender;
    if (!takeMatch(intro, PossessionRules(iTeamSize, iTurnMax), "three-a-side scene")) return false;

    acceptTouches();
    setUpCourt();
    addScripts(scriptCount(), &EditorSprite::createThreeWithSort, 0.5f, 10);
    addMenu(iPeriodNum > 1);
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

// ---- possessions ----------------------------------------------------------------

void GameSceneThree::getMsByList() {
    if (iPossession >= quarterRecords()) return;
    pCurrent = &pReport->arrMatter[size_t(iQuarter)].arrGameInfo[size_t(iPossession)];
    readCurrent();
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
    if (pCurrent->iPlayType != MSG_GAMEINFO_RESPONSE::kKindNormal) return;
    const std::string file = TacticFile::threeFile(pCurrent->iPlayArg1);
    TacticFile tactic;
    if (!tactic.load(file)) {
        engine::logAt(engine::LogLevel::Debug, "three-a-side scene: tactic file %s cannot be read", file.c_str());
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
        engine::logAt(engine::LogLevel::Debug, "three-a-side scene: period %d holds no possession", iQuarter + 1);
        chgMeter();
        return;
    }
    getMsByList();
    bLive = true;
    const PossessionRules::Possession& record = currentPossession();
    // No quick attack on half a court: only kinds 0 and 2 play.
    bool playable = record.playable && (record.kind == MSG_GAMEINFO_RESPONSE::kKindNormal ||
                                        record.kind == MSG_GAMEINFO_RESPONSE::kKindSecond);
    if (playable && record.kind != MSG_GAMEINFO_RESPONSE::kKindNormal) {
        for (int j = 0; j < scriptCount() && playable; ++j) playable = getPlayer(kTagFirstPlayer + j) != nullptr;
    }
    if (!playable) {
        engine::logAt(engine::LogLevel::Debug, "three-a-side scene: possession %d of period %d cannot be played",
                      iPossession + 1, iQuarter + 1);
        armWatchdog(0);
        return;
    }
    play();
    armWatchdog(bTacticLoaded || record.kind == MSG_GAMEINFO_RESPONSE::kKindSecond ? possessionAllowance() : 0);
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
        if (player != nullptr) putOnCourt(player, s, kTagFirstPlayer + j, 1.0f);
        return true;
    };
    possessionScripts().placeScripts(nullptr, scriptCount(), iAttackSide, 1.0f, bringOn);
}

void GameSceneThree::playAttack2() {
    possessionScripts().playSingleShot(iBallHolder, iAttackSide);
}

// ---- the ends of a possession ---------------------------------------------------------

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
    return openTurnOverlay(info);
}

// A skipped basket's substitutions reach the position maps as plain swaps;
// a longer list than the half court keeps is reported.
void GameSceneThree::skippedBasket(MSG_GAMEINFO_RESPONSE& r) {
    if (r.iHomeTurnSent > iTurnMax) engine::MessageBox::show("主队换人人数超过1", "错误");
    if (r.iAwayTurnSent > iTurnMax) engine::MessageBox::show("客队换人人数超过1", "错误");
    TurnInfo::collect(*pReport, r, secondTeam, firstTeam, iTeamSize, nullptr);
}

// The label keeps the last period's name once the match is over.
void GameSceneThree::chgGameInfo() {
    clock_->chgGameInfo(std::min(iQuarter, iPeriodNum - 1), iFirstScore, iSecondScore);
}

void GameSceneThree::showResult() {
    stopForResult();
    // The scene keeps the report; the result layer reads it while it lives.
    if (ThreeWinOrOverScene* result =
            ThreeWinOrOverScene::createWinOrOver(PackedScore::pack(iFirstScore, iSecondScore),
                                                 ThreeWinOrOverScene::kModeMatch, pReport.get()))
        addChild(result, kZOverlay, kTagResult);
    bSkip = false;
}

void GameSceneThree::showGameInfo() {
    if (!pReport) return;
    // The box score counts one substitution a side per possession, as the
    // replay showed them (the tally reads each record through the half
    // court's rules); a longer first-team list is reported, once.
    for (MSG_GAMEINFO_RESPONSE_MATTER& period : pReport->arrMatter) {
        for (MSG_GAMEINFO_RESPONSE& r : period.arrGameInfo) {
            if (r.iAwayTurnSent > iTurnMax) {
                engine::MessageBox::show("客队换人人数超过1", "错误");
                r.iAwayTurnSent = uint8_t(iTurnMax);
            }
        }
    }
    if (GameInfoTabLayer* box = GameInfoTabLayer::createWithGameDate(GameDate::tally(*pReport), kHalfCourt, pReport.get()))
        addChild(box, kZOverlay);
}
