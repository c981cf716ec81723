/*
 * Runs a bench scene in which recorded or loaded scripts drive whole possessions. A button press
 * goes to the recorder first, and a tag it declines reaches the switch in doMenu. playByTactics
 * starts each possession: getMsByList chooses the record, getEditorByTactics fills the markers for
 * the scripted kinds, and the kind's own play method hands the scripts to the players through
 * PossessionScripts. iQuarter and iPossession select the record in server mode, and bLive keeps a
 * second start out while one is under way. draw also polls for the server's report and restarts
 * the bench from the first quarter when it comes.
 */
#include "game/dev/MapEditorOther.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Log.h"
#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/TacticFile.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "node/Scene.h"
#include "platform/Random.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"

namespace {

constexpr float kButtonFont = 20;
constexpr float kPlayerScale = 0.7f;
constexpr float kRowHeight = 30;
// Real seconds for one second on the match clock: a full quarter of 720 takes 720 * 0.6 = 432
// seconds to run down.
constexpr float kClockTick = 0.6f;
constexpr int kWaitLayerZ = 4;
constexpr int kQuarters = 4;
constexpr int kNormalTacticFiles = 4;
constexpr int kTeam = 5;
constexpr int kScripts = EditorRecorder::kMarkers;
constexpr int kInbounder = 3;  // the role that throws the ball in

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// A missing label is skipped, because the cast of a null child gives null. init carries on when a
// label cannot be created, so the refreshes depend on this.
void setText(engine::Node* owner, int tag, const char* text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(owner->getChildByTag(tag))) label->setString(text);
}

}  // namespace

engine::Scene* MapEditorOther::scene() {
    return EditorRecorder::sceneWith<MapEditorOther>(kTagLayer);
}

MapEditorOther* MapEditorOther::create() {
    return engine::createAutoreleased<MapEditorOther>();
}

bool MapEditorOther::init() {
    if (!GameClass::init()) return false;
    setRules(PossessionRules(kTeam));
    recorder_.build();
    const engine::Size size = winSize();
    struct LabelSpec {
        int tag;
        const char* text;
        float x, y;
    };
    const LabelSpec labels[] = {
        {kTagQuarter, "当前第一小节", 100, size.height - 130},
        {kTagScore, "0:0", 100, size.height - 160},
        {kTagClock, "12:00", 100, size.height - 190},
    };
    for (const LabelSpec& spec : labels) {
        engine::TextLabel* label = engine::TextLabel::create(spec.text, EditorRecorder::kFont, kButtonFont);
        if (label == nullptr) continue;
        label->setPosition(spec.x, spec.y);
        addChild(label, 1, spec.tag);
    }
    addButtons();
    EditorRecorder::listenUnderMenus(*this);
    return true;
}

void MapEditorOther::addButtons() {
    const engine::Size size = winSize();
    engine::Menu* menu = recorder_.addMenu(kTagMenu);
    if (menu == nullptr) return;
    auto add = [&](engine::MenuItem* item, int tag, float x, float y) {
        EditorRecorder::placeButton(menu, item, tag, x, y);
    };
    const engine::MenuHandler menuHandler = MENU_HANDLER(MapEditorOther::doMenu);
    add(engine::ImageMenuItem::create("CloseNormal.png", "CloseSelected.png", this, menuHandler), kClose,
        size.width - 20, 20);
    struct Caption {
        const char* text;
        int tag;
    };
    const Caption rows[2][7] = {
        {{"演示", kShow}, {"重置", kReset}, {"录入结束", kFinish}, {"胯下", kCrossover}, {"背后运球", kBehindBack},
         {"延时+", kDelayUp}, {"延时-", kDelayDown}},
        {{"设定", kSetDelay}, {"传球", kPass}, {"击地传球", kBouncePass}, {"输出战术", kPrint}, {"读取战术", kLoad},
         {"从服务器读取战术", kFetch}, {"跳过本节", kSkipQuarter}},
    };
    // Row 0 stands at y 20 and row 1 at y 50. Buttons are 120 apart, except after the wide fetch
    // caption: it stands at x 660, so the one after it is at 660 + 190 = 850.
    for (int row = 0; row < 2; ++row) {
        float x = 60;
        for (const Caption& c : rows[row]) {
            add(engine::TextMenuItem::create(c.text, engine::TextMenuItem::kDefaultFontName, kButtonFont, this,
                                             menuHandler),
                c.tag, x, 20 + kRowHeight * float(row));
            x += c.tag == kFetch ? 190 : 120;
        }
    }
    engine::Menu* shotMenu = engine::Menu::create();
    engine::MenuItem* shot = engine::TextMenuItem::create("进攻", engine::TextMenuItem::kDefaultFontName, kButtonFont,
                                                          this, MENU_HANDLER(MapEditorOther::doEnd));
    if (shotMenu == nullptr || shot == nullptr) return;
    // With the menu at the origin, the shot's position is measured from the layer's corner, one
    // row above the captions: 20 + 2 * 30 = 80.
    shotMenu->setPosition(0, 0);
    shot->setTag(kAttack);
    shot->setPosition(size.width - 120, 20 + 2 * kRowHeight);
    shotMenu->addChild(shot);
    addChild(shotMenu, 2, kTagShotMenu);
}

void MapEditorOther::doMenu(engine::RefCounted* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (node == nullptr) return;
    // The switch below has no cases for the dribble, delay and finish tags; they have an effect
    // only through the recorder.
    if (recorder_.press(node->getTag())) {
        // The bench replays with the leg times it was given.
        if (node->getTag() == kSetDelay) std::copy(recorder_.fLegTimes, recorder_.fLegTimes + kLegs, fLegTimes);
        return;
    }
    switch (node->getTag()) {
    case kClose:
        if (engine::Scene* home = JumpTable::createScene(JumpTable::kHomeHub, false))
            engine::Director::getInstance()->replaceScene(home);
        break;
    case kShow:
        // Set before the start, because playByTactics can end an empty quarter at once, and
        // chgMeter goes on to the next one only while this is true.
        bRunning = true;
        playByTactics();
        break;
    case kReset:
        // A reset builds a whole new scene instead of clearing fields one by one. If that fails,
        // the present scene stays.
        if (engine::Scene* fresh = scene()) engine::Director::getInstance()->replaceScene(fresh);
        break;
    case kPass: recorder_.appendPass(100, 0); break;
    case kBouncePass: recorder_.appendPass(101, 0); break;
    case kPrint: printTactics(); break;
    case kLoad: getEditorByTactics(); break;
    case kFetch: fetchReport(); break;
    case kSkipQuarter: chgMeter(); break;
    default: break;
    }
}

// The item is not read: the code appended is kAttack whatever called this. Without a selected
// marker nothing is recorded.
void MapEditorOther::doEnd(engine::RefCounted* /*item*/) {
    EditorSprite* script = recorder_.selected();
    if (script == nullptr) return;
    recorder_.appendCode(kAttack);
    // The step is read after the append and names the segment before the current one: at step 3
    // the shot belongs to segment 2.
    script->iShotSeg = recorder_.iEditStep - 1;
}

// Each marker becomes an outer array holding three inner ones: codes, delays, then the points as x
// and y in turn. The leg times are the bench's copy, which differs from the recorder's until they
// are set by the button or loaded from a file.
void MapEditorOther::printTactics() const {
    // One element a line, so the output pastes into a tactic file as it is.
    std::printf("%.2f,%.2f,%.2f,\n", double(fLegTimes[0]), double(fLegTimes[1]), double(fLegTimes[2]));
    for (int i = 0; i < EditorRecorder::kMarkers; ++i) {
        const EditorSprite* script = recorder_.marker(i);
        if (script == nullptr) continue;
        std::printf("<array>\n<array>\n");
        // The count is held to kMaxCodes as well, so a larger iCodeNum cannot read past the array.
        // The points have no count and are printed in full.
        for (int c = 0; c < script->iCodeNum && c < EditorSprite::kMaxCodes; ++c)
            std::printf("<string>%d</string>\n", script->arrCode[c]);
        std::printf("</array>\n<array>\n");
        for (int d = 0; d < script->iDelayNum && d < EditorSprite::kMaxCodes; ++d)
            std::printf("<string>%.2f</string>\n", double(script->arrDelay[d]));
        std::printf("</array>\n<array>\n");
        for (const engine::Vec2& point : script->arrPoint)
            std::printf("<string>%.2f</string>\n<string>%.2f</string>\n", double(point.x), double(point.y));
        std::printf("</array>\n</array>\n");
    }
    std::fflush(stdout);
}

void MapEditorOther::fetchReport() {
    if (getChildByTag(LoadingLayer::kTag) == nullptr) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kWaitLayerZ, LoadingLayer::kTag);
    }
    // The bench's own request: the id and one word, no session key.
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kReportId, 2);
    request->addBytes(1, 2);
    // The length is taken after both fields are in, so a field added later than this would not be
    // counted.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
    // The mode changes at once, although the report arrives later; until then playByTactics
    // returns early if no report is held.
    bServerMode = true;
}

// Roles 0-4 attack and 5-9 defend. Without an assist the attacker is the passer himself and the
// assist slot holds kNobody. The result is drawn first and then overruled where it does not fit
// the mode: mode 21 with any result drawn ends as made.
MSG_GAMEINFO_RESPONSE MapEditorOther::randomPossession() {
    static const int kModes[] = {0, 1, 2, 3, 10, 11, 20, 21, 22};
    MSG_GAMEINFO_RESPONSE record;
    record.iPlayType = MSG_GAMEINFO_RESPONSE::kKindNormal;
    const int passer = engine::Random::nextInt(0, 4);
    const bool assist = engine::Random::nextInt(0, 1) == 1;
    int attacker = passer;
    if (assist) {
        // Draws one of the four roles other than the passer by stepping over him: with passer 2,
        // draws 0, 1, 2, 3 give attackers 0, 1, 3, 4, so no second draw is needed.
        attacker = engine::Random::nextInt(0, 3);
        if (attacker >= passer) ++attacker;
    }
    const int mode = kModes[engine::Random::nextInt(0, int(sizeof kModes / sizeof kModes[0]) - 1)];
    int result = engine::Random::nextInt(0, 4);
    // Shots of mode 20 and up always score; a steal of the pass to the
    // attacker needs that pass.
    if (mode >= 20 || (!assist && result == MSG_GAMEINFO_RESPONSE::kResultAttackerStolen))
        result = MSG_GAMEINFO_RESPONSE::kResultMade;
    const int defender = engine::Random::nextInt(5, 9);
    // The same step keeps the helper apart from the defender: with defender 6, a draw of 6 becomes
    // 7 and a draw of 5 stays.
    int help = engine::Random::nextInt(5, 8);
    if (help >= defender) ++help;
    record.arrPlayer[0] = uint8_t(attacker);
    record.arrPlayer[1] = uint8_t(assist ? passer : MSG_GAMEINFO_RESPONSE::kNobody);
    record.arrPlayer[2] = uint8_t(defender);
    record.arrPlayer[3] = uint8_t(help);
    record.iPlayArg2 = uint8_t(mode);
    record.iResult = uint8_t(result);
    record.iExtraPlayer = uint8_t(engine::Random::nextInt(5, 9));
    record.iClientFlag = assist ? 1 : 0;
    record.bValid = true;
    engine::logAt(engine::LogLevel::Debug, "随机战报:传球者%d,助攻%d,进攻者%d,进攻方式%d,结果%d,防守者%d,协防者%d,篮板者%d", passer, assist ? 1 : 0,
                attacker, mode, result, defender, help, int(record.iExtraPlayer));
    return record;
}

int MapEditorOther::quarterRecords() const {
    return recordsInQuarter(iQuarter);
}

// The random record is kept in a member because pCurrent still points to it after this returns. In
// server mode an index past the quarter's records leaves pCurrent as it was; the count is 0
// without a report, so that test also guards the access to pReport.
void MapEditorOther::getMsByList() {
    if (!bServerMode) {
        // The random possession is the attacking side's own.
        random_ = randomPossession();
        random_.iAttackSide = uint8_t(iAttackSide);
        pCurrent = &random_;
    } else {
        if (iPossession >= quarterRecords()) return;
        pCurrent = &pReport->arrMatter[size_t(iQuarter)].arrGameInfo[size_t(iPossession)];
    }
    readCurrent();
}

// Loading replaces whatever was recorded in the markers. If the file cannot be loaded, the markers
// and leg times stay, and the possession plays with them. With no current possession isQuickAttack
// is false, so the button then loads one of the normal files.
void MapEditorOther::getEditorByTactics() {
    const bool quick = isQuickAttack();
    const std::string file =
        quick ? TacticFile::quickFile() : TacticFile::normalFile(engine::Random::nextInt(1, kNormalTacticFiles));
    TacticFile tactic;
    if (!tactic.load(file)) return;
    EditorSprite* scripts[EditorRecorder::kMarkers];
    for (int i = 0; i < EditorRecorder::kMarkers; ++i) scripts[i] = recorder_.marker(i);
    tactic.applyTo(scripts, EditorRecorder::kMarkers, fLegTimes);
    // The recorder needs the same times: pressing the set button copies its values back to the
    // bench and would otherwise bring the old ones in again.
    std::copy(fLegTimes, fLegTimes + kLegs, recorder_.fLegTimes);
}

// Starts the next possession, and is also called again by chgMeter for the next quarter. It does
// nothing after the fourth quarter or while a possession is live.
void MapEditorOther::playByTactics() {
    if (iQuarter >= kQuarters || bLive) return;
    if (bServerMode && !pReport) return;  // the report is still on its way
    if (iBallHolder < 0 || iBallHolder >= kTeam) iBallHolder = 0;
    if (bStarted) {
        // pCurrent still points to the possession just finished, as getMsByList has not run yet.
        // Its recorded time corrects the ticking clock: a start at 720 with 24 spent gives 696,
        // and the result stops at 0.
        const int spent = pCurrent != nullptr ? pCurrent->iTime : 0;
        iClock = std::max(iClockStart - spent, 0);
        iClockStart = iClock;
    } else {
        iClock = iClockStart = kQuarterSeconds;
        // The old timer goes first, so that a restart does not leave the clock with an earlier
        // tick under way.
        unschedule(&MapEditorOther::timeMeter);
        schedule(&MapEditorOther::timeMeter, kClockTick);
    }
    // Tested before bLive is set. chgMeter may call back into this method, but each call raises
    // iQuarter, so a report with four empty quarters ends after four rounds.
    if (bServerMode && iPossession >= quarterRecords()) {
        chgMeter();  // a quarter without records ends as it begins
        return;
    }
    getMsByList();
    if (pCurrent == nullptr) return;
    bLive = true;
    // Kinds above kKindQuick use no tactic file and leave the markers alone.
    if (pCurrent->iPlayType <= MSG_GAMEINFO_RESPONSE::kKindQuick) getEditorByTactics();
    if (!bInbound) giveHolderTheBall();
    switch (pCurrent->iPlayType) {
    case 0: playNormalTactics(); break;
    case 1: playQuickAttack(); break;
    case 2: playAttack2(); break;
    default: break;
    }
    refreshLabels();
}

// After a turnover the new holder has the ball in his hands; at a quarter's
// first possession the inbound pass brings one on.
void MapEditorOther::giveHolderTheBall() {
    possessionScripts().giveHolderTheBall(iBallHolder, iAttackSide);
}

void MapEditorOther::playNormalTactics() {
    if (!currentPossession().playable) return;
    if (possessionScripts().buildNormal(bInbound, iBallHolder, iAttackSide, kInbounder)) placeScripts(nullptr);
}

// The order is fixed: buildQuick fills scriptOf, placeScripts gives the players their scripts by
// it, and startQuick sets them going from the same table. A failed build stops before the table is
// read.
void MapEditorOther::playQuickAttack() {
    PossessionScripts scripts = possessionScripts();
    int scriptOf[kScripts];
    if (!scripts.buildQuick(iBallHolder, iAttackSide, scriptOf)) return;
    placeScripts(scriptOf);
    scripts.startQuick(scriptOf);
}

void MapEditorOther::playAttack2() {
    possessionScripts().playSingleShot(iBallHolder, iAttackSide);
}

// Made anew for each use. The marker lookup captures this scene, so the object must not outlive
// it.
PossessionScripts MapEditorOther::possessionScripts() {
    return PossessionScripts(*this, kTeam, [this](int index) { return recorder_.marker(index); });
}

void MapEditorOther::placeScripts(const int* scriptOf) {
    const engine::Size size = winSize();
    // The teams change ends at half time: quarters 0 and 1 use 1, later ones use -1.
    const float ends = iQuarter < 2 ? 1.0f : -1.0f;
    auto bringOn = [&](int j, const EditorSprite& script, PlayerSprite*& player) {
        // An existing player is kept only once play has started. Otherwise the child with his tag
        // is removed and made again, so a restart does not leave two figures under one tag.
        if (player != nullptr && bStarted) return true;
        const int tag = kTagFirstPlayer + j;
        removeChildByTag(tag, true);
        char picture[32];
        std::snprintf(picture, sizeof picture, "player_%d.pvr.ccz", j + 1);
        player = PlayerSprite::spriteWithFile(picture);
        if (player == nullptr) return false;
        // The second team (roles 1-5) faces the first team's end, as on the match court.
        player->bHost = j < kTeam;
        player->iNowDirection = j < kTeam ? int(ends) : -int(ends);
        player->setAnchorPoint(engine::Vec2(0.5f, 0));
        player->setScale(kPlayerScale);
        player->setFlipX(j >= kTeam);
        player->setPosition(script.arrScreenPoint[0]);
        player->setGame(this);
        // Players lower on the screen are drawn in front: at height 640, a player at y 200 gets
        // order 440 and one at y 300 gets 340.
        addChild(player, int(size.height - script.arrScreenPoint[0].y), tag);
        return true;
    };
    // The attack direction combines side and half: side 0 gives 1 before half time and -1 after
    // it, side 1 the reverse.
    possessionScripts().placeScripts(scriptOf, kScripts, iAttackSide, float(1 - 2 * iAttackSide) * ends, bringOn);
}

// The remaining records are counted before iQuarter moves on, since they belong to the quarter
// being left. bLive has to be cleared before the last line, or playByTactics would return at once.
// After the fourth quarter nothing is restarted.
void MapEditorOther::chgMeter() {
    if (iQuarter >= kQuarters) return;
    if (bServerMode) skipRestOfQuarter();
    unschedule(&MapEditorOther::timeMeter);
    bLive = false;  // the possession under way goes with the quarter
    ++iQuarter;
    iClock = iClockStart = kQuarterSeconds;
    resetQuarter();
    refreshLabels();
    if (iQuarter < kQuarters && bRunning) playByTactics();
}

void MapEditorOther::timeMeter(float /*dt*/) {
    if (iClock > 0) --iClock;
    refreshLabels();
}

void MapEditorOther::refreshLabels() {
    char text[48];
    // After the last quarter iQuarter is 4, and the minimum keeps the label at 4 instead of 5.
    std::snprintf(text, sizeof text, "当前第%d小节", std::min(iQuarter + 1, kQuarters));
    setText(this, kTagQuarter, text);
    std::snprintf(text, sizeof text, "%d:%d", iFirstScore, iSecondScore);
    setText(this, kTagScore, text);
    // A clock of 696 reads 11:36.
    std::snprintf(text, sizeof text, "%02d:%02d", iClock / 60, iClock % 60);
    setText(this, kTagClock, text);
}

bool MapEditorOther::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    recorder_.touchAt(touch->getLocation());
    return false;
}

void MapEditorOther::draw() {
    recorder_.refresh();
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kReportId});
    auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(reply.get());
    if (report == nullptr) return;
    // Ownership passes to the typed pointer only after the cast has succeeded; a reply of another
    // type is still freed by the first one.
    reply.release();
    setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>(report));
    iQuarter = 0;
    iPossession = 0;
    // Clearing this makes playByTactics set the clock to a full quarter and makes placeScripts
    // build the players again. bLive is cleared too, because a possession cut short by the report
    // would otherwise block the start.
    bStarted = false;
    bInbound = true;
    bLive = false;
    bRunning = true;
    stopCourt(kScripts);
    playByTactics();
}
