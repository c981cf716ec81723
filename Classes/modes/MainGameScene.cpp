/*
 * Runs the challenge map: a sideways strip of club cards and reward chests for one difficulty
 * tier, with buttons to play, auto-play, claim and buy. Entering asks for the club list and then
 * the activity record unless GameApp already caches them, and sortList builds the strip once both
 * are there. Requests go out through newRequest and send; update polls each frame and hands a
 * reply to its handler, which changes the cached records. iCurPage and iTeamIndex name the centred
 * item and must change together. A refusal stores a reaction that applyErrorReaction later carries
 * out.
 */
#include "modes/MainGameScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/CCLevelupLayer.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/AddAutoMatchLayer.h"
#include "modes/AllPlayerDialog.h"
#include "modes/AllPlayerEndDialog.h"
#include "modes/ModeMatchStart.h"
#include "modes/PrizeSprite.h"
#include "modes/TeamSprite.h"
#include "net/CCMutableData.h"
#include "net/CCQueue.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/RefusalTexts.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

namespace {

constexpr int kZWaitList = 3;     // the list and match requests
constexpr int kZWaitHigh = 10;    // the refill and the purchase
constexpr int kZToast = 10;
constexpr int kZReplyDialog = 5;
constexpr int kChestTable = 15;
constexpr float kStripHeight = 410;
constexpr float kItemY = 200;
constexpr float kArrowStep = 0.2f;
constexpr float kArrowHideDelay = 3;
constexpr float kSwipeFar = 300;
constexpr float kTapTravel = 20;
constexpr int kFreePlayStep = 7;
constexpr int kMaxAutoBought = 110;

// The map's own card-library toast after a club match ends with "!".
constexpr const char* kMatchLibraryFullToast = "卡库超过上限，请及时清理!";
constexpr int kLibraryFull = 3;
constexpr int kAutoMatchesUsedUp = 5;

// The result byte of a short reply; -1 for a full record.
int shortResult(const MSG_HEAD& reply) {
    if (const auto* v = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(&reply)) return v->getValidate();
    return -1;
}

// Takes the cost off the cached role so the display follows without a new fetch. The sum is done
// in 64 bits and floored at zero: 12 energy less a cost of 15 leaves 0, not -3. A missing role or
// a cost of zero or less changes nothing.
void deductEnergy(MSG_ROLEINFO_RESPONSE* role, long long amount) {
    if (!role || amount <= 0) return;
    role->iEnergy = static_cast<int32_t>(std::max<long long>(0, role->iEnergy - amount));
}

}  // namespace

// Returns an empty scene if the layer can't be created, and null only when the scene itself fails.
engine::Scene* MainGameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MainGameScene* layer = create()) scene->addChild(layer, 0, kTagFirstTeam);
    return scene;
}

MainGameScene* MainGameScene::create() {
    return engine::createAutoreleased<MainGameScene>();
}

MainGameScene::~MainGameScene() = default;

// Sorts a refusal code by which cached record it puts in doubt. Code 1 drops the club and activity
// records, 2 and above drop the role, and zero or less drops nothing. The -1 that shortResult
// gives for a full record therefore leaves the user on the map after the warning.
MainGameScene::ErrorReaction MainGameScene::reactionForCode(int code) {
    if (code <= 0) return ErrorReaction::None;
    return code == 1 ? ErrorReaction::DropClubRecords : ErrorReaction::DropRoleRecord;
}

// Returns the chest's place in kChestPages, which is also its index in chests and segmentStars, or
// -1 for a club page.
int MainGameScene::chestOnPage(int page) {
    for (int k = 0; k < 3; ++k) {
        if (kChestPages[k] == page) return k;
    }
    return -1;
}

MainGameScene::Shown MainGameScene::shown() const {
    Shown now;
    now.difficulty = iDifficulty;
    now.page = iCurPage;
    now.teamIndex = iTeamIndex;
    now.detailsOpen = bDetailsOpen;
    now.matchStarted = bMatchStarted;
    now.matchPending = bMatchPending;
    now.autoPending = bAutoPending;
    now.guideSub = iGuideSub;
    now.reaction = errorReaction;
    return now;
}

bool MainGameScene::init() {
    if (!engine::Layer::init()) return false;
    // Registered on entering, before the children: the buttons and pop-ups
    // are served before the strip.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    buildScreen();
    return true;
}

// The container is the node that moves and holds the cards. Null until buildScreen has made the
// scroll view.
engine::Node* MainGameScene::strip() const {
    return pScrollView ? pScrollView->getContainer() : nullptr;
}

// Club numbers start at 1, so the count doubles as the number of the newest open club. Without a
// record it is 1, and the clamp keeps count - 1 a valid index into arrStar whatever the record
// says.
int MainGameScene::openedCount() const {
    const GameApp* app = GameApp::getInstance();
    if (!app->teamInfo) return 1;
    return std::clamp<int>(app->teamInfo->iNum, 1, kClubs);
}

void MainGameScene::buildScreen() {
    GameApp* app = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;

    // The default pixel format is global to textures. It is switched to 16 bits without alpha for
    // the full-screen background alone and put back at once, or textures loaded afterwards would
    // lose their transparency.
    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("home_bg.png");
    engine::Texture::setDefaultPixelFormat(before);
    if (background) {
        background->setPosition(W / 2, H / 2);
        addChild(background, -1);
    }
    if (engine::Sprite* down = engine::Sprite::create("train_down.png")) {
        down->setAnchorPoint(engine::Vec2(0.5f, 0));
        down->setPosition(W / 2, 0);
        addChild(down);
    }
    if (engine::Sprite* line = engine::Sprite::create("train_line.png")) {
        line->setPosition(W / 2, H / 2);
        addChild(line);
    }
    if (engine::Sprite* top = engine::Sprite::create("train_top.png")) {
        top->setAnchorPoint(engine::Vec2(0.5f, 1));
        top->setPosition(W / 2, H);
        addChild(top);
    }
    if (engine::TextLabel* title = engine::TextLabel::create("挑战赛", GameUtil::getTTF(), 40)) {
        title->setPosition(W / 2, H - 32);
        addChild(title, 1);
        GameUtil::createStroke(title, engine::Rgb::BLACK, false, 2);
    }

    // Three items fit across the view, so a page is a third of its width. On a screen 960 wide, V
    // is 930 and a page 310. V is cut to an int here and again wherever offsets are worked out, so
    // both sides agree.
    const int V = static_cast<int>(W) - 30;
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(static_cast<float>(V), kStripHeight));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceable(true);
    view->setPosition(15, H / 2 - 205);
    view->setTouchPrority(kPriorityBlocker);
    // The view doesn't scroll by itself. This layer's touch handlers choose a page and drive the
    // offset, which keeps an item centred when a move ends.
    view->setTouchEnabled(false);
    view->setContentSize(engine::Size(static_cast<float>(V) / 3 * kPages, kStripHeight));
    view->setListener(this);
    addChild(view, 1, kTagStrip);
    pScrollView = view;
    iPageNum = kPages;
    iPageWidth = V / 3;

    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    addChild(buttons, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(MainGameScene::doMenu);
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green_1.png", this, press)) {
        back->addString("返回");
        back->setPosition(100, 50);
        buttons->addChild(back, 0, kTagBack);
    }
    // The challenge and claim buttons share one spot. changeBtnShow shows one and hides the other,
    // depending on whether a club or a chest is centred.
    if (MyMenuItem* go = MyMenuItem::createWithFileName("btn_yellow_1.png", this, press)) {
        go->addString("挑战");
        go->setPosition(W - 100, 50);
        buttons->addChild(go, 0, kTagChallenge);
        challengeButton = go;
    }
    if (MyMenuItem* claim = MyMenuItem::createWithFileName("btn_yellow_1.png", this, press)) {
        claim->addString("领取");
        claim->setPosition(W - 100, 50);
        claim->setVisible(false);
        buttons->addChild(claim, 0, kTagClaim);
        claimButton = claim;
    }
    if (MyMenuItem* level = MyMenuItem::createWithFileName("sort_btn_show.png", this, press)) {
        level->addString("难度:表演赛", 30);
        level->setPosition(120, H - 90);
        buttons->addChild(level, 0, kTagDifficulty);
        difficultyButton = level;
    }
    // An item without a picture, laid over the count text so that tapping the numbers does the
    // same as tapping the plus button.
    if (engine::MenuItem* count = engine::MenuItem::create(this, press)) {
        count->setContentSize(engine::Size(200, 40));
        count->setPosition(W / 2, H / 2 + 225);
        buttons->addChild(count, 0, kTagAutoCountButton);
    }
    if (MyMenuItem* plus = MyMenuItem::createWithFileName("btn_greenadd.png", this, press)) {
        plus->setPosition(W / 2 + 120, H / 2 + 222);
        buttons->addChild(plus, 0, kTagAutoPlus);
        autoPlusButton = plus;
    }
    if (engine::TextLabel* page = engine::TextLabel::create("1/33", "Arial-BoldMT", 30)) {
        page->setPosition(W / 2, 50);
        addChild(page, 2, kTagPageLabel);
        pageLabel = page;
    }
    GameUtil::createEnergyBar(this, buttons, press, engine::Vec2(W - 275, H - 32), true);

    if (engine::TextLabel* caption = engine::TextLabel::create("实力:", "Arial-BoldMT", 26)) {
        caption->setColor(engine::Rgb(166, 220, 254));
        caption->setAnchorPoint(engine::Vec2(1, 0.5f));
        caption->setPosition(W - 120, H - 90);
        addChild(caption, 2);
    }
    if (engine::TextLabel* power = engine::TextLabel::create(
            std::to_string(PlayerAttributeUtils::getAllAbByList(app->lineList.get(), -1)), "Arial-BoldMT", 26)) {
        power->setAnchorPoint(engine::Vec2(0, 0.5f));
        power->setPosition(W - 115, H - 90);
        addChild(power, 2, kTagPower);
    }

    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    // The cap is worked out once, from the VIP and level held at this moment. Without a role it is
    // 0, which showBuyAutoCountLayer treats as the feature being closed.
    iAutoCap = role ? PlayerAttributeUtils::getAutoPlayerCountMax(role->iVip, role->iLevel) : 0;
    if (engine::TextLabel* caption = engine::TextLabel::create("自动比赛次数：", "Arial-BoldMT", 26)) {
        caption->setAnchorPoint(engine::Vec2(1, 0.5f));
        caption->setPosition(W / 2, H / 2 + 225);
        addChild(caption, 2);
    }
    if (engine::TextLabel* count = engine::TextLabel::create("0/0", "Arial-BoldMT", 26)) {
        count->setAnchorPoint(engine::Vec2(0, 0.5f));
        count->setPosition(W / 2, H / 2 + 225);
        addChild(count, 2, kTagAutoCount);
        autoCountLabel = count;
    }
    // Has to follow the creation of both the plus button and the count label, because it places
    // the first by the width of the second.
    setAutoCountShow();

    for (int tag : {kTagLeftArrow, kTagRightArrow}) {
        if (engine::Sprite* arrow = engine::Sprite::create("btn_blue_arr.png")) {
            arrow->setPosition(tag == kTagLeftArrow ? 50 : W - 50, H / 2);
            // One picture serves both sides; the right arrow is its mirror image. Both start
            // hidden and fade in at a touch.
            arrow->setFlipX(tag == kTagRightArrow);
            arrow->setVisible(false);
            addChild(arrow, 3, tag);
            (tag == kTagLeftArrow ? leftArrow : rightArrow) = arrow;
        }
    }

    // The chests: the first list under "type".
    const engine::Value* achievements = PlayerAttributeUtils::sharePlist(kChestTable);
    if (achievements) chestList = achievements->objectForKey("type").objectAtIndex(0);
    schedule(&MainGameScene::updateEnergy, 20);
}

// Polling is started before anything is requested, since update is what picks up the replies.
// getTeamList may also build the strip straight away from cached records.
void MainGameScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    getTeamList();
}

void MainGameScene::onExit() {
    unscheduleUpdate();
    GameApp::getInstance()->mailCheckTime = 0;
    engine::Layer::onExit();
}

// Starts a message with the two-byte id and then the session key. Callers add their own fields
// after that, so the order of their addBytes calls is the order on the wire.
std::unique_ptr<CCMutableData> MainGameScene::newRequest(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

// The tag check keeps a second request from stacking another wait layer on the first.
void MainGameScene::send(std::unique_ptr<CCMutableData> request, int waitZ) {
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, waitZ, LoadingLayer::kTag);
    }
    // The length is measured here, so every field must be in the request before it is passed to
    // send. Ownership then moves to the socket client.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

// Works in stages: no club record means asking for it and stopping, no activity record means
// asking for that and stopping. With both cached the strip is built in this call. update carries
// on from the same stages when the replies arrive.
void MainGameScene::getTeamList() {
    GameApp* app = GameApp::getInstance();
    if (!app->teamInfo) {
        send(newRequest(kRequestTeamList), kZWaitList);
        return;
    }
    // The tier is chosen before the strip is built because sortList reads iDifficulty and, at its
    // end, clears the entryTeam that this choice depends on.
    setSortModel();
    if (!app->actInfo) {
        getAchieveStatus();
        return;
    }
    takeEntries();
    sortList();
    showHelp();
}

void MainGameScene::getAchieveStatus() {
    auto request = newRequest(kRequestActivity);
    request->addBytes(0, 4);
    send(std::move(request), kZWaitList);
}

// Guide steps 0 and 2 each have a message id of their own, offset by the step; other steps use the
// ordinary match id. matchTeam must be set first, as challenge does.
void MainGameScene::getGameList() {
    const int step = GameApp::getInstance()->guideStep;
    const int id = (step == 0 || step == 2) ? kRequestGuideMatch + step : kRequestMatch;
    auto request = newRequest(id);
    request->addBytes(static_cast<unsigned int>(kTeamIdBase + matchTeam), 4);
    // Lets reportMatchLost tell a connection lost during a match request from any other loss.
    // onMatchReply clears it.
    bMatchPending = true;
    send(std::move(request), kZWaitList);
}

// Copies activity items 0 and 7 out of the cached record. Item 0 holds the full-tier chests, item
// 7 the two part-way chests of each tier. Both copies are reset first so that a missing item can't
// leave old flags behind. Since these are copies, a claim has to be written back, which
// onClaimReply does.
void MainGameScene::takeEntries() {
    MSG_ACTIVITY_INFO* act = GameApp::getInstance()->actInfo.get();
    hasEntry0 = false;
    hasEntry7 = false;
    entry0 = MSG_ACTIVITY_INFOITEM();
    entry7 = MSG_ACTIVITY_INFOITEM();
    if (!act) return;
    if (MSG_ACTIVITY_INFOITEM* e = act->getInfoItem(0)) {
        entry0 = *e;
        hasEntry0 = true;
    }
    if (MSG_ACTIVITY_INFOITEM* e = act->getInfoItem(7)) {
        entry7 = *e;
        hasEntry7 = true;
    }
}

void MainGameScene::captionDifficulty() {
    MyMenuItem* level = difficultyButton;
    if (!level) return;
    const int d = std::clamp(iDifficulty, 0, kTiers - 1);
    if (d == 8) {
        level->addString(arrMatchStageName[d], 28);
    } else {
        level->addString(std::string("难度:") + arrMatchStageName[d], 30);
    }
}

// Picks the tier to open on: the club asked for by the opener first, then the last replayed club,
// then the newest open one. Subtracting 1 before dividing keeps a tier's last club in its own
// tier; at 30 clubs a tier, club 30 gives tier 0 and club 31 gives tier 1.
void MainGameScene::setSortModel() {
    GameApp* app = GameApp::getInstance();
    const int count = openedCount();
    if (app->entryTeam != -1) {
        iDifficulty = (app->entryTeam - 1) / kClubsPerTier;
    } else if (app->lastChallengeTeam != -1) {
        iDifficulty = (app->lastChallengeTeam - 1) / kClubsPerTier;
    } else {
        iDifficulty = (count - 1) / kClubsPerTier;
        // When the newest club is the first of a tier, a win has just finished the tier before.
        // Stepping back one tier lets sortList land on that tier's full chest. The flag stays set
        // here because sortList still needs it.
        if (app->newTeamFlag && iDifficulty > 0 && (count - 1) % kClubsPerTier == 0) --iDifficulty;
    }
    iDifficulty = std::clamp(iDifficulty, 0, kTiers - 1);
    captionDifficulty();
}

// Rebuilds the whole strip for the chosen tier. The clamp matters because the tier is used to
// index the names and the star list.
void MainGameScene::doChoseSort(int difficulty) {
    iDifficulty = std::clamp(difficulty, 0, kTiers - 1);
    captionDifficulty();
    sortList();
}

void MainGameScene::setPageLabel() {
    if (!pageLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d/%d", iCurPage + 1, kPages);
    pageLabel->setString(text);
}

// Gives the container offset that puts a page's item in the middle of the view. With a width of
// 930, page 0 gives 465 and page 2 gives -620 + 465 = -155. Multiplying before dividing by 3 keeps
// the rounding loss below one unit, however far along the strip the page is.
int MainGameScene::offsetForPage(int page, int width) {
    return (-width * page) / 3 + width / 2;
}

void MainGameScene::centreOffset(int page, bool animated) {
    if (!pScrollView) return;
    const int V = static_cast<int>(pScrollView->getViewSize().width);
    const engine::Vec2 target(static_cast<float>(offsetForPage(page, V)), 0);
    if (!animated) {
        pScrollView->scrollToOffset(target, 0);
        return;
    }
}

// Builds the strip for iDifficulty from the cached records, replacing what was there. It settles
// the landing page, clears the old items, adds a card or chest for each page, and focuses the
// centred one. Both records should be in GameApp by now; without the club list the cards are made
// as locked.
void MainGameScene::sortList() {
    GameApp* app = GameApp::getInstance();
    const MSG_TEAMLIST_RESPONSE* teams = app->teamInfo.get();
    const int count = openedCount();
    const int d = iDifficulty;
    const int entry = app->entryTeam;

    // The landing page.
    int index = 0;
    int page = -1;
    if (entry != -1 || app->lastChallengeTeam != -1) {
        // The requested club counts only if it lies in the tier being shown; otherwise the strip
        // starts at its first club. At 30 clubs a tier, club 45 gives m = 44, which is index 14 in
        // tier 1 and index 0 in any other tier.
        const int m = (entry != -1 ? entry : app->lastChallengeTeam) - 1;
        index = m / kClubsPerTier == d ? m % kClubsPerTier : 0;
    } else {
        const int m = count - 1;
        if (m / kClubsPerTier == d) {
            index = m % kClubsPerTier;
            // A win that opened the first club after a chest lands on that
            // chest, so the user sees it can be claimed.
            if (app->newTeamFlag) {
                if (index == 10) page = kChestPages[0];
                if (index == 20) page = kChestPages[1];
                if (index == 0 && d > 0) page = kChestPages[kFullChest];
                app->newTeamFlag = false;
            }
        } else if (app->newTeamFlag && m / kClubsPerTier == d + 1 && m % kClubsPerTier == 0) {
            page = kChestPages[kFullChest];
            app->newTeamFlag = false;
        }
    }
    if (page >= 0) {
        // -1 stands for a chest being centred. doScrollEnd, changeBtnShow and the challenge checks
        // rely on it.
        iTeamIndex = -1;
    } else {
        iTeamIndex = index;
        page = getPageByTeamIndex(index);
    }
    iCurPage = page;
    iPrePage = page;

    engine::Node* content = strip();
    if (!content) return;
    // A focus timer or a scroll left from the old strip would otherwise act on the new one and
    // shift it off its landing page.
    unschedule(&MainGameScene::doScrollEnd);
    content->stopAllActions();
    content->removeAllChildren();
    // The removed children may be gone, so the pointers to them are emptied at once. A card or
    // chest that fails to be created below stays null, which is why users of these arrays test
    // each pointer.
    cards.assign(kClubsPerTier, nullptr);
    for (PrizeSprite*& chest : chests) chest = nullptr;
    centreOffset(page, false);

    const int V = static_cast<int>(pScrollView->getViewSize().width);
    // Locked means the whole tier lies beyond the newest club's tier. At 30 clubs a tier and a
    // count of 31, tier 1 is open although only its first club can be played, while tier 2 is
    // locked.
    const bool locked = (count - 1) / kClubsPerTier < d;
    // Slot 0 sums the stars of the first ten clubs, slot 1 the next ten, slot 2 the whole tier,
    // matching the chests' order. Three stars on each of the first ten clubs and none elsewhere
    // give 30, 0 and 30. Values outside 1 to 3, such as the not-opened mark, are left out.
    int segmentStars[3] = {0, 0, 0};
    for (int t = 0; t < kClubsPerTier; ++t) {
        const int n = d * kClubsPerTier + t + 1;
        const int star = teams ? teams->arrStar[n - 1] : MSG_TEAMLIST_RESPONSE::kNotOpened;
        if (star >= 1 && star <= 3) {
            if (t < 10) segmentStars[0] += star;
            else if (t < 20) segmentStars[1] += star;
            segmentStars[2] += star;
        }
    }
    for (int i = 0; i < kPages; ++i) {
        const engine::Vec2 at(static_cast<float>(V) / 3 * static_cast<float>(i), kItemY);
        const int t = getTeamIndexByPage(i);
        if (t < 0) {
            const int k = chestOnPage(i);
            // The chest table starts with the full chests, one per tier, and from entry 10 has two
            // part-way chests per tier. For tier 3, the second part-way chest is slot 10 + 6 + 1 =
            // 17, and the full chest is slot 3.
            const int slot = k == kFullChest ? d : 10 + 2 * d + k;
            bool reachable = false;
            bool claimed = false;
            int bit = 0;
            if (k == kFullChest) {
                bit = d;
                if (hasEntry0) {
                    reachable = entry0.getStatus(bit);
                    claimed = entry0.getBeGet(bit);
                }
            } else {
                // Item 7 packs two flags per tier, so tier 3 uses bits 6 and 7, while item 0 uses
                // one bit per tier. The bit also goes into the chest as the number that a claim
                // sends to the server.
                bit = 2 * d + k;
                if (hasEntry7) {
                    reachable = entry7.getStatus(bit);
                    claimed = entry7.getBeGet(bit);
                }
            }
            PrizeSprite* chest = PrizeSprite::createWithInfo(d * kClubsPerTier + 1, chestList.objectAtIndex(static_cast<size_t>(slot)),
                                                             segmentStars[k], reachable, claimed, bit);
            // A chest that can't be made leaves a gap in the strip but doesn't move the others, as
            // each position comes from the page number.
            if (!chest) continue;
            chest->pMap = this;
            chest->setPosition(at);
            content->addChild(chest, 0, kTagFirstChest + k);
            chests[k] = chest;
            continue;
        }
        const int n = d * kClubsPerTier + t + 1;
        // 255 marks a club as not open, whether its tier is locked or the club record is missing.
        const int star = locked || !teams ? 255 : teams->arrStar[n - 1];
        TeamSprite* card = TeamSprite::createWithId(n, star);
        if (!card) continue;
        card->pDelegate = this;
        card->pScrollOwner = this;
        card->setPosition(at);
        content->addChild(card, 0, kTagFirstTeam + n);
        cards[static_cast<size_t>(t)] = card;
    }
    // Called directly rather than by timer because the strip is already in place. It needs
    // iTeamIndex and the arrays filled, and it also sets which of the two buttons shows.
    doScrollEnd(0);
    bDetailsOpen = false;
    setPageLabel();

    // A club asked for by the opener has its details opened right away. The flag follows beShow's
    // answer, so a card that declines doesn't block swiping.
    if (entry != -1 && (entry - 1) / kClubsPerTier == d) {
        if (TeamSprite* card = cards[static_cast<size_t>((entry - 1) % kClubsPerTier)]) {
            if (card->beShow()) bDetailsOpen = true;
        }
    }
    // The request is used up here; left in place, it would pull a later rebuild back to this club.
    app->entryTeam = -1;
}

// Every chest page before a club's page pushes it one page on.
int MainGameScene::getPageByTeamIndex(int index) {
    // The page grows inside the loop, so kChestPages has to be in ascending order. With chests on
    // pages 10, 21 and 32, index 20 becomes 21 after the first, then 22 after the second, because
    // a chest on the very page also pushes the club on.
    int page = index;
    for (int chestPage : kChestPages) {
        if (chestPage <= page) ++page;
    }
    return page;
}

int MainGameScene::getTeamIndexByPage(int page) {
    // The inverse of getPageByTeamIndex, with -1 for a chest page. It compares against the
    // unchanged page: with chests on 10, 21 and 32, page 22 has two chests before it and gives
    // index 20.
    if (chestOnPage(page) >= 0) return -1;
    int index = page;
    for (int chestPage : kChestPages) {
        if (chestPage < page) --index;
    }
    return index;
}

// Turns the centred index into a club number counted from 1 across all tiers. 0 means a chest is
// centred, and no club has that number.
int MainGameScene::centredTeam() const {
    if (iTeamIndex < 0) return 0;
    return iDifficulty * kClubsPerTier + iTeamIndex + 1;
}

// Moves the strip from iPrePage to iCurPage. Callers save the old page in iPrePage before changing
// iCurPage; if the two are equal nothing moves and the focus stays as it was.
void MainGameScene::doScroll() {
    if (iCurPage == iPrePage) return;
    iTeamIndex = getTeamIndexByPage(iCurPage);
    unschedule(&MainGameScene::doScrollEnd);
    hideStripFocus();
    const int V = static_cast<int>(pScrollView->getViewSize().width);
    const float target = static_cast<float>(offsetForPage(iCurPage, V));
    const float current = pScrollView->getContentOffset().x;
    // The speed is fixed at 1200 units a second, so the time depends on the distance. One page of
    // 310 takes about 0.26 s, two pages about 0.52 s. Measuring from the current offset also
    // covers a scroll that is cut short by a new one.
    const float duration = std::abs(current - target) / 1200.0f;
    pScrollView->getContainer()->stopAllActions();
    pScrollView->scrollToOffset(engine::Vec2(target, 0), duration);
    setPageLabel();
    // The item is focused 0.2 s before the strip stops, so its change overlaps the end of the
    // move. A scroll shorter than that gets a delay of zero rather than a negative one.
    scheduleOnce(&MainGameScene::doScrollEnd, std::max(duration - 0.2f, 0.0f));
}

// Every card and chest of the strip loses its centred look while it moves.
void MainGameScene::hideStripFocus() {
    for (TeamSprite* card : cards) {
        if (card) card->scrollEnd(0);
    }
    for (PrizeSprite* chest : chests) {
        if (chest) chest->scrollEnd(0);
    }
}

PrizeSprite* MainGameScene::centredChest() const {
    const int k = chestOnPage(iCurPage);
    return k < 0 ? nullptr : chests[k];
}

// Gives the centred card or chest its focused look and brings the buttons in line with it. Called
// both as a timer and directly. The index is checked against the card list, which is empty before
// the first build.
void MainGameScene::doScrollEnd(float) {
    if (iTeamIndex >= 0 && iTeamIndex < static_cast<int>(cards.size())) {
        if (TeamSprite* card = cards[static_cast<size_t>(iTeamIndex)]) card->scrollEnd(1);
    } else if (PrizeSprite* chest = centredChest()) {
        chest->scrollEnd(1);
    }
    changeBtnShow();
}

void MainGameScene::changeBtnShow() {
    if (claimButton) claimButton->setVisible(iTeamIndex == -1);
    if (challengeButton) challengeButton->setVisible(iTeamIndex >= 0);
}

void MainGameScene::showHelp() {
    // The old arrow goes first, so calling this again after a step change moves the pointer
    // instead of adding another.
    removeChildByTag(kTagGuideArrow);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int step = GameApp::getInstance()->guideStep;
    engine::Vec2 at;
    if (step == 0) {
        at = engine::Vec2(win.width - 100, 100);
    } else if (step == 1 || step == 3) {
        at = engine::Vec2(100, 100);
    } else if (step == 2) {
        // Step 2 has two halves: the arrow first points at the centred card, then, once its
        // details have been opened, at the challenge button.
        at = iGuideSub == 0 ? engine::Vec2(win.width / 2, win.height / 2 + 90) : engine::Vec2(win.width - 100, 100);
    } else {
        return;
    }
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return;
    arrow->setPosition(at);
    addChild(arrow, 5, kTagGuideArrow);
    // The three moves add up to zero (5 - 10 + 5), so the endless bobbing doesn't drift.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)), engine::MoveBy::create(0.1f, engine::Vec2(0, -10)),
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)))));
}

// ---- Touches and the arrows ----

namespace {

bool hits(const engine::Node* node, const engine::Vec2& location) {
    return node && node->isVisible() && node->bounds().containsPoint(location);
}

}  // namespace

// Returns true on every path, so the layer also gets the later moves and the release. The first
// touch only reveals the arrows; one that starts on an arrow already shown begins page-by-page
// scrolling.
bool MainGameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    if (GameApp::getInstance()->guideStep < kFreePlayStep || bDetailsOpen) return true;
    // Stops the countdown to hiding the arrows while a finger is down. onTouchEnded starts it
    // again.
    unschedule(&MainGameScene::doHidScrollBtn);
    engine::Node* left = leftArrow;
    engine::Node* right = rightArrow;
    if (!left || !right) return true;
    if (!left->isVisible() || !right->isVisible()) {
        for (engine::Node* arrow : {left, right}) {
            arrow->stopAllActions();
            // The arrows must be visible for the fade to be seen, so they start from zero opacity.
            // Stopping their actions first also ends a fade-out that would hide them when it
            // finished.
            arrow->setOpacity(0);
            arrow->setVisible(true);
            arrow->runAction(engine::FadeTo::create(0.3f, 255));
        }
        return true;
    }
    const engine::Vec2 at = touch->getLocation();
    const bool onLeft = hits(left, at);
    const bool onRight = hits(right, at);
    if (onLeft || onRight) {
        bArrowScrolling = true;
        for (engine::Node* arrow : {left, right}) {
            arrow->stopAllActions();
            arrow->setOpacity(255);
        }
        iArrowDirection = onLeft ? -1 : 1;
        hideStripFocus();
        unschedule(&MainGameScene::doScrollEnd);
        // The first step is taken at once, so a quick tap moves one page. If the strip is already
        // at its end, this call sets the direction to 0 and the repeating timer isn't started.
        doScrollOne(0);
        if (bArrowScrolling && iArrowDirection != 0) schedule(&MainGameScene::doScrollOne, kArrowStep);
    }
    return true;
}

void MainGameScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (GameApp::getInstance()->guideStep < kFreePlayStep) return;
    engine::Node* left = leftArrow;
    engine::Node* right = rightArrow;
    const engine::Vec2 at = touch->getLocation();
    const bool bothShown = left && right && left->isVisible() && right->isVisible();
    // Sliding off the arrows ends the repeat for this touch: the next doScrollOne sees direction 0
    // and stops. Coming back onto an arrow doesn't restart it.
    if (!(bothShown && (hits(left, at) || hits(right, at)))) iArrowDirection = 0;
}

// One step of arrow scrolling, and also the place where it ends. Letting go, sliding off or
// reaching an end only changes the state; the next tick removes the timer and focuses the item
// reached. The right limit lets page 31 move on to 32, the last of the 33.
void MainGameScene::doScrollOne(float) {
    const bool atEnd = (iArrowDirection == -1 && iCurPage <= 0) || (iArrowDirection == 1 && iCurPage > 31);
    if (!bArrowScrolling || iArrowDirection == 0 || atEnd) {
        unschedule(&MainGameScene::doScrollOne);
        iArrowDirection = 0;
        doScrollEnd(0);
        return;
    }
    iCurPage += iArrowDirection;
    iTeamIndex = getTeamIndexByPage(iCurPage);
    const int V = static_cast<int>(pScrollView->getViewSize().width);
    pScrollView->getContainer()->stopAllActions();
    // The move takes as long as the gap between ticks, so a held arrow gives one even motion.
    pScrollView->scrollToOffset(engine::Vec2(static_cast<float>(offsetForPage(iCurPage, V)), 0), kArrowStep);
    setPageLabel();
}

// Both arrows fade together, and the left one's sequence hides the pair at its end. Hiding has to
// wait for the fade, and it matters because the touch code uses visibility to decide whether an
// arrow can be pressed.
void MainGameScene::doHidScrollBtn(float) {
    engine::Node* left = leftArrow;
    engine::Node* right = rightArrow;
    if (right) right->runAction(engine::FadeTo::create(0.3f, 0));
    if (left) {
        left->runAction(engine::Sequence::create(engine::FadeTo::create(0.3f, 0),
                                                 engine::Call::create(this, &MainGameScene::setBtnVisible)));
    }
}

void MainGameScene::setBtnVisible() {
    for (engine::Node* arrow : {leftArrow, rightArrow}) {
        if (arrow) arrow->setVisible(false);
    }
}

void MainGameScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    GameApp* app = GameApp::getInstance();
    const engine::Vec2 end = touch->getLocation();
    // Positive when the finger moved left, which brings in later pages.
    const float dx = ptTouchBegan.x - end.x;
    if (app->guideStep < kFreePlayStep) {
        // During the guide swiping is off, and a tap counts only while the guide is waiting for
        // the centred card to be opened.
        if (app->guideStep == 2 && iGuideSub == 0 && std::abs(dx) < kTapTravel) checkTouchSprite(end);
        return;
    }
    if (leftArrow && leftArrow->isVisible()) {
        unschedule(&MainGameScene::doHidScrollBtn);
        scheduleOnce(&MainGameScene::doHidScrollBtn, kArrowHideDelay);
    }
    // A touch that scrolled by arrow must not also count as a tap or swipe. Clearing the flag is
    // what makes the next doScrollOne stop.
    if (bArrowScrolling) {
        bArrowScrolling = false;
        return;
    }
    iPrePage = iCurPage;
    if (dx < -kTapTravel && !bDetailsOpen) {
        if (iCurPage > 0) {
            // Within 20 units a touch is a tap, beyond that a swipe of one page, and beyond 300 of
            // two. From 150 to 500, dx is -350, so page 5 goes to 3; from page 1 the limit stops
            // it at 0.
            iCurPage = std::max(0, iCurPage - (std::abs(dx) > kSwipeFar ? 2 : 1));
        }
        doScroll();
    } else if (dx > kTapTravel && !bDetailsOpen) {
        if (iCurPage < kPages - 1) {
            iCurPage = std::min(kPages - 1, iCurPage + (std::abs(dx) > kSwipeFar ? 2 : 1));
        }
        if ((openedCount() - 1) / kClubsPerTier < iDifficulty) {
            iCurPage = 0;
            iTeamIndex = 0;
            return;
        }
        doScroll();
    } else {
        checkTouchSprite(end);
    }
}

// Handles a tap on a strip item. Tapping the centred card toggles its details; tapping another
// item moves the strip towards it.
void MainGameScene::doTouchSprite(engine::Node* cell) {
    if (bArrowScrolling || !cell) return;
    GameApp* app = GameApp::getInstance();
    const int tag = cell->getTag();
    // Chest tags start at kTagFirstChest and club tags at kTagFirstTeam plus the club number, so
    // this test needs the chest range to lie above the clubs.
    if (tag >= kTagFirstChest) {
        if (app->guideStep < kFreePlayStep || bDetailsOpen) return;
        // A chest beside the centred club brings it to the centre.
        const int k = tag - kTagFirstChest;
        const int chestPage = k >= 0 && k < 3 ? kChestPages[k] : iCurPage;
        iPrePage = iCurPage;
        if (iTeamIndex >= 0 && chestPage == iCurPage + 1) ++iCurPage;
        else if (iTeamIndex >= 0 && chestPage == iCurPage - 1) --iCurPage;
        doScroll();
        return;
    }
    auto* card = dynamic_cast<TeamSprite*>(cell);
    if (!card) return;
    if (iTeamIndex >= 0 && card->iTeamId == centredTeam()) {
        if (card->beShow()) {
            // Opening the card completes the first half of guide step 2. The arrow then moves to
            // the challenge button, which doMenu refuses until iGuideSub is 1.
            if (app->guideStep == 2 && iGuideSub == 0) {
                iGuideSub = 1;
                showHelp();
            }
            // beShow's true answer means the card changed state, so the flag is flipped along with
            // it. While it is set, swipes and taps on other items do nothing.
            bDetailsOpen = !bDetailsOpen;
        }
        return;
    }
    if ((openedCount() - 1) / kClubsPerTier < iDifficulty || bDetailsOpen || app->guideStep < kFreePlayStep) return;
    const int t = (card->iTeamId - 1) % kClubsPerTier;
    iPrePage = iCurPage;
    // Moves one page towards the tapped card, not all the way. If a chest lies between, the chest
    // is centred first and a second tap is needed.
    iCurPage += getPageByTeamIndex(t) > iCurPage ? 1 : -1;
    iCurPage = std::clamp(iCurPage, 0, kPages - 1);
    doScroll();
}

// ---- Buttons ----

void MainGameScene::doMenu(engine::RefCounted* sender) {
    // The single entry for button presses, including those passed on by getPrize, so the record
    // and guide checks below hold for them too.
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    GameApp* app = GameApp::getInstance();
    const int tag = item->getTag();
    // Challenge and difficulty depend on both records. If one is missing, the press asks for it
    // instead and is used up; the user presses again once the strip is built.
    if (tag == kTagChallenge || tag == kTagDifficulty) {
        if (!app->teamInfo) {
            getTeamList();
            return;
        }
        if (!app->actInfo) {
            getAchieveStatus();
            return;
        }
    }
    const int s = app->guideStep;
    // Guide steps 0 and 2 accept only the challenge button, steps 1 and 3 only the way back. Step
    // 2 also waits until the card's details have been opened.
    if ((s == 0 || s == 2) && tag != kTagChallenge) return;
    if ((s == 1 || s == 3) && tag != kTagBack) return;
    if (s == 2 && iGuideSub != 1) return;

    switch (tag) {
    case kTagBack:
        goHome();
        break;
    case kTagChallenge:
        challenge();
        break;
    case kTagDifficulty:
        if (CCSortLayer* chooser = CCSortLayer::createWithSort(iDifficulty, CCSortLayer::kModeDifficulty)) {
            chooser->pDelegate = this;
            iSortIndex = iDifficulty;
            chooser->chgBtnStates();
            addChild(chooser, 2);
        }
        break;
    case kTagClaim:
        claimChest();
        break;
    case kTagAutoPlus:
    case kTagAutoCountButton:
        showBuyAutoCountLayer();
        break;
    case GameUtil::kTagEnergyDrink:
    case GameUtil::kTagEnergyTouch:
        openEnergyRefill();
        break;
    default:
        break;
    }
}

void MainGameScene::goHome() {
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kHomeHub));
}

void MainGameScene::showToast(const char* text, int z) {
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, z);
}

void MainGameScene::openEnergyRefill() {
    if (AddEnergyLayer* refill = AddEnergyLayer::createLayer()) {
        refill->pDelegate = this;
        addChild(refill, 10);
    }
}

void MainGameScene::addDrink() {
    openEnergyRefill();
}

// Checks the centred club in order: it must be a club, open, and affordable in energy. What fails
// is answered on the spot, and no request is sent.
void MainGameScene::challenge() {
    if (iTeamIndex < 0) return;
    GameApp* app = GameApp::getInstance();
    const int n = centredTeam();
    const int count = openedCount();
    if (n > count) {
        showToast("关卡未开启。", kZToast);
        return;
    }
    const int energy = app->roleInfo ? app->roleInfo->iEnergy : 0;
    if (energy < PlayerAttributeUtils::getTeamCostEnergy(n)) {
        openEnergyRefill();
        return;
    }
    // The newest club is stored as -1, so the next visit follows progress to whichever club is
    // newest then. Only a replay of an older club is remembered by number.
    app->lastChallengeTeam = n == count ? -1 : n;
    // Kept because the strip's centre isn't a reliable record of what was asked for; onMatchReply
    // charges the energy by this number.
    matchTeam = n;
    getGameList();
}

void MainGameScene::getPrize() {
    // The chest's own button passes the dispatcher like the map's.
    if (claimButton) doMenu(claimButton);
}

// Reads the chest's own flags, filled from the activity record, and answers the two plain refusals
// without asking the server. The request carries the chest's bit number in two bytes.
void MainGameScene::claimChest() {
    if (iTeamIndex != -1) return;
    PrizeSprite* chest = centredChest();
    if (!chest) return;
    if (chest->bClaimed) {
        showToast("已领取过，无法继续领取。", kZToast);
        return;
    }
    if (!chest->bReachable) {
        showToast("未达到领取条件。", kZToast);
        return;
    }
    auto request = newRequest(kRequestClaim);
    request->addBytes(static_cast<unsigned int>(chest->iAchieveId), 2);
    send(std::move(request), kZWaitList);
}

// The price rises with the number of refills already counted, and is worked out in 64 bits so a
// large count can't overflow. Too few diamonds is reported before full energy. Nothing is deducted
// here; onRefillReply does that once the server agrees.
void MainGameScene::startRefill() {
    GameApp* app = GameApp::getInstance();
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    const long long price = static_cast<long long>(AddEnergyLayer::kRefillPricePerBuy) * role->iEnergyBuyCount;
    if (role->iDiamond < price) {
        showToast("钻石不足", kZReplyDialog);
        return;
    }
    if (role->iEnergy >= GameUtil::getMaxEnergy()) {
        showToast("您的体力已满", kZReplyDialog);
        return;
    }
    send(newRequest(kRequestRefill), kZWaitHigh);
}

// The energy refill dialog's answer: its diamond refill.
void MainGameScene::closeDialog(int, int) {
    startRefill();
}

// Carries out what refuse or reportMatchLost stored. The doubtful records are thrown away so that
// they are fetched afresh, and the map is left, because its strip was built from them. With no
// reaction stored, the user stays.
void MainGameScene::applyErrorReaction() {
    if (errorReaction == ErrorReaction::None) return;
    GameApp* app = GameApp::getInstance();
    if (errorReaction == ErrorReaction::DropClubRecords) {
        app->cleanTeamInfo();
        app->cleanActInfo();
        hasEntry0 = false;
        hasEntry7 = false;
    } else {
        app->cleanRoleInfo();
    }
    errorReaction = ErrorReaction::None;
    goHome();
}

// The reaction is stored before the dialog exists, since it is acted on later through
// errorListener and not in this call.
void MainGameScene::refuse(ErrorReaction reaction, const std::string& text) {
    errorReaction = reaction;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = &errorListener;
        addChild(dialog, kZReplyDialog);
    }
}

// Returns true when the loss hit a match request and has been dealt with here, which tells the
// caller to leave out its own dialog. The pending flag is cleared, so a further loss gets the
// ordinary one.
bool MainGameScene::reportMatchLost(engine::Node* screen, int z) {
    if (!bMatchPending) return false;
    bMatchPending = false;
    errorReaction = ErrorReaction::DropRoleRecord;
    if (CCDialog* dialog = CCDialog::creatWithModel(MainGamePollingUi::kMatchLostText, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = &errorListener;
        screen->addChild(dialog, z);
    }
    return true;
}

void MainGameScene::buyAutoMatches() {
    // The number is read from the purchase layer while it is still open. It is also kept in
    // iBuyCount, because onBuyAutoReply needs it to raise the day's total.
    auto* layer = dynamic_cast<AddAutoMatchLayer*>(getChildByTag(kTagBuyAutoLayer));
    if (!layer) return;
    iBuyCount = layer->iBuyNum;
    auto request = newRequest(kRequestBuyAuto);
    request->addBytes(static_cast<unsigned int>(iBuyCount), 1);
    send(std::move(request), kZWaitHigh);
}

// ---- Automatic matches ----

void MainGameScene::showAllPlayer() {
    GameApp* app = GameApp::getInstance();
    if (app->guideStep < kFreePlayStep || iTeamIndex < 0) return;
    const int n = centredTeam();
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (n > openedCount()) {
        showToast("关卡未开启。", kZToast);
        return;
    }
    const int level = role ? role->iLevel : 0;
    const int vip = role ? role->iVip : 0;
    // Either condition is enough: level 29 without VIP is refused, level 5 with VIP 1 goes on.
    if (level < 30 && vip < 1) {
        showToast("达到30级或成为VIP将开启自动比赛功能。", kZToast);
        return;
    }
    if (!role || role->iAutoCount == 0) {
        if (CCDialog* prompt = CCDialog::creatWithModel("自动比赛次数用尽，是否立刻购买?", CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            prompt->pDelegate = &buyPromptListener;
            addChild(prompt, kZToast, kTagBuyPrompt);
        }
        return;
    }
    // n is at least 1 and no more than the opened count here, so the index is in range. A missing
    // club record counts as no stars. The not-opened mark is tested by itself because it may be
    // larger than 3.
    const int stars = app->teamInfo ? app->teamInfo->arrStar[n - 1] : 0;
    if (stars < 3 || stars == MSG_TEAMLIST_RESPONSE::kNotOpened) {
        showToast("三星取胜后开启自动比赛功能！", kZToast);
        return;
    }
    // Checks the price of a single match, since the number of matches hasn't been chosen yet.
    if (role->iEnergy < PlayerAttributeUtils::getTeamCostEnergy(n)) {
        openEnergyRefill();
        return;
    }
    if (AllPlayerDialog* dialog = AllPlayerDialog::createWithTeam(n)) {
        dialog->pDelegate = this;
        addChild(dialog, 2);
    }
}

void MainGameScene::beginAllPlayer(int count) {
    if (iTeamIndex < 0 || count <= 0) return;
    // Club and count are remembered before sending, as the reply is charged by iAutoTeam.
    // bAutoPending keeps update from taking match reports until the answer comes.
    iAutoTeam = centredTeam();
    iAutoMatchCount = count;
    bAutoPending = true;
    auto request = newRequest(kRequestAutoMatch);
    request->addBytes(static_cast<unsigned int>(kTeamIdBase + iAutoTeam), 4);
    request->addBytes(static_cast<unsigned int>(count), 1);
    send(std::move(request), kZWaitList);
}

void MainGameScene::showBuyAutoCountLayer() {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (iAutoCap < 1) {
        showToast("达到30级或成为VIP将开启自动比赛功能。", kZToast);
        return;
    }
    const int left = role ? role->iAutoCount : 0;
    const int bought = role ? role->iAutoBuyCount : 0;
    // Having a full stock is checked before the daily limit, so a user to whom both apply is told
    // about the stock.
    if (left >= iAutoCap) {
        showToast("自动比赛次数已满，无需购买！", kZToast);
        return;
    }
    if (bought >= kMaxAutoBought) {
        showToast("今日购买次数已超上限！", kZToast);
        return;
    }
    if (AddAutoMatchLayer* layer = AddAutoMatchLayer::createLayer()) {
        layer->pDelegate = &buyAutoListener;
        addChild(layer, 5, kTagBuyAutoLayer);
    }
}

// Rewrites the count from the role record, so it has to be called after each change to iAutoCount
// or to the role that holds it.
void MainGameScene::setAutoCountShow() {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    engine::TextLabel* label = autoCountLabel;
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", role ? role->iAutoCount : 0, iAutoCap);
    label->setString(text);
    if (engine::Node* plus = autoPlusButton) {
        // The label is anchored at its left edge, so position plus width is its right edge, and
        // the button stands 30 units beyond that. The text must be set first or the old width
        // would be used.
        plus->setPosition(label->getPositionX() + label->getContentSize().width + 30 + plus->getContentSize().width / 2,
                          label->getPositionY() - 3);
    }
}

void MainGameScene::updateEnergy(float) {
    GameUtil::updateEnergy(this);
}

void MainGameScene::showTitles(const std::string& text) {
    if (text.size() <= 2) return;
    if (TitleGetLayer* titles = TitleGetLayer::createWithID(text)) addChild(titles, 10);
}

// ---- Replies ----

void MainGameScene::update(float) {
    // The list is made anew each frame because whether a match report is wanted depends on flags
    // that change between frames.
    std::vector<int> awaited = {kRequestAutoMatch, kRequestTeamList, kRequestRefill, kRequestActivity,
                                kRequestClaim, kRequestBuyAuto};
    // A match report arriving while an automatic match is out, or once the
    // intro is up, is not this screen's.
    if (!bMatchStarted && !bAutoPending) awaited.push_back(kRequestMatch);
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaited, pollingUi);
    if (reply) {
        GameApp* app = GameApp::getInstance();
        switch (reply->getMsId()) {
        case kRequestMatch:
            onMatchReply(std::move(reply));
            break;
        case kRequestAutoMatch:
            onAutoMatchReply(std::move(reply));
            break;
        case kRequestTeamList:
            if (auto* teams = dynamic_cast<MSG_TEAMLIST_RESPONSE*>(reply.get())) {
                // The record passes to GameApp, which keeps it across visits.
                reply.release();
                // The cast pointer and the reply are the same object, so the reply lets go before
                // GameApp takes over; otherwise it would be deleted twice. A reply of another type
                // stays with the unique_ptr and is freed at the end of the frame.
                app->teamInfo.reset(teams);
                setSortModel();
                if (!app->actInfo) {
                    getAchieveStatus();
                } else {
                    takeEntries();
                    sortList();
                    showHelp();
                }
            }
            break;
        case kRequestActivity:
            if (auto* act = dynamic_cast<MSG_ACTIVITY_INFO*>(reply.get())) {
                reply.release();
                // This is the second half of the first load: both records are now present, so the
                // strip can be built. The tier was already chosen when the club list came in.
                app->actInfo.reset(act);
                takeEntries();
                sortList();
                showHelp();
            }
            break;
        case kRequestClaim:
            onClaimReply(std::move(reply));
            break;
        case kRequestRefill:
            onRefillReply(std::move(reply));
            break;
        case kRequestBuyAuto:
            onBuyAutoReply(std::move(reply));
            break;
        default:
            break;
        }
    }
    GameApp* app = GameApp::getInstance();
    // Other code asks for a redraw of the energy bar through this flag. It is cleared before the
    // redraw, so a request is served once.
    if (app->energyDirty) {
        app->energyDirty = false;
        updateEnergy(0);
    }
}

void MainGameScene::onMatchReply(std::unique_ptr<MSG_HEAD> reply) {
    bMatchPending = false;
    GameApp* app = GameApp::getInstance();
    const int n = matchTeam;
    // A true result means the match has been handed over, and only then is the energy charged.
    // handOver receives the reply by reference and may empty it, hence the null test below.
    if (ModeMatchStart::handOver(this, reply, ModeMatchStart::kChallenge, bMatchStarted)) {
        deductEnergy(app->roleInfo.get(), PlayerAttributeUtils::getTeamCostEnergy(n));
        return;
    }
    if (!reply) return;
    const int code = shortResult(*reply);
    // A full card library is a plain notice: no record is in doubt, so the user stays on the map.
    if (code == kLibraryFull) {
        showToast(kMatchLibraryFullToast, kZReplyDialog);
        return;
    }
    refuse(reactionForCode(code), refusals::kClubMatch.textFor(code));
}

void MainGameScene::onAutoMatchReply(std::unique_ptr<MSG_HEAD> reply) {
    bAutoPending = false;
    GameApp* app = GameApp::getInstance();
    if (auto* list = dynamic_cast<MSG_ALLTEAMINFO_LIST*>(reply.get())) {
        MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
        // Charges for the matches actually reported, not for the number asked for. Three results
        // at a cost of 6 take 18 energy and three from the count.
        const int played = static_cast<int>(list->arrTeam.size());
        deductEnergy(role, static_cast<long long>(played) * PlayerAttributeUtils::getTeamCostEnergy(iAutoTeam));
        // The count is an unsigned byte, so the floor at zero comes before the cast; 2 left minus
        // 3 played would otherwise wrap round to 255.
        if (role) role->iAutoCount = static_cast<uint8_t>(std::max(0, role->iAutoCount - played));
        updateEnergy(0);
        setAutoCountShow();
        if (AllPlayerEndDialog* results = AllPlayerEndDialog::createWithInfo(*list)) addChild(results, 2);
        updateEnergy(0);
        return;
    }
    const int code = shortResult(*reply);
    if (code == kLibraryFull || code == kAutoMatchesUsedUp) {
        showToast(refusals::kAutoMatch.textFor(code).c_str(), kZReplyDialog);
        return;
    }
    refuse(reactionForCode(code), refusals::kAutoMatch.textFor(code));
}

void MainGameScene::onBuyAutoReply(std::unique_ptr<MSG_HEAD> reply) {
    auto* bought = dynamic_cast<MSG_ADDAUTOMATCH_RESPONSE*>(reply.get());
    // The server may answer with the full purchase record or with a bare result byte, and both end
    // up in one result. A bare 0 changes nothing, as it carries no new totals.
    const int result = bought ? bought->iResult : shortResult(*reply);
    if (result == 0 && bought) {
        if (MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get()) {
            // The remaining count and the diamonds are taken over from the server as totals, while
            // the day's purchases are added up here from the amount that was sent.
            role->iAutoCount = static_cast<uint8_t>(bought->iAutoCount & 0xff);
            role->iDiamond = static_cast<int32_t>(bought->iDiamond);
            role->iAutoBuyCount = static_cast<uint16_t>(role->iAutoBuyCount + iBuyCount);
        }
        setAutoCountShow();
        showToast("购买成功！", kZToast);
        removeChildByTag(kTagBuyAutoLayer);
        // The text belongs to the reply, which lives until this method returns. On a refusal the
        // purchase layer stays open, so another number can be tried.
        showTitles(bought->sText);
    } else if (result == 1) {
        showToast("购买次数超出上限！", kZToast);
    } else if (result == 2) {
        showToast("您的钻石不足！", kZToast);
    }
}

void MainGameScene::onClaimReply(std::unique_ptr<MSG_HEAD> reply) {
    GameApp* app = GameApp::getInstance();
    const int code = shortResult(*reply);
    const int d = iDifficulty;
    const int k = chestOnPage(iCurPage);
    // Code 1 says the chest was claimed before, so it is marked just as for a success; the screen
    // then agrees with the server. The chest is found by the centred page, not by anything in the
    // reply.
    if ((code == 0 || code == 1) && k >= 0) {
        if (PrizeSprite* chest = chests[k]) {
            chest->bClaimed = true;
            chest->showBeGet();
        }
        if (k == kFullChest) {
            // Same bit layout as in sortList: the tier for a full chest, twice the tier plus k for
            // the others.
            entry0.setBeGet(d);
        } else if (hasEntry7) {
            entry7.setBeGet(2 * d + k);
        }
        // Copies the marks back into the cached record; without this the next rebuild would show
        // the chest as unclaimed.
        if (MSG_ACTIVITY_INFO* act = app->actInfo.get()) {
            if (MSG_ACTIVITY_INFOITEM* e = act->getInfoItem(0)) *e = entry0;
            if (MSG_ACTIVITY_INFOITEM* e = act->getInfoItem(7)) *e = entry7;
        }
    }
    if (code == 0) {
        showToast("领取成功", kZToast);
        app->cleanPropsList();
        const int count = openedCount();
        if (k >= 0 && k != kFullChest) {
            // Moves on to the club after the chest only if that is the newest one, as after a win
            // that has just opened it. With 30 clubs a tier and a chest on page 10, tier 1 gives
            // 30 + 10 + 1 = 41, so the strip moves if 41 clubs are open.
            const int next = d * kClubsPerTier + getTeamIndexByPage(iCurPage + 1) + 1;
            if (next == count) {
                iPrePage = iCurPage;
                ++iCurPage;
                doScroll();
            }
        } else if (k == kFullChest && d < kTiers - 1 && count == (d + 1) * kClubsPerTier + 1) {
            doChoseSort(d + 1);
        }
    } else if (code == 1) {
        showToast("已领取过，无法继续领取", kZToast);
    } else if (code == 2) {
        showToast("未达到领取条件", kZToast);
    } else {
        refuse(reactionForCode(code), refusals::unexplained(code));
    }
}

void MainGameScene::onRefillReply(std::unique_ptr<MSG_HEAD> reply) {
    GameApp* app = GameApp::getInstance();
    auto* answer = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    // Handles both the record with a title text and a bare result byte. A reply of neither kind
    // gives -1, which matches no branch and changes nothing.
    const int result = answer ? answer->ival : shortResult(*reply);
    if (result == 0) {
        showToast("购买成功", kZToast);
        if (MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get()) {
            // Charged with the count from before this refill, the same one startRefill used for
            // its price check. Raising the count first would charge the next refill's price.
            role->iDiamond -= AddEnergyLayer::kRefillPricePerBuy * role->iEnergyBuyCount;
            role->iEnergy = GameUtil::getMaxEnergy();
            role->iEnergyBuyCount = static_cast<uint16_t>(role->iEnergyBuyCount + 1);
        }
        GameUtil::updateEnergy(this);
    } else if (result > 0) {
        // Whatever the refusal, the role record may be stale: it is fetched again.
        refuse(ErrorReaction::DropRoleRecord, refusals::kEnergyRefill.textFor(result));
    }
    if (answer) showTitles(answer->sText);
}
