/*
 * Runs a ladder screen: a pager with match history and rival cards, a challenge button, box claims
 * and replays. Requests leave through ModeRequests; update polls for replies and onReply hands
 * each to its handler by id. Cards reach ladder entries through tileEntries, so initPvpTeam
 * rebuilds cards and indices together. The cooldown and the claim count live in the app's shared
 * role record, which updateCd and the reply handlers change. `reaction` decides what closing an
 * error dialog does, so it is set before the dialog goes up.
 */
#include "modes/PvpGameScene.h"

#include <algorithm>
#include <cstdio>

#include "app/GameApp.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "modes/ModeClubProfile.h"
#include "modes/ModeLayout.h"
#include "modes/ModeMatchStart.h"
#include "modes/ModeRequests.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/ColorLayer.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/RefusalTexts.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using textformat::formatted;

namespace {

constexpr float kPagerHeight = 470;
constexpr float kTileSpacing = 235;
constexpr float kTileY = 240;
constexpr float kTapTravel = 20;
constexpr int kZDialog = 5;
constexpr int kZNoCooldownDialog = 5;
constexpr int kZProfile = 6;
constexpr int kDialogTag = PollingUi::kTagNetworkDialog;
constexpr float kCountdownStep = 1.0f;
constexpr const char* kPlainFont = ModeLayout::kPlainFont;

const Rgb kOwnNameColour(255, 168, 0);
const Rgb kOtherNameColour(196, 226, 249);

// Result bytes mean different things per request: 1 is "used up" for a claim but "cooling" for a
// challenge.
constexpr int kClaimsUsedUp = 1;
constexpr int kChallengeCooling = 1;
constexpr int kRanksChanged = 2;
constexpr const char* kCoolingText = "您当前处于挑战冷却中中无法进行挑战";
constexpr const char* kNoLadderText = "数据验证错误，玩家尚未达到20级";
constexpr const char* kGuideText =
    "欢迎来到排位赛\n\n挑战成功后可以抢夺对方的箱子.\n箱子冷却结束后可以领取到背包.\n排位越高，获得优质箱子的概率越高.";

// The cooldown table: (first count of the band, seconds).
struct CooldownBand {
    int fromCount;
    int seconds;
};
// Must stay in ascending order, because cooldownAfter keeps the last band reached. Seven
// challenges give 120 seconds, nine give 180, thirteen or more give 600.
const CooldownBand kCooldowns[] = {{1, 0}, {6, 120}, {9, 180}, {11, 300}, {13, 600}};

// A missing picture gives an empty node of the stated size, so whatever is placed from the card's
// size still lands where it should.
engine::Node* framed(const std::string& file, float width, float height) {
    if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    engine::Node* stand = engine::Node::create();
    stand->setContentSize(engine::Size(width, height));
    return stand;
}

}  // namespace

int PvpGameScene::cooldownAfter(int challengesToday) {
    // Counts below the first band keep this 0.
    int seconds = 0;
    for (const CooldownBand& band : kCooldowns) {
        if (challengesToday >= band.fromCount) seconds = band.seconds;
    }
    return seconds;
}

std::string PvpGameScene::getTimeBySec(int seconds) {
    // A negative time shows as zero. 3725 gives "01:02:05"; hours do not wrap at a day, so 90000
    // gives "25:00:00".
    const int s = std::max(0, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

engine::Scene* PvpGameScene::scene() { return ModeLayout::sceneWith<PvpGameScene>(); }

PvpGameScene* PvpGameScene::create() { return engine::createAutoreleased<PvpGameScene>(); }

PvpGameScene::~PvpGameScene() = default;

bool PvpGameScene::init() {
    if (!engine::Layer::init()) return false;
    ModeLayout::takeTouches(this, kPriorityBlocker + 1);
    buildScreen();
    return true;
}

// Null until the pager exists, so callers test it.
engine::Node* PvpGameScene::container() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

engine::Node* PvpGameScene::tile(int number) const {
    engine::Node* content = container();
    return content ? content->getChildByTag(kTagFirstTile + number) : nullptr;
}

void PvpGameScene::buildScreen() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const float band = H - 32;
    // Loaded up front because initPvpTeam takes the box pictures by frame name, not by file.
    engine::FrameCache::getInstance()->loadSheet("pvpbox.plist");
    ModeLayout::addBackdrop(this);
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();

    engine::TextLabel* claims = ModeLayout::label(this, "可领箱子:", 30, Vec2(20, band), Rgb(255, 255, 255), Vec2(0, 0.5f));
    // The number starts 5 behind the caption: a caption 130 wide puts it at x 155.
    const float claimsX = 20 + (claims ? claims->getContentSize().width : 0) + 5;
    claimsLabel = ModeLayout::label(this, "", 30, Vec2(claimsX, band), Rgb(255, 255, 0), Vec2(0, 0.5f));
    if (claimsLabel) claimsLabel->setTag(kTagClaimsLeft);
    cooldownLabel = ModeLayout::label(this, getTimeBySec(role ? role->iRoleValue8 : 0), 30, Vec2(W - 20, band),
                                      Rgb(255, 255, 0), Vec2(1, 0.5f));
    if (cooldownLabel) cooldownLabel->setTag(kTagCooldown);
    // Measured from the label's first text and not again when setCooldownLabel changes it, so the
    // caption stays put during the countdown.
    const float cooldownX = W - 20 - (cooldownLabel ? cooldownLabel->getContentSize().width : 0) - 5;
    ModeLayout::label(this, "冷却时间:", 30, Vec2(cooldownX, band), Rgb(255, 255, 255), Vec2(1, 0.5f));
    if (engine::TextLabel* title = ModeLayout::label(this, "排位赛", 40, Vec2(W / 2, band + 5), Rgb(255, 255, 255),
                                                     Vec2(0.5f, 0.5f), GameUtil::getTTF(), 1)) {
        GameUtil::createStroke(title, Rgb(0, 0, 0), false, 2);
    }
    // Fills the label created empty above.
    setClaimsLeft();

    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    addChild(buttons, 2, kTagMenu);
    ModeLayout::addBottomButtons(this, buttons, this, MENU_HANDLER(PvpGameScene::doMenu), kTagBack, kTagChallenge, "挑战",
                                 kTagChallengeBackdrop, 1);

    engine::ScrollView* view = ModeLayout::addPager(this, this, kPages, kPagerHeight, 230, kTagPager);
    iCurPage = kPageLadder;
    // Content moves left to show later pages, hence the negative offset of page number times page
    // width.
    view->setContentOffset(Vec2(-W * float(kPageLadder), 0));
    ModeLayout::addPageDots(this, kPages, iCurPage);
    // The step has to stay one second: updateCd takes one off every running box time per call.
    schedule(&PvpGameScene::updateCd, kCountdownStep);
}

void PvpGameScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    // The first fetch does not wait for the timer. Calls that come too early or at a bad moment
    // are dropped inside getPvpInfo, so calling it freely does no harm.
    getPvpInfo();
    schedule(&PvpGameScene::getPvpInfo, float(kRefreshSeconds));
}

void PvpGameScene::onExit() {
    unscheduleUpdate();
    unschedule(&PvpGameScene::getPvpInfo);
    GameApp::getInstance()->mailCheckTime = 0;
    engine::Layer::onExit();
}

// ---- Requests ----

void PvpGameScene::send(std::unique_ptr<CCMutableData> request) {
    ModeRequests::send(this, std::move(request), ModeRequests::kZWait);
}

void PvpGameScene::getPvpInfo(float) {
    const int now = GameUtil::getTimes();
    // The offset is negative, so its negation reaching one page width means the history page is
    // fully out of view. At width 1136 an offset of -1136 passes, while -600 in mid-drag does not.
    const bool ladderShown = iCurPage != kPageHistory && pScrollView &&
                             -pScrollView->getContentOffset().x >= static_cast<float>(iPageWidth);
    // A dropped call is not queued; the timer brings the next try. iLastFetch is written when a
    // ladder arrives, not here, so an unanswered request does not delay the next one. Callers set
    // it to 0 to get past the interval, but the other conditions still hold.
    if (now - iLastFetch < kRefreshSeconds || getChildByTag(LoadingLayer::kTag) || bStartGame ||
        getChildByTag(kDialogTag) || !ladderShown || SocketClient::sockClient()) {
        return;
    }
    // Put on before send, which then finds a layer under this tag and does not add its usual one.
    auto* wait = engine::createInitialised<LoadingLayer>([](LoadingLayer* layer) { return layer->initPvpLoading(); });
    if (wait) addChild(wait, ModeRequests::kZWait, LoadingLayer::kTag);
    send(ModeRequests::start(kRequestLadder));
}

void PvpGameScene::getGameList() {
    // Card 0 is the player's own, so a valid target runs from 1 to the last card.
    if (!ladder || iSelected < 1 || static_cast<size_t>(iSelected) >= tileEntries.size()) return;
    // Up while the answer is outstanding; onChallenge lowers it whatever the answer is.
    bChallengePending = true;
    auto request = ModeRequests::start(kRequestChallenge);
    // The rival is named to the server by rank, so a ladder that has moved meanwhile can be
    // refused with kRanksChanged.
    request->addBytes(ladder->arrItem[tileEntries[static_cast<size_t>(iSelected)]].iRank, 4);
    send(std::move(request));
}

void PvpGameScene::getReward() {
    if (!ladder || tileEntries.empty() || ModeRequests::busy(this)) return;
    // The first used entry is the player's own; its rank and then its box id go out, four bytes
    // each.
    const MSG_PVP_ITEM& own = ladder->arrItem[tileEntries[0]];
    auto request = ModeRequests::start(kRequestClaim);
    request->addBytes(own.iRank, 4);
    request->addBytes(own.iBoxId, 4);
    send(std::move(request));
}

// No busy test here: chgScrollPoint looks for the wait layer before calling, and onLadder calls
// once its own answer is in.
void PvpGameScene::getHistory() { send(ModeRequests::start(kRequestHistory)); }

void PvpGameScene::getVideo(uint32_t recordId) {
    auto request = ModeRequests::start(kRequestReplay);
    request->addBytes(recordId, 4);
    send(std::move(request));
}

// ---- The ladder and the history ----

void PvpGameScene::initPvpTeam() {
    engine::Node* content = container();
    if (!content || !ladder) return;
    // Collected first, because removing children while walking the same list would upset the loop.
    // The history layer shares this container and has to survive a ladder refresh.
    std::vector<engine::Node*> old;
    for (engine::Node* child : content->getChildren()) {
        if (child->getTag() != kTagHistoryLayer) old.push_back(child);
    }
    for (engine::Node* child : old) content->removeChild(child, true);
    tileEntries.clear();
    for (size_t i = 0; i < ladder->arrItem.size(); ++i) {
        // Rank 0 marks an unused slot. Ranks 5, 0, 7 give indices {0, 2}, so card 1 shows entry 2;
        // always go from card to entry through this table.
        if (ladder->arrItem[i].iRank != 0) tileEntries.push_back(i);
    }
    // A selection the new list no longer reaches comes back to the first rival.
    if (iSelected < 1 || static_cast<size_t>(iSelected) >= tileEntries.size()) iSelected = 1;

    const float W = static_cast<float>(iPageWidth);
    const GameApp* app = GameApp::getInstance();
    const std::string ownName = app->roleInfo ? app->roleInfo->sName : std::string();
    for (size_t j = 0; j < tileEntries.size(); ++j) {
        const MSG_PVP_ITEM& entry = ladder->arrItem[tileEntries[j]];
        const int number = static_cast<int>(j);
        engine::Node* card = framed(j == 0 ? "pvp_smbg_2.png" : "pvp_smbg_1.png", 220, 330);
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The leading W skips the history page, and -1.5 centres a row of four around the page's
        // middle. At width 1136, card 0 stands at x 1351.5 and card 1 at 1586.5.
        card->setPosition(W + float(number / kTilesPerPage) * W + (float(number % kTilesPerPage) - 1.5f) * kTileSpacing + W / 2,
                          kTileY);
        content->addChild(card, 0, kTagFirstTile + number);
        const engine::Size box = card->getContentSize();
        // The gap in this text leaves room for the rank, which the next label draws over the same
        // point one z higher.
        ModeLayout::label(card, "第             名", 22, Vec2(box.width / 2, box.height - 30));
        ModeLayout::label(card, std::to_string(entry.iRank), 22, Vec2(box.width / 2, box.height - 30), Rgb(255, 255, 0),
                          Vec2(0.5f, 0.5f), nullptr, 1);
        if (entry.bDouble == 1) ModeLayout::picture(card, "pvpdouble.png", Vec2(box.width, box.height), Vec2(1, 1));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        card->addChild(menu, 2);
        std::string logoFile = formatted("team_logo%d.png", entry.iLogo);
        // This sprite is made only to learn whether the file loads; if it does not, a stock logo
        // stands in.
        if (!engine::Sprite::create(logoFile)) logoFile = "team_logo24.png";
        // Copied by value because the callback outlives `entry`, which dies when the next ladder
        // replaces this one.
        const uint32_t clubId = entry.iClubId;
        if (MyMenuItem* logo = MyMenuItem::createWithFileName(logoFile)) {
            // The club opened is the one kept here, not one read back from the tag.
            logo->setCallback([this, clubId](engine::RefCounted*) { ModeClubProfile::open(this, clubId, kZProfile); });
            logo->setScale(0.2f);
            logo->setPosition(box.width / 2, box.height / 2 + 40);
            // Added in 64 bits because a club id may fill 32 unsigned bits. A sum too large for an
            // int tag becomes -1, and the callback still has the full id.
            const long long tag = kTagLogoBase + static_cast<long long>(clubId);
            menu->addChild(logo, 0, tag <= 0x7fffffff ? static_cast<int>(tag) : -1);
        }
        ModeLayout::label(card, entry.sName, 20, Vec2(box.width / 2, box.height / 2 - 20),
                          entry.sName == ownName ? kOwnNameColour : Rgb(255, 255, 255), Vec2(0.5f, 0.5f), kPlainFont);
        ModeLayout::label(card, formatted("实力:%d", static_cast<int>(entry.iPower)), 20, Vec2(box.width / 2, box.height / 2 - 50));
        // Box id 0 means there is no box to draw.
        if (entry.iBoxId != 0) {
            if (engine::Sprite* boxPicture = engine::Sprite::createWithFrameName(formatted("pvpbox_%d.png", static_cast<int>(entry.iBoxId)))) {
                boxPicture->setPosition(box.width / 2, 75);
                card->addChild(boxPicture);
            }
        }
        // Has to follow the adding of the menu, since on card 0 it searches the card's children
        // for one to hold the claim button.
        showBoxState(card, number, entry);
        // The rebuild removed the old marker with its card, so the selected card gets a new one.
        if (number == iSelected) {
            if (engine::Sprite* marker = ModeLayout::picture(card, "pvp_smbg_chose.png", Vec2(box.width / 2, box.height / 2),
                                                             Vec2(0.5f, 0.5f), 3)) {
                marker->setTag(kTagMarker);
            }
        }
    }
}

// Refreshes the foot of a card: the time left while the box is locked, then a claim button on the
// player's own card or a ready text on a rival's. updateCd calls it every second for running
// boxes, so the old countdown is removed first, while button and text are added only if not yet
// there.
void PvpGameScene::showBoxState(engine::Node* card, int number, const MSG_PVP_ITEM& entry) {
    const engine::Size box = card->getContentSize();
    const Vec2 at(box.width / 2, 30);
    card->removeChildByTag(kTagCountdown);
    if (entry.iBoxTime > 0) {
        if (engine::TextLabel* countdown = ModeLayout::label(card, getTimeBySec(entry.iBoxTime), 20, at)) {
            countdown->setTag(kTagCountdown);
        }
        return;
    }
    if (number == 0) {
        engine::Node* menu = nullptr;
        // The menu was added without a tag, so it is found by its type.
        for (engine::Node* child : card->getChildren()) {
            if (dynamic_cast<engine::Menu*>(child)) menu = child;
        }
        if (menu && !menu->getChildByTag(kTagClaim)) {
            if (MyMenuItem* claim = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(PvpGameScene::doMenu))) {
                claim->addString("点击领取", 24);
                claim->setPosition(at);
                menu->addChild(claim, 0, kTagClaim);
            }
        }
    } else if (!card->getChildByTag(kTagClaimable)) {
        if (engine::TextLabel* ready = ModeLayout::label(card, "可领取", 20, at, Rgb(162, 255, 0))) ready->setTag(kTagClaimable);
    }
}

void PvpGameScene::initHisInfo() {
    engine::Node* content = container();
    if (!content) return;
    // The layer is rebuilt whole, so calling this again leaves no rows of an older list.
    content->removeChildByTag(kTagHistoryLayer);
    engine::Node* layer = engine::Node::create();
    content->addChild(layer, 0, kTagHistoryLayer);
    const float W = static_cast<float>(iPageWidth);
    const GameApp* app = GameApp::getInstance();
    const std::string ownName = app->roleInfo ? app->roleInfo->sName : std::string();
    const uint32_t today = static_cast<uint32_t>(GameUtil::getTimes());
    const std::tm now = engine::Clock::localTime(today);
    for (int i = 0; i < kHistoryRows; ++i) {
        const Rgb colour = i % 2 == 1 ? Rgb(23, 47, 79) : Rgb(11, 28, 49);
        engine::ColorLayer* row = engine::ColorLayer::create(engine::Rgba(colour.r, colour.g, colour.b, 255), 956, 55);
        // Row 0 is the highest at y 372.5 and row 1 follows at 317.5; each step equals the row
        // height, so the strips touch.
        row->setPosition(W / 2 - 477.5f, 207.5f - (float(i) - 3.5f) * 55 - 27.5f);
        layer->addChild(row);
        // The strip is already added, so rows without an entry, or all of them before a list
        // arrives, stay as plain bands.
        if (!history || static_cast<size_t>(i) >= history->arrItem.size()) continue;
        const MSG_PVP_HISTORY_ITEM& entry = history->arrItem[static_cast<size_t>(i)];
        const float y = 25;
        auto nameColour = [&ownName](const std::string& name) { return name == ownName ? kOwnNameColour : kOtherNameColour; };
        // The first name ends at x 242 and grows left, the second starts at 390 and grows right,
        // so long names never push into the score between them.
        engine::TextLabel* first =
            ModeLayout::label(row, entry.sName1, 24, Vec2(242, y), nameColour(entry.sName1), Vec2(1, 0.5f), kPlainFont);
        ModeLayout::label(row, std::to_string(entry.iScore1), 24, Vec2(310, y), Rgb(255, 255, 255), Vec2(1, 0.5f), kPlainFont);
        ModeLayout::label(row, ":", 24, Vec2(320, y), Rgb(255, 255, 255), Vec2(0.5f, 0.5f), kPlainFont);
        ModeLayout::label(row, std::to_string(entry.iScore2), 24, Vec2(335, y), Rgb(255, 255, 255), Vec2(0, 0.5f), kPlainFont);
        engine::TextLabel* second =
            ModeLayout::label(row, entry.sName2, 24, Vec2(390, y), nameColour(entry.sName2), Vec2(0, 0.5f), kPlainFont);
        if (entry.iMoved != 0) {
            // The arrows follow the names' outer ends. A first name 100 wide ends at x 142, with
            // its arrow at 102 and the number at 122; a second one as wide puts them at 510 and
            // 530.
            const float firstLeft = 242 - (first ? first->getContentSize().width : 0);
            ModeLayout::picture(row, "pvp_dir_green.png", Vec2(firstLeft - 40, y));
            ModeLayout::label(row, std::to_string(entry.iMoved), 20, Vec2(firstLeft - 20, y), Rgb(162, 255, 0));
            const float secondRight = 390 + (second ? second->getContentSize().width : 0);
            ModeLayout::picture(row, "pvp_dir_red.png", Vec2(secondRight + 20, y));
            ModeLayout::label(row, std::to_string(entry.iMoved), 20, Vec2(secondRight + 40, y), Rgb(255, 0, 0));
        }
        const std::tm when = engine::Clock::localTime(entry.iTime);
        char date[32];
        // The year is compared too, since the day of the year alone would also match the same day
        // of another year. Matches of today show the time, others the date.
        if (when.tm_year == now.tm_year && when.tm_yday == now.tm_yday) {
            std::snprintf(date, sizeof date, "%02d:%02d", when.tm_hour, when.tm_min);
        } else {
            // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
            std::snprintf(date, sizeof date, "%d-%d-%d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
        }
        ModeLayout::label(row, date, 24, Vec2(650, y), Rgb(67, 94, 124));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        row->addChild(menu, 1);
        if (engine::TextLabel* caption = engine::TextLabel::create("查看战报", kPlainFont, 24)) {
            caption->setColor(Rgb(171, 231, 10));
            if (engine::MenuItem* replay = engine::MenuItem::create(this, MENU_HANDLER(PvpGameScene::doMenu))) {
                // The item has no picture to give it a size, so the caption's size becomes the
                // area that can be pressed.
                replay->setContentSize(caption->getContentSize());
                replay->setAnchorPoint(Vec2(0.5f, 0.5f));
                replay->setPosition(875, y);
                caption->setPosition(caption->getContentSize().width / 2, caption->getContentSize().height / 2);
                replay->addChild(caption);
                // The tag carries the row: doMenu subtracts kTagFirstReplay to get back to the
                // history entry.
                menu->addChild(replay, 0, kTagFirstReplay + i);
            }
        }
    }
}

// ---- Countdowns ----

void PvpGameScene::setClaimsLeft() {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    // Without a role record this reads "0/10".
    if (claimsLabel) claimsLabel->setString(formatted("%d/10", role ? role->iRoleValue9 : 0));
}

void PvpGameScene::setCooldownLabel() {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (cooldownLabel) cooldownLabel->setString(getTimeBySec(role ? role->iRoleValue8 : 0));
}

void PvpGameScene::updateCd(float) {
    if (ladder) {
        for (size_t j = 0; j < tileEntries.size(); ++j) {
            MSG_PVP_ITEM& entry = ladder->arrItem[tileEntries[j]];
            // Stops the count at zero. The step from 1 to 0 still reaches showBoxState, which is
            // what swaps the countdown for the button or the ready text.
            if (entry.iBoxTime == 0) continue;
            --entry.iBoxTime;
            if (engine::Node* card = tile(static_cast<int>(j))) showBoxState(card, static_cast<int>(j), entry);
        }
    }
    GameApp* app = GameApp::getInstance();
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role || role->iRoleValue8 == 0) return;
    const int now = GameUtil::getTimes();
    // Counted from the later of the last countdown step and the role record
    // that brought the cooldown: a stamp never set must not wipe it.
    const int from = std::max(app->ladderCdTime, app->roleInfoTime);
    // With no stamp at all nothing is taken off this time, and the stamp written below starts the
    // count. A clock set back gives 0 instead of adding time.
    const int elapsed = from > 0 ? std::max(0, now - from) : 0;
    // Compared before subtracting because the field has 16 unsigned bits: 100 left with 130
    // elapsed would otherwise wrap to 65506.
    role->iRoleValue8 = static_cast<uint16_t>(elapsed >= role->iRoleValue8 ? 0 : role->iRoleValue8 - elapsed);
    // Moving the stamp forward charges each second once; otherwise the whole span would be taken
    // off again at the next call.
    app->ladderCdTime = now;
    setCooldownLabel();
}

// ---- Touches and buttons ----

bool PvpGameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void PvpGameScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    const Vec2 end = touch->getLocation();
    // Only sideways travel is measured: 19 still counts as a tap, 20 is a drag.
    if (std::abs(end.x - ptTouchBegan.x) < kTapTravel) checkTouchSprite(end);
}

void PvpGameScene::doTouchSprite(engine::Node* touched) {
    if (!touched) return;
    const int number = touched->getTag() - kTagFirstTile;
    // Number 0 is the player's own card and cannot be picked. Picking the selected card again
    // returns early, which avoids a second marker on it.
    if (number <= 0 || number == iSelected) return;
    // Done while iSelected still holds the old number, since that is how the previous card is
    // found.
    if (engine::Node* before = tile(iSelected)) before->removeChildByTag(kTagMarker);
    const engine::Size box = touched->getContentSize();
    if (engine::Sprite* marker = ModeLayout::picture(touched, "pvp_smbg_chose.png", Vec2(box.width / 2, box.height / 2),
                                                     Vec2(0.5f, 0.5f), 3)) {
        marker->setTag(kTagMarker);
    }
    iSelected = number;
}

void PvpGameScene::chgScrollPoint() {
    MyScrollTool::chgScrollPoint();
    const bool onLadder = iCurPage != kPageHistory;
    engine::Node* buttons = getChildByTag(kTagMenu);
    if (engine::Node* go = buttons ? buttons->getChildByTag(kTagChallenge) : nullptr) go->setVisible(onLadder);
    if (engine::Node* backdrop = getChildByTag(kTagChallengeBackdrop)) backdrop->setVisible(onLadder);
    if (!onLadder) {
        if (getChildByTag(LoadingLayer::kTag)) {
            // Another request is still out, so the history has to wait; onLadder sends for it once
            // the ladder has arrived.
            bHistoryPending = true;
        } else {
            getHistory();
        }
    } else if (iPrevPage == kPageHistory) {
        // Coming back from the history skips the refresh interval. Moving between ladder pages
        // does not fetch.
        iLastFetch = 0;
        getPvpInfo();
    }
    // Written last, because the test above needs the page that was left.
    iPrevPage = iCurPage;
}

void PvpGameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (tag == kTagBack) {
        goHome();
    } else if (tag == kTagChallenge) {
        if (!ladder) {
            // With no ladder yet, the challenge button works as a retry of the fetch.
            iLastFetch = 0;
            getPvpInfo();
        } else if (role && role->iRoleValue8 != 0) {
            // No delegate is passed, so closing this message sets off neither a fetch nor the way
            // home.
            ModeRequests::message(this, kCoolingText, kZNoCooldownDialog, nullptr, kDialogTag);
        } else if (tileEntries.size() > 1) {
            // Needs a second card, because the first is the player's own.
            getGameList();
        }
    } else if (tag == kTagClaim) {
        getReward();
    } else if (tag >= kTagFirstReplay && tag < kTagFirstReplay + kHistoryRows) {
        const size_t index = static_cast<size_t>(tag - kTagFirstReplay);
        // The index is checked against the list now held, and a press while a request is out is
        // ignored.
        if (history && index < history->arrItem.size() && !ModeRequests::busy(this)) getVideo(history->arrItem[index].iRecordId);
    }
}

void PvpGameScene::goHome() {
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kHomeHub));
}

void PvpGameScene::closeDialog(int, int) { applyErrorReaction(); }

void PvpGameScene::applyErrorReaction() {
    // This reaction leaves the screen, so the dialog needs no removal; the scene change takes it
    // along.
    if (reaction == ErrorReaction::DropRoleRecord) {
        GameApp::getInstance()->cleanRoleInfo();
        goHome();
        return;
    }
    // Must precede the fetch, because getPvpInfo refuses to run while a child with this tag is up.
    removeChildByTag(kDialogTag);
    iLastFetch = 0;
    getPvpInfo();
}

void PvpGameScene::guideCheck() {
    const GameApp* app = GameApp::getInstance();
    const int level = app->roleInfo ? app->roleInfo->iLevel : 0;
    if (app->guideStep == kGuideStep && level >= kGuideLevel) HomePageScene::setHelp(this);
}

// ---- Replies ----

void PvpGameScene::update(float) {
    // These are awaited at all times; the two requests that can bring a match report join them
    // only while no intro is up.
    std::vector<int> awaited = {kRequestLadder, kRequestClaim, kRequestHistory, kRequestGuide};
    // Once the intro is up the next report is the match scene's.
    if (!bStartGame) {
        awaited.push_back(kRequestChallenge);
        awaited.push_back(kRequestReplay);
    }
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaited, pollingUi);
    if (reply) onReply(std::move(reply));
}

void PvpGameScene::onReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kRequestLadder: onLadder(std::move(reply)); return;
    case kRequestChallenge: onChallenge(std::move(reply)); return;
    case kRequestClaim: onClaim(std::move(reply)); return;
    case kRequestReplay: onReplay(std::move(reply)); return;
    case kRequestHistory:
        if (auto* list = dynamic_cast<MSG_PVP_HISTORY_LIST*>(reply.get())) {
            // Ownership is given up only after the cast succeeded; a record of another type is
            // freed with `reply`.
            reply.release();
            history.reset(list);
            initHisInfo();
            guideCheck();
        }
        return;
    case kRequestGuide:
        // The answer's first payload byte is the guide step to go on from, or 0 when there is no
        // payload.
        GameApp::getInstance()->guideStep = ModeRequests::firstPayloadByte(*reply);
        reply.reset();
        if (CCMessageDialog* lesson = CCMessageDialog::creatWithModel(kGuideText, 0)) addChild(lesson, kZDialog);
        return;
    default: return;
    }
}

void PvpGameScene::onLadder(std::unique_ptr<MSG_HEAD> reply) {
    auto* list = dynamic_cast<MSG_PVP_LIST*>(reply.get());
    if (!list) return;
    reply.release();
    ladder.reset(list);
    // The refresh interval counts from the arrival of a ladder, not from the sending of the
    // request.
    iLastFetch = GameUtil::getTimes();
    if (ladder->arrItem.empty()) {
        // An empty list means the player has no ladder yet: closing the message drops the role
        // record and goes home.
        reaction = ErrorReaction::DropRoleRecord;
        ModeRequests::message(this, kNoLadderText, kZDialog, &errorListener, kDialogTag);
    } else {
        initPvpTeam();
    }
    // Sends the history request that chgScrollPoint put off. The guide check is then left to the
    // history reply, so it does not run while that request is out.
    if (bHistoryPending) {
        bHistoryPending = false;
        getHistory();
    } else {
        guideCheck();
    }
}

void PvpGameScene::onChallenge(std::unique_ptr<MSG_HEAD> reply) {
    bChallengePending = false;
    // 0 or more is a refusal code; -1 means a longer reply, which should be the match report.
    const int code = ModeRequests::shortResult(*reply);
    if (code >= 0) {
        if (code == kChallengeCooling) {
            reaction = ErrorReaction::DropRoleRecord;
            ModeRequests::message(this, "挑战失败:玩家处于挑战冷却中", kZDialog, &errorListener);
        } else if (code == kRanksChanged) {
            // Closing it fetches the ladder again.
            ModeRequests::message(this, "您当前的排名已改变,无法挑战该球队", kZDialog, &errorListener, kDialogTag);
            iLastFetch = 0;
            // Held back while the dialog above is up; it can go through at once only if that
            // dialog could not be built.
            getPvpInfo();
        }
        return;
    }
    GameApp* app = GameApp::getInstance();
    // The count and the cooldown change only after the intro is on the screen, so a reply that is
    // no report costs the player nothing.
    if (!ModeMatchStart::handOver(this, reply, ModeMatchStart::kLadder, bStartGame)) return;
    // Stamped together with the new cooldown, since an older stamp would make updateCd take past
    // seconds off it at once.
    app->ladderCdTime = GameUtil::getTimes();
    if (MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get()) {
        role->iRoleValue7 = static_cast<uint16_t>(role->iRoleValue7 + 1);
        // Uses the count just raised: the sixth challenge of the day sets 120 seconds, the fifth
        // none.
        role->iRoleValue8 = static_cast<uint16_t>(cooldownAfter(role->iRoleValue7));
    }
    setCooldownLabel();
}

void PvpGameScene::onClaim(std::unique_ptr<MSG_HEAD> reply) {
    // A longer reply has no result byte (-1) and is handled as result 0, a successful claim.
    const int code = ModeRequests::shortResult(*reply) < 0 ? 0 : ModeRequests::shortResult(*reply);
    GameApp* app = GameApp::getInstance();
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (code == 0) {
        // The test keeps the unsigned count from wrapping below zero.
        if (role && role->iRoleValue9 > 0) --role->iRoleValue9;
        app->cleanPropsList();
    } else if (code == kClaimsUsedUp && role) {
        // The server says none are left, so the local count is brought into line whatever it held.
        role->iRoleValue9 = 0;
    }
    setClaimsLeft();
    ModeRequests::message(this, refusals::kLadderClaim.textFor(code), kZDialog, &errorListener, kDialogTag);
}

void PvpGameScene::onReplay(std::unique_ptr<MSG_HEAD> reply) {
    const int code = ModeRequests::shortResult(*reply);
    if (code >= 0) {
        // A short answer carries no report: nothing for the intro.
        ModeRequests::message(this, refusals::unexplained(code), kZDialog, nullptr);
        return;
    }
    // Uses the same hand-over as a fresh challenge, but leaves the day's count and the cooldown
    // alone.
    ModeMatchStart::handOver(this, reply, ModeMatchStart::kLadder, bStartGame);
}
