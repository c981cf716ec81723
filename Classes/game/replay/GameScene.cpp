/*
 * Builds the full-court match scene and drives its possessions. playByTactics moves the clock on,
 * has getMsByList point pCurrent at the next record, and calls play, which loads the tactic file
 * into the ten scripts before the method for that kind of possession hands them to the players. A
 * watchdog is armed last, so a possession that cannot run still ends. Side 0 means the second
 * team, with player tags 0 to 4 past kTagFirstPlayer, and side 1 the first team, with 5 to 9. The
 * scene holds the report, while pCurrent, the result layer and the box score use plain pointers
 * into it.
 */
#include "game/replay/GameScene.h"

#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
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
#include "game/replay/TurnInfo.h"
#include "game/replay/TurnLayer.h"
#include "game/results/WinOrOverScene.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TacticsInfo.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/TextureCache.h"

namespace {

constexpr int kScripts = 10;
constexpr int kTeam = 5;
constexpr int kInbounder = 3;  // the role that throws the ball in
constexpr int kTagBadge = PlayerSprite::kTagBadge;
// The backboards stand this far inside the picture's own half width.
constexpr float kBackboardInset = 80;

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

using textformat::formatted;

}  // namespace

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

engine::Scene* GameScene::scene(MatchIntro* sender) {
    return sceneWith<GameScene>(sender);
}

// The two steps that can fail come first, so a false return leaves no court half built. The teams
// are read only after takeMatch has succeeded, and the tactics looked up from them must be ready
// before setUpTacticPanel prints their names.
bool GameScene::initWithSender(MatchIntro* sender) {
    if (!GameClass::initWithSender(sender)) return false;
    MatchIntro* intro = sender;
    if (!takeMatch(intro, PossessionRules(kTeam), "match scene")) return false;
    for (int side = 0; side < 2; ++side) {
        // The order follows the record's iAttackSide, where 0 is the second team, so showBadges
        // can index these arrays with a side directly.
        const TeamGameDate& team = side == 0 ? secondTeam : firstTeam;
        attackTactic_[side] = PlayerAttributeUtils::getTacticsInfo(team.iAttackTactic);
        defendTactic_[side] = PlayerAttributeUtils::getTacticsInfo(team.iDefendTactic);
    }

    setUpCourt();
    acceptTouches();
    addScripts(kScripts, &EditorSprite::createWithSort, 0.4f, 0);
    addMenu(true);
    // The clock has to exist before the first possession or score update, since playByTactics and
    // chgGameInfo use it without a null check.
    clock_ = std::make_unique<GameClock>(this);
    addScoreBoard(this, *pReport);
    setUpTacticPanel();

    keepIntro(intro, kZOverlay);
    return true;
}

void GameScene::setUpCourt() {
    const engine::Size win = winSize();
    const int rim = int(win.height - 277);
    // Two above rim, so the front parts d1 and d3 are drawn over the backboards and over d2 and
    // d4, which share the lower order.
    const int rimFront = int(win.height - 275);
    const engine::Vec2 left = GameUtil::getPointByMid(140, 410);
    const engine::Vec2 right = GameUtil::getPointByMid(820, 410);
    // Each backboard is placed by its picture's own width, the mirrored one
    // as far from the design court's right edge.
    if (engine::Sprite* board = addPicture(this, "bs_dunk.png", engine::Vec2(), rim))
        board->setPosition(GameUtil::getPointByMid(board->getContentSize().width / 2 - kBackboardInset, 470));
    // The two boards mirror each other around the design centre at 480. With a picture 200 wide
    // the left one stands at 100 - 80 = 20 and this one at 960 - 100 + 80 = 940.
    if (engine::Sprite* board = addPicture(this, "bs_dunk.png", engine::Vec2(), rim, engine::Vec2(0.5f, 0.5f), true))
        board->setPosition(
            GameUtil::getPointByMid(960 - board->getContentSize().width / 2 + kBackboardInset, 470));
    addPicture(this, "d1.png", left + engine::Vec2(-10, -20), rimFront);
    addPicture(this, "d2.png", left + engine::Vec2(-10, -15), rim);
    addPicture(this, "d3.png", right + engine::Vec2(10, -20), rimFront);
    addPicture(this, "d4.png", engine::Vec2(right.x + 10, left.y - 15), rim);
    // The two large court pictures are 16-bit textures.
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    addPicture(this, formatted("court_%d.pvr.ccz", pReport->iHomeLogo), engine::Vec2(win.width / 2, win.height / 2 + 82), 0,
               engine::Vec2(0.5f, 1));
    addPicture(this, "court_top.png", engine::Vec2(win.width / 2, win.height / 2 + 82 + 329), 0, engine::Vec2(0.5f, 1));
    // The default belongs to the shared cache, so it is put back before the remaining pictures
    // load; otherwise they and later textures would become 16-bit as well.
    textures->setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    addPicture(this, "court_under.png", engine::Vec2(win.width / 2, 0), 0, engine::Vec2(0.5f, 0));
    addPicture(this, "bs_dunk_under.png", engine::Vec2(win.width / 2 - 570, win.height / 2 - 87), 0, engine::Vec2(0, 0));
    addPicture(this, "bs_dunk_under.png", engine::Vec2(win.width / 2 + 570, win.height / 2 - 87), 0, engine::Vec2(1, 0),
               true);
}

// Writes each team's tactic names and levels on the panel, the first team on the left and the
// second 330 further right. Without the panel picture nothing is written, as the texts are its
// children.
void GameScene::setUpTacticPanel() {
    const engine::Size win = winSize();
    engine::Sprite* panel = addPicture(this, "game_tactics.png", engine::Vec2(win.width / 2, win.height - 97), 0);
    if (panel == nullptr) return;
    const TeamGameDate* teams[2] = {&firstTeam, &secondTeam};
    // The panel lists the first team first while the tactic arrays hold it at index 1, so the
    // indices are crossed here. Row t must stay in step with teams[t].
    const TacticsInfo* infos[2][2] = {{&attackTactic_[1], &defendTactic_[1]}, {&attackTactic_[0], &defendTactic_[0]}};
    for (int t = 0; t < 2; ++t) {
        const float offset = t == 0 ? 0.0f : 330.0f;
        float x = offset + 50;
        const int tactics[2][2] = {{teams[t]->iAttackTactic, teams[t]->iAttackLevel},
                                   {teams[t]->iDefendTactic, teams[t]->iDefendLevel}};
        for (int k = 0; k < 2; ++k) {
            if (tactics[k][0] == 0) continue;
            // The defence moves to the second column only when an attack tactic is there too;
            // alone it takes the first. With both set, the first team's names start at 50 and 150
            // and the second team's at 380 and 480.
            if (k == 1 && tactics[0][0] != 0) x = offset + 50 + 100;
            const TacticsInfo& info = *infos[t][k];
            engine::TextLabel* name = addText(panel, info.name, 16, engine::Vec2(x, 20), engine::Vec2(0, 0.5f));
            if (name == nullptr) continue;
            // The shared table starts at quality 1.
            const int quality = std::clamp(info.quality, 1, int(sizeof arrQualityRGB / sizeof arrQualityRGB[0]));
            // Quality 3 has its own colour here and bypasses the table. Other values are clamped
            // first, so a quality of 0 takes entry 0 and one beyond the table takes the last
            // entry.
            name->setColor(info.quality == 3 ? engine::Rgb(30, 221, 255) : arrQualityRGB[quality - 1]);
            addText(panel, formatted("%d", tactics[k][1]), 16, engine::Vec2(x + name->getContentSize().width + 5, 20),
                    engine::Vec2(0, 0.5f));
        }
    }
}

// ---- possessions -------------------------------------------------------------------

void GameScene::getMsByList() {
    const int count = quarterRecords();
    // Past the last record pCurrent is left as it was, so it may still point at the previous
    // possession.
    if (iPossession >= count) {
        engine::logAt(engine::LogLevel::Debug, "xxxxxxxxxx%d,%d,%d", iQuarter, iPossession, count);
        return;
    }
    // This points into the report's own list and is not a copy, so it holds only while that list
    // is neither resized nor replaced.
    pCurrent = &pReport->arrMatter[size_t(iQuarter)].arrGameInfo[size_t(iPossession)];
    if (tracesPlay()) engine::logAt(engine::LogLevel::Debug, "读取了一条%d战报", pCurrent->iAttackSide);
    readCurrent();
}

// Loads the tactic file for the current record into the scripts. A normal possession picks its
// file by iPlayArg1 and a quick one uses a single fixed file; other kinds load none and return
// with bTacticLoaded false.
void GameScene::getEditorByTactics() {
    if (pCurrent == nullptr) return;
    EditorSprite* scripts[kScripts] = {};
    for (int i = 0; i < kScripts; ++i) {
        scripts[i] = script(i);
        if (scripts[i] != nullptr) scripts[i]->reSetInfo();
    }
    // The scripts, leg times and flag are cleared before the file is tried, so a failed load
    // leaves nothing of the previous possession's movement behind.
    std::fill(std::begin(fLegTimes), std::end(fLegTimes), 0.0f);
    bTacticLoaded = false;
    std::string file;
    if (pCurrent->iPlayType == MSG_GAMEINFO_RESPONSE::kKindNormal) file = TacticFile::normalFile(pCurrent->iPlayArg1);
    else if (pCurrent->iPlayType == MSG_GAMEINFO_RESPONSE::kKindQuick) file = TacticFile::quickFile();
    else return;
    TacticFile tactic;
    if (!tactic.load(file)) {
        engine::logAt(engine::LogLevel::Debug, "match scene: tactic file %s cannot be read", file.c_str());
        return;
    }
    tactic.applyTo(scripts, kScripts, fLegTimes);
    bTacticLoaded = true;
}

// Starts the next possession and does nothing while one is live, after the last quarter or without
// a report. The steps depend on their order: the clock, then the record, then the play, then the
// badges and the watchdog.
void GameScene::playByTactics() {
    if (iQuarter >= kQuarters || bLive || !pReport) return;
    if (iBallHolder < 0 || iBallHolder >= kTeam) iBallHolder = 0;
    if (bStarted) {
        // pCurrent is still the possession that has just ended, because getMsByList moves it on
        // further down; the clock therefore gets the old record's time.
        clock_->nextPossession(pCurrent != nullptr ? pCurrent->iTime : 0);
    } else {
        clock_->startQuarter();
    }
    if (!recordAvailable()) {
        // A quarter without records: it ends as it begins.
        engine::logAt(engine::LogLevel::Debug, "match scene: quarter %d holds no possession", iQuarter + 1);
        chgMeter();
        return;
    }
    getMsByList();
    // Set before the playable check, so the possession counts as live even when it is only there
    // for the watchdog to end.
    bLive = true;
    const PossessionRules::Possession& record = currentPossession();
    bool playable = record.playable && record.kind <= MSG_GAMEINFO_RESPONSE::kKindSecond;
    // The other kinds reuse players already on court, so all ten must be present. A quarter that
    // opens with a quick possession before any player exists is therefore not played.
    if (playable && record.kind != MSG_GAMEINFO_RESPONSE::kKindNormal) {
        // Only a normal possession puts players on court.
        for (int j = 0; j < kScripts && playable; ++j) playable = getPlayer(kTagFirstPlayer + j) != nullptr;
    }
    if (!playable) {
        engine::logAt(engine::LogLevel::Debug, "match scene: possession %d of quarter %d cannot be played", iPossession + 1,
                      iQuarter + 1);
        // An allowance of 0 leaves the ending to the watchdog, the same way out as for a
        // possession whose tactic did not load.
        armWatchdog(0);
        return;
    }
    if (!bInbound) giveHolderTheBall();
    play();
    // This has to follow play, since at a quarter's first possession the player sprites are
    // created there and would be missing any earlier.
    showBadges();
    // Without its tactic there is nothing to watch: the possession ends at once.
    armWatchdog(bTacticLoaded || record.kind == MSG_GAMEINFO_RESPONSE::kKindSecond ? possessionAllowance() : 0);
}

// A possession the watchdog ended leaves the ball with nobody; the team that
// goes on starts from its holder as after any other turnover.
void GameScene::giveHolderTheBall() {
    possessionScripts().giveHolderTheBall(iBallHolder, iAttackSide);
}

void GameScene::play() {
    // The scripts must be filled before the switch, because the normal and quick plays build on
    // them.
    getEditorByTactics();
    switch (pCurrent->iPlayType) {
    case 0: playNormalTactics(); break;
    case 1: playQuickAttack(); break;
    case 2: playAttack2(); break;
    default: break;
    }
}

// Marks the players whose position has a positive value in the tactic their team is using now. Old
// badges go first, because the teams swap attack and defence between possessions and one tag is
// shared by both pictures.
void GameScene::showBadges() {
    for (int j = 0; j < kScripts; ++j)
        if (PlayerSprite* p = getPlayer(kTagFirstPlayer + j)) p->removeChildByTag(kTagBadge, true);
    if (pCurrent == nullptr) return;
    const int attackingTeamSide = pCurrent->iAttackSide;  // 0: the second team attacks
    for (int side = 0; side < 2; ++side) {
        // With iAttackSide 1, side 0 reads its defence tactic and side 1 its attack tactic. A
        // positive value at p = 2 on side 1 then puts the attack badge on the player tagged
        // kTagFirstPlayer + 7.
        const bool attacks = attackingTeamSide == side;
        const TacticsInfo& tactic = attacks ? attackTactic_[side] : defendTactic_[side];
        for (int p = 0; p < kTeam; ++p) {
            const int value = attacks ? tactic.attack[p] : tactic.defense[p];
            if (value <= 0) continue;
            PlayerSprite* player = getPlayer(kTagFirstPlayer + p + (side == 0 ? 0 : kTeam));
            if (player == nullptr) continue;
            engine::Sprite* badge = engine::Sprite::create(attacks ? "trainer_card_attack.png" : "trainer_card_def.png");
            if (badge == nullptr) continue;
            badge->setAnchorPoint(engine::Vec2(0, 0.5f));
            badge->setScale(0.5f);
            badge->setPosition(-2, player->getContentSize().height / 2 - 30);
            player->addChild(badge, 5, kTagBadge);
        }
    }
}

void GameScene::playNormalTactics() {
    // When the build fails nobody is placed. The null table selects the rotation by side, so the
    // attacking team takes scripts 0 to 4: with side 1, player 5 gets script (5 + 5) mod 10 = 0.
    if (possessionScripts().buildNormal(bInbound, iBallHolder, iAttackSide, kInbounder)) placeScripts(kScripts, nullptr);
}

PlayerSprite* GameScene::createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host) {
    return PlayerSprite::createWithMsg(card, direction, host);
}

// Gives the players their scripts: scriptOf[j] for player j (-1: none), or,
// without a table, script (j + 5 * side) mod 10 of a normal possession, which
// also creates the players at a quarter's first possession.
void GameScene::placeScripts(int count, const int* scriptOf) {
    // The teams change ends at half-time: q is 1 for quarters 0 and 1 and -1 after that. It turns
    // both the facing of new players and the direction of play passed on below.
    const float q = iQuarter <= 1 ? 1.0f : -1.0f;
    auto bringOn = [&](int j, const EditorSprite& s, PlayerSprite*& player) {
        // Players are created only until the quarter has started; afterwards the existing sprite
        // is kept and just receives its new script.
        if (bStarted) return true;
        const bool first = j >= kTeam;
        const TeamGameDate& team = first ? firstTeam : secondTeam;
        // Positions in cardAt count from 1 on both teams: player 0 asks the second team for
        // position 1, and player 7 asks the first team for 7 - 4 = 3.
        const int card = team.cardAt(first ? j - 4 : j + 1);
        const std::vector<MSG_GAMECARD_INFO>& cards = first ? pReport->arrAwayCard : pReport->arrHomeCard;
        // The sprite left from the previous quarter goes first, so the tag never finds two
        // players. The pointer is cleared with it, and it stays null when the card index is
        // outside the list.
        removeChildByTag(kTagFirstPlayer + j, true);
        player = nullptr;
        if (card >= 0 && size_t(card) < cards.size()) {
            player = first ? createPlayer(cards[size_t(card)], -int(q), false)
                           : createPlayer(cards[size_t(card)], int(q), true);
        }
        if (player != nullptr) putOnCourt(player, s, kTagFirstPlayer + j, playerScale());
        return true;
    };
    // The direction factor is 1 for side 0 and -1 for side 1, times q. In the third quarter q is
    // -1, so an attack by side 1 gives (1 - 2) * -1 = 1, the same direction as side 0 in the
    // first.
    possessionScripts().placeScripts(scriptOf, count, iAttackSide, float(1 - 2 * iAttackSide) * q, bringOn);
}

void GameScene::playQuickAttack() {
    PossessionScripts scripts = possessionScripts();
    int scriptOf[kScripts];
    if (!scripts.buildQuick(iBallHolder, iAttackSide, scriptOf)) return;
    placeScripts(4, scriptOf);
    // buildQuick fills scriptOf, placeScripts hands those scripts to the players, and only then
    // are they started; all three must work with the same table.
    scripts.startQuick(scriptOf);
}

void GameScene::playAttack2() {
    possessionScripts().playSingleShot(iBallHolder, iAttackSide);
}

// ---- the ends of a possession --------------------------------------------------------

TurnLayer* GameScene::createTurnLayer(const TurnInfo& info) {
    return TurnLayer::createWithInfo(info, 0);
}

// Applies the current record's substitutions, turns the sprites of the players concerned to their
// new cards, and returns the result of opening the overlay. Without a record or report it returns
// 0.
int GameScene::checkTurnPlayer() {
    if (pCurrent == nullptr || !pReport) return 0;
    // The count comes from the record, so the loop is also capped at the number of slots; a larger
    // count would otherwise read past the array.
    for (int i = 0; i < pCurrent->iHomeTurnNum && i < MSG_GAMEINFO_RESPONSE::kTurnSlots; ++i) {
        const MSG_TURNINFO& t = pCurrent->arrHomeTurn[i];
        engine::logAt(engine::LogLevel::Debug, "onPos=%d---onPosTo=%d-offPos=%d", t.onPos, t.onPosTo, t.offPos);
    }
    for (int i = 0; i < pCurrent->iAwayTurnNum && i < MSG_GAMEINFO_RESPONSE::kTurnSlots; ++i) {
        const MSG_TURNINFO& t = pCurrent->arrAwayTurn[i];
        engine::logAt(engine::LogLevel::Debug, "onPos=%d---onPosTo=%d-offPos=%d", t.onPos, t.onPosTo, t.offPos);
    }
    std::vector<TurnInfo::Flip> flips;
    // Besides building the overlay's data, this updates both teams' position maps, so it should
    // run once per record. A second run would apply the same substitutions again.
    const TurnInfo info = TurnInfo::collect(*pReport, *pCurrent, secondTeam, firstTeam, kTeam, &flips);
    for (const TurnInfo::Flip& flip : flips)
        if (PlayerSprite* p = getPlayer(flip.tag))
            if (flip.card != nullptr) p->doTurnPlayer(*flip.card);
    return openTurnOverlay(info);
}

// A skipped basket's substitutions still reach the position maps; a longer
// first-team list than the court keeps is reported.
void GameScene::skippedBasket(MSG_GAMEINFO_RESPONSE& r) {
    if (r.iAwayTurnSent > MSG_GAMEINFO_RESPONSE::kTurnSlots) engine::MessageBox::show("客队换人人数超过3", "错误");
    // No flip list is asked for, so the sprites on court are not turned and no overlay opens; only
    // the maps change.
    TurnInfo::collect(*pReport, r, secondTeam, firstTeam, kTeam, nullptr);
}

void GameScene::chgGameInfo() {
    clock_->chgGameInfo(iQuarter, iFirstScore, iSecondScore);
}

int GameScene::periodSeconds() const {
    return GameClock::kQuarterSeconds;
}

void GameScene::showResult() {
    stopForResult();
    // The scene keeps the report; the result layer reads it while it lives.
    if (WinOrOverScene* result = WinOrOverScene::createWinOrOver(PackedScore::pack(iFirstScore, iSecondScore),
                                                                 WinOrOverScene::kModeMatch, pReport.get()))
        addChild(result, kZOverlay, kTagResult);
    bSkip = false;
    // Without the app object the step is -1, which matches neither message, so no dialog opens.
    // Only steps 0 and 2 have a text.
    const int step = GameApp::getInstance() != nullptr ? GameApp::getInstance()->guideStep : -1;
    const char* text = step == 0   ? "恭喜您获得首胜，额外获得训练师卡一张，用它来升级您的招牌球员吧"
                       : step == 2 ? "恭喜，额外获得绿色球星卡一张，赶紧把他换上阵吧"
                                   : nullptr;
    if (text != nullptr)
        if (CCMessageDialog* dialog = CCMessageDialog::creatWithModel(text, 0))
            addChild(dialog, kZMessage, kTagFirstWinDialog);
}

// Handles the way home itself and leaves every other tag to MatchReplay. If the home scene cannot
// be created, the match scene stays where it is.
void GameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item == nullptr) return;
    if (item->getTag() != kTagHome) {
        MatchReplay::doMenu(sender);
        return;
    }
    if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
}


// The dialog gets a plain pointer to the report. It is a child of this scene, which holds the
// report, and the 0 says this is not a three-a-side match.
void GameScene::showGameInfo() {
    if (!pReport) return;
    // Rebuilt from the report alone each time, whatever the live maps hold.
    if (GameInfoTabLayer* box = GameInfoTabLayer::createWithGameDate(GameDate::tally(*pReport), 0, pReport.get()))
        addChild(box, kZOverlay);
}

void GameScene::removeSelf(engine::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}
