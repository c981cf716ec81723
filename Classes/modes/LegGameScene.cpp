/*
 * Shows the league as four pages side by side, for season status, ranking, results and a prestige
 * exchange, plus a history panel that slides in from the right. Buttons and taps turn into
 * requests that all pass through one send, which refuses while another is pending. Update polls
 * for replies, and onReply stores the record and redraws the page that depends on it. The league
 * record pLegInfo is the shared state: its joined flag, stage and round decide what the other
 * pages may show, so it is asked for first. Pages are found by tag and rebuilt whole rather than
 * patched.
 */
#include "modes/LegGameScene.h"

#include <cstdio>
#include <cmath>
#include <ctime>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/LegTapArea.h"
#include "modes/ModeClubProfile.h"
#include "modes/ModeLayout.h"
#include "modes/ModeMatchStart.h"
#include "modes/ModeRequests.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"
#include "node/ColorLayer.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "platform/PlistReader.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCLegbuyDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/RefusalTexts.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using textformat::formatted;

namespace {

constexpr float kPagerHeight = 470;
constexpr float kSlideSeconds = 0.5f;
// Limit on horizontal finger travel, in points, below which a touch counts as a tap and not as a
// page drag.
constexpr float kTapTravel = 20;
constexpr int kZPanel = 1;
constexpr int kZShield = 3;
constexpr int kZProfile = 5;
// Values of the record's bReward: zero means there is no reward to show, one can be claimed, and
// other values are drawn as already claimed.
constexpr int kRewardReady = 1;
constexpr int kRewardClaimed = 2;
// Shortest reward or exchange reply that carries a prestige balance. A shorter one holds a result
// only, so its value field must not be copied into the league record.
constexpr size_t kPrestigeReplyBytes = 9;
// The history list runs down seven rows, then starts the next column.
constexpr int kHistoryPerColumn = 7;

const Rgb kPlainText(215, 238, 255);
const Rgb kScoreColour(210, 255, 0);
const Rgb kNameColour(200, 213, 222);
const Rgb kOwnNameColour(255, 168, 0);
const Rgb kOrange(255, 156, 0);
const Rgb kYellow(255, 255, 0);
const Rgb kHeadColour(196, 226, 249);
const Rgb kRowOdd(23, 47, 79);
const Rgb kRowEven(11, 28, 49);

constexpr const char* kReplayLater = "比赛延时进行";
constexpr const char* kPrestigeShort = "威望不足";
constexpr const char* kGuideText =
    "欢迎来到联赛\n\n联赛每三天一届,报名后将根据实力分组.\n每天定时进行3-4场,在赛况中查看对阵情况,及时应变.\n"
    "赛季结束后根据排名发放奖励,越高级联赛奖励越丰厚.";

// A tier's name and colour; a tier the table does not have shows no name
// in the default colour.
bool knownTier(int tier) { return tier >= 1 && tier <= 4; }
// The two tables are indexed differently: names start at 0 and colours are read at the tier
// itself. Tier 1 takes arrLeagueName[0] but arrQualityRGB[1].
std::string tierName(int tier) { return knownTier(tier) ? arrLeagueName[tier - 1] : ""; }
Rgb tierColour(int tier) { return knownTier(tier) ? arrQualityRGB[tier] : Rgb(255, 255, 255); }

std::tm localTime(uint32_t seconds) { return engine::Clock::localTime(seconds); }

// Compares calendar days and not elapsed time: 23:59 and 00:01 two minutes later are different
// days. The year is needed because the day of the year repeats.
bool sameDay(uint32_t a, uint32_t b) {
    const std::tm x = localTime(a);
    const std::tm y = localTime(b);
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

// A page picture, or an empty node of the picture's size where the art is missing.
engine::Node* pagePicture(const std::string& file, float width, float height) {
    // Callers add children to the result and read its content size for layout, so they need a node
    // even when the picture cannot be loaded.
    if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    engine::Node* stand = engine::Node::create();
    stand->setContentSize(engine::Size(width, height));
    return stand;
}

// Puts a tap area directly on the parent. onTouchEnded looks only at the direct children of a page
// or panel, so an area nested any deeper would not react. Returns null if the area cannot be made.
engine::Node* tapArea(engine::Node* parent, LegTapArea::Kind kind, uint32_t id, const Vec2& at, float w, float h,
                      const Vec2& anchor) {
    LegTapArea* area = LegTapArea::create(kind, id, w, h);
    if (!area) return nullptr;
    area->setAnchorPoint(anchor);
    area->setPosition(at);
    parent->addChild(area, 1);
    return area;
}

// A club's logo that opens its profile.
void clubLogo(engine::Node* parent, uint32_t clubId, int logo, const Vec2& at) {
    engine::Sprite* picture = engine::Sprite::create(formatted("team_slogo_%d.png", logo));
    // Without the picture the area still gets 80 by 80, so the club's profile can be opened even
    // when its logo is missing.
    const engine::Size size = picture ? picture->getContentSize() : engine::Size(80, 80);
    engine::Node* area = tapArea(parent, LegTapArea::Kind::Club, clubId, at, size.width, size.height, Vec2(0.5f, 0.5f));
    if (area && picture) {
        // The picture is a child of the area, so its position is measured from the area's corner
        // and not from the page.
        picture->setPosition(size.width / 2, size.height / 2);
        area->addChild(picture);
    }
}

}  // namespace

engine::Scene* LegGameScene::scene() { return ModeLayout::sceneWith<LegGameScene>(); }

LegGameScene* LegGameScene::create() { return engine::createAutoreleased<LegGameScene>(); }

LegGameScene::~LegGameScene() = default;

bool LegGameScene::init() {
    if (!engine::Layer::init()) return false;
    ModeLayout::takeTouches(this, kPriorityBlocker);
    buildScreen();
    return true;
}

engine::Node* LegGameScene::container() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

// Null while the page has not been built, or after refresh has removed it, so callers must check.
engine::Node* LegGameScene::page(int index) const {
    engine::Node* content = container();
    return content ? content->getChildByTag(kTagPageFirst + index) : nullptr;
}

// Compares names, not club ids, and only picks a text colour. Before the role record is loaded no
// name counts as the player's own.
bool LegGameScene::isOwnName(const std::string& name) const {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    return role && role->sName == name;
}

// Order matters here: chgScrollPoint writes to the title and the right button, and initStore needs
// the pager's container, so both come last.
void LegGameScene::buildScreen() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const float band = H - 32;
    ModeLayout::addBackdrop(this);
    // The title is centred 50 left of the middle and the season text starts 50 right of it, so the
    // season can grow to the right without moving the title.
    titleLabel = ModeLayout::label(this, "联赛", 40, Vec2(W / 2 - 50, band + 5), Rgb(255, 255, 255), Vec2(0.5f, 0.5f),
                                   GameUtil::getTTF(), 1);
    if (titleLabel) {
        titleLabel->setTag(kTagTitle);
        GameUtil::createStroke(titleLabel, Rgb(0, 0, 0), false, 2);
    }
    seasonLabel = ModeLayout::label(this, "(第 1 赛季)", 22, Vec2(W / 2 + 50, band), Rgb(255, 255, 255),
                                    Vec2(0, 0.5f), GameUtil::getTTF(), 1);
    if (seasonLabel) {
        seasonLabel->setTag(kTagSeason);
        GameUtil::createStroke(seasonLabel, Rgb(5, 48, 107), false, 2);
    }

    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    addChild(buttons, 1, kTagMenu);
    const ModeLayout::BottomButtons corners = ModeLayout::addBottomButtons(
        this, buttons, this, MENU_HANDLER(LegGameScene::doMenu), kTagBack, kTagRight, "历史", kTagRightBackdrop);
    // Kept so that page changes and the history panel can show, hide and relabel the corner button
    // together with its backdrop.
    rightButton = corners.right;
    rightBackdrop = corners.rightBackdrop;

    engine::ScrollView* view = ModeLayout::addPager(this, this, kPages, kPagerHeight, 230, kTagScroll);
    view->setContentOffset(Vec2(0, 0));
    // The pages come to life with the league's state.
    view->setTouchEnabled(false);
    // Must be set before the dots are drawn and before chgScrollPoint runs, as both work from the
    // current page.
    iCurPage = kPageStatus;
    ModeLayout::addPageDots(this, kPages, iCurPage);

    // Called by hand once to give the first page its title and button. No league record exists
    // yet, so the top bar waits for the first reply.
    chgScrollPoint();
    // The exchange page comes from a local table and needs no reply, so it is built at once, while
    // the other three wait for the server.
    initStore();
}

// Polling starts before the league is asked for, and the request is repeated each time the layer
// enters the stage.
void LegGameScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    getLegInfo();
}

void LegGameScene::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

// ---- Requests ----

bool LegGameScene::send(int, std::unique_ptr<CCMutableData> request) {
    // A request made while another is pending is dropped, not queued, and false is returned. The
    // user has to press again, or a later page change asks again.
    if (ModeRequests::busy(this)) return false;
    ModeRequests::send(this, std::move(request), ModeRequests::kZWait);
    return true;
}

bool LegGameScene::sendPlain(int id) { return send(id, ModeRequests::start(id)); }

void LegGameScene::getLegInfo() { sendPlain(kRequestInfo); }
void LegGameScene::getRankInfo() { sendPlain(kRequestRank); }
void LegGameScene::getResultInfo() { sendPlain(kRequestResults); }
void LegGameScene::getHis() { sendPlain(kRequestHistory); }

void LegGameScene::doSignUp() {
    if (!pLegInfo) return;
    // The first season signs up while it opens; afterwards the next one.
    const bool firstOpening = pLegInfo->iSeason == 1 && pLegInfo->bStage == 1;
    // The number goes out as two bytes. Season 1 in stage 1 sends 1, season 1 in stage 3 sends 2,
    // and season 4 sends 5.
    const unsigned season = firstOpening ? 1u : pLegInfo->iSeason + 1u;
    auto request = ModeRequests::start(kRequestSignUp);
    request->addBytes(season, 2);
    send(kRequestSignUp, std::move(request));
}

void LegGameScene::doGetReward() {
    if (!pLegInfo) return;
    auto request = ModeRequests::start(kRequestReward);
    // The reward is named by the id from the league record, so a claim needs that record to be
    // loaded.
    request->addBytes(pLegInfo->iRewardId, 4);
    send(kRequestReward, std::move(request));
}

void LegGameScene::doHis(uint32_t matchId) {
    auto request = ModeRequests::start(kRequestReplay);
    request->addBytes(matchId, 4);
    send(kRequestReplay, std::move(request));
}

// Slots count from 0 here and from 1 in the request: index 0 is sent as 1. The slot takes two
// bytes and the count one.
void LegGameScene::doBuy(int index, int count) {
    auto request = ModeRequests::start(kRequestBuy);
    request->addBytes(static_cast<unsigned int>(index + 1), 2);
    request->addBytes(static_cast<unsigned int>(count), 1);
    send(kRequestBuy, std::move(request));
}

// The dialog reports only a quantity. The slot is the one doMenu stored in iBuyIndex when the
// exchange button was pressed.
void LegGameScene::delegateDoBuy(int count) { doBuy(iBuyIndex, count); }

// The value is the chosen quantity; zero or less sends nothing.
void LegGameScene::closeDialog(int value, int tag) {
    // The quantity dialog is the one dialog that reports back here.
    if (tag == CCLegbuyDialog::kSource && value > 0) delegateDoBuy(value);
}

// ---- Pages ----

void LegGameScene::setTitle(const char* text) {
    if (!titleLabel) return;
    titleLabel->setString(text);
    // The outline is applied again after each text change, as initLeg does for the season label.
    GameUtil::createStroke(titleLabel, Rgb(0, 0, 0), false, 2);
}

// One button serves two purposes, refresh on the status page and history on the results page.
// doMenu picks the action by the current page and not by this text, so the two must be kept in
// step.
void LegGameScene::showRightBtn(const char* text) {
    if (rightButton) {
        rightButton->setVisible(true);
        rightButton->addString(text);
    }
    if (rightBackdrop) rightBackdrop->setVisible(true);
}

void LegGameScene::unShowRightBtn() {
    if (rightButton) rightButton->setVisible(false);
    if (rightBackdrop) rightBackdrop->setVisible(false);
}

// Sets title and corner button for the current page and loads its data on first sight. A record
// that is already there is reused until refresh drops it; if the request is refused because
// another is pending, the record stays empty and the next call tries again.
void LegGameScene::chgScrollPoint() {
    MyScrollTool::chgScrollPoint();
    switch (iCurPage) {
    case kPageStatus:
        showRightBtn("刷新");
        setTitle("联赛");
        break;
    case kPageRank:
        unShowRightBtn();
        setTitle("排名");
        if (!pRankList) getRankInfo();
        break;
    case kPageResults:
        showRightBtn("历史");
        setTitle("赛况");
        if (!pResultInfo) getResultInfo();
        break;
    default:
        unShowRightBtn();
        setTitle("兑换");
        break;
    }
    // The bar's content depends on the page, so it is redrawn on each change, but only once there
    // is a record to read.
    if (pLegInfo) chgTopInfo();
}

// Replaces the whole bar. The exchange page shows the prestige balance, and the other pages show
// tier and group.
void LegGameScene::chgTopInfo() {
    removeChildByTag(kTagTopBar);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* bar = engine::Node::create();
    bar->setContentSize(engine::Size(win.width, 60));
    bar->setPosition(0, win.height - 60);
    addChild(bar, 1, kTagTopBar);
    const float y = 25;
    if (iCurPage == kPageExchange) {
        const unsigned prestige = pLegInfo ? pLegInfo->iPrestige : 0;
        engine::TextLabel* value =
            ModeLayout::label(bar, std::to_string(prestige), 26, Vec2(win.width - 20, y), kYellow, Vec2(1, 0.5f));
        // The number is anchored at the right edge and its caption ends 10 before it, so the pair
        // stays together at any length. On a 960 wide screen with a number 52 wide, the caption
        // ends at 960 - 20 - 52 - 10 = 878.
        const float left = win.width - 20 - (value ? value->getContentSize().width : 0) - 10;
        ModeLayout::label(bar, "威望:", 26, Vec2(left, y), Rgb(255, 255, 255), Vec2(1, 0.5f));
        return;
    }
    engine::TextLabel* caption = ModeLayout::label(bar, "赛制:", 26, Vec2(20, y), Rgb(255, 255, 255), Vec2(0, 0.5f));
    if (!pLegInfo) return;
    const float x = 20 + (caption ? caption->getContentSize().width : 0) + 10;
    // Joined equal to 1 with stage 3 means the player's season is being played, and the same test
    // guards the other pages. A player who joined but is still in stage 1 or 2 gets the caption
    // alone, as there is no group to name yet.
    if (pLegInfo->bJoined == 1 && pLegInfo->bStage == 3) {
        ModeLayout::label(bar, tierName(pLegInfo->bLeague), 26, Vec2(x, y), tierColour(pLegInfo->bLeague), Vec2(0, 0.5f));
        engine::TextLabel* group = ModeLayout::label(bar, formatted("第%d组", pLegInfo->iGroup), 26,
                                                     Vec2(win.width - 20, y), kYellow, Vec2(1, 0.5f));
        const float left = win.width - 20 - (group ? group->getContentSize().width : 0) - 10;
        ModeLayout::label(bar, "组别:", 26, Vec2(left, y), Rgb(255, 255, 255), Vec2(1, 0.5f));
    } else if (pLegInfo->bJoined == 0) {
        ModeLayout::label(bar, "未报名", 26, Vec2(x, y), tierColour(pLegInfo->bLeague), Vec2(0, 0.5f));
    }
}

// Rebuilds the status page from the league record. It removes the old page first, so it can be
// called after each change to the record, as the sign-up and reward replies do.
void LegGameScene::initLeg() {
    engine::Node* content = container();
    if (!pLegInfo || !content) return;
    const MSG_LEGGAME_RESPONSE& info = *pLegInfo;
    chgTopInfo();
    if (seasonLabel) {
        seasonLabel->setString(formatted("(第 %d 赛季)", info.iSeason));
        GameUtil::createStroke(seasonLabel, Rgb(5, 48, 107), false, 2);
    }
    content->removeChildByTag(kTagPageFirst + kPageStatus);
    const float pageWidth = static_cast<float>(iPageWidth);

    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    // The large background is loaded with 16 bits per pixel to save texture memory. The default is
    // global, so the former format must be put back straight after, or later textures would load
    // with reduced colour too.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Node* bg = pagePicture("leg_1_bg.png", 940, 460);
    engine::Texture::setDefaultPixelFormat(before);
    bg->setAnchorPoint(Vec2(0.5f, 0.5f));
    bg->setPosition(pageWidth / 2, 230);
    content->addChild(bg, 0, kTagPageFirst + kPageStatus);
    const engine::Size size = bg->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    bg->addChild(menu, 2, kTagStatusMenu);
    const engine::MenuHandler press = MENU_HANDLER(LegGameScene::doMenu);
    const char* font = GameUtil::getTTF();
    // Names are drawn in the highlight colour when they match the player's own.
    auto name = [this, bg](const std::string& text, const Vec2& at) {
        ModeLayout::label(bg, text, 22, at, isOwnName(text) ? kOwnNameColour : kNameColour);
    };

    const bool playing = info.bJoined == 1 && info.bStage == 3;
    if (playing) {
        ModeLayout::picture(bg, formatted("leg_player%d.png", info.bLeague), centre);
        // The spaces leave room for the round number, which is drawn separately further down and
        // only when a last match exists.
        ModeLayout::label(bg, "第          轮", 34, Vec2(95, 375), kPlainText, Vec2(0.5f, 0), font);
        ModeLayout::picture(bg, "leg_1_left.png", Vec2(192, 298));
        ModeLayout::label(bg, "下一轮", 34, Vec2(635, 375), kPlainText, Vec2(0.5f, 0), font);
        ModeLayout::picture(bg, "leg_1_right.png", Vec2(749, 319));
        // After the last round there is no next match, so its time, names and logos are left out.
        if (info.bRound != kLastRound) {
            // Only two words are used: a time on the current date reads as today, any other date
            // as tomorrow.
            const bool today = sameDay(info.iNextTime, static_cast<uint32_t>(GameUtil::getTimes()));
            ModeLayout::label(bg, today ? "今日" : "明日", 26, Vec2(770, 390), kScoreColour);
            const std::tm next = localTime(info.iNextTime);
            char clock[32];
            // Both parts are padded to two digits with a gap between them, so 9:05 gives 09 and
            // 05.
            std::snprintf(clock, sizeof clock, "%02d     %02d", next.tm_hour, next.tm_min);
            ModeLayout::label(bg, clock, 26, Vec2(865, 390), Rgb(255, 144, 0));
            name(info.sNextTeam1, Vec2(660, 325));
            name(info.sNextTeam2, Vec2(837, 325));
            clubLogo(bg, info.iNextTeamId1, info.bNextLogo1, Vec2(660, 260));
            clubLogo(bg, info.iNextTeamId2, info.bNextLogo2, Vec2(837, 260));
        }
    } else {
        if (engine::Sprite* dunk = ModeLayout::picture(bg, "login_dunk.png", Vec2(size.width, size.height - 2), Vec2(1, 1))) {
            dunk->setFlipX(true);
        }
        if (engine::Sprite* left = ModeLayout::picture(bg, "leg_player3.png", Vec2(centre.x - 150, centre.y))) left->setScale(0.7f);
        if (engine::Sprite* right = ModeLayout::picture(bg, "leg_player2.png", Vec2(centre.x + 150, centre.y))) right->setScale(0.7f);
        ModeLayout::picture(bg, "leg_player4.png", centre);
        const char* phase = nullptr;
        // Stage 3 with a joined player was handled above, so a joined player here is either in
        // sign-up (stage 1) or in grouping. A player who has not joined sees the sign-up phase in
        // stage 1 and otherwise the text for not signed up. Other joined values show no phase.
        if (info.bJoined == 1) phase = info.bStage == 1 ? "报名期" : "分组期";
        else if (info.bJoined == 0) phase = info.bStage == 1 ? "报名期" : "未报名";
        if (phase) ModeLayout::label(bg, phase, 34, Vec2(95, 375), kPlainText, Vec2(0.5f, 0), font);
    }

    if (info.bHasLast != 0) {
        // One area covers the whole last match, x 20 to 340 and y 223 to 338, so a tap on either
        // score or name asks for that match's replay.
        tapArea(bg, LegTapArea::Kind::Match, info.iLastMatchId, Vec2(20, 223), 320, 115, Vec2(0, 0));
        ModeLayout::label(bg, std::to_string(info.iLastScore1), 26, Vec2(95, 265), kScoreColour);
        ModeLayout::label(bg, std::to_string(info.iLastScore2), 26, Vec2(270, 265), kScoreColour);
        name(info.sLastTeam1, Vec2(95, 325));
        name(info.sLastTeam2, Vec2(270, 325));
        ModeLayout::label(bg, std::to_string(info.bRound), 48, Vec2(95, 370), kScoreColour, Vec2(0.5f, 0), font);
    }

    ModeLayout::label(bg, "下一届联赛报名处", 26, Vec2(130, 133), kPlainText);
    const Vec2 signAt(130, 65);
    // Sign-up is offered while the first season opens and while any season is being played, which
    // matches the season doSignUp sends. In stage 2 a notice asks to wait, and in stage 1 of a
    // later season nothing is drawn under the heading.
    if ((info.iSeason == 1 && info.bStage == 1) || info.bStage == 3) {
        if (info.bSigned == 0) {
            if (MyMenuItem* sign = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
                sign->addString("我要报名", 30);
                sign->setPosition(signAt);
                menu->addChild(sign, 0, kTagSignUp);
            }
        } else {
            engine::Node* stamp = ModeLayout::picture(bg, "leg_1_signed.png", signAt);
            const std::tm signedAt = localTime(info.iSignTime);
            char when[48];
            // Months in tm count from 0, so 5 March at 14:00 has tm_mon 2 and is written with a 3.
            std::snprintf(when, sizeof when, "%d月%d日%d时", signedAt.tm_mon + 1, signedAt.tm_mday, signedAt.tm_hour);
            // With the stamp present the date is placed in the stamp's own coordinates; without it
            // the date takes the stamp's place on the page.
            ModeLayout::label(stamp ? stamp : bg, when, 20, stamp ? Vec2(160, 25) : signAt, kOrange, Vec2(0, 0.5f));
        }
    } else if (info.bStage == 2) {
        ModeLayout::label(bg, "分组中请稍后报名", 26, signAt, kOrange);
    }

    if (info.bReward != 0) {
        char line[96];
        // The spaces between season and rank are room for the tier name, which is centred on the
        // same point at a higher z order so that it can have its own colour.
        std::snprintf(line, sizeof line, "第%d届                   第%d名", info.iRewardSeason, info.bRewardRank);
        ModeLayout::label(bg, line, 26, Vec2(775, 133), kPlainText);
        ModeLayout::label(bg, tierName(info.bRewardLeague), 26, Vec2(775, 133), tierColour(info.bRewardLeague),
                          Vec2(0.5f, 0.5f), nullptr, 1);
        // The button appears only while the reward can be claimed. onReward changes bReward and
        // rebuilds the page, which swaps the button for the claimed picture.
        if (info.bReward == kRewardReady) {
            if (MyMenuItem* claim = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
                claim->addString("领取威望", 30);
                claim->setPosition(816, 65);
                menu->addChild(claim, 0, kTagClaim);
            }
        } else {
            ModeLayout::picture(bg, "activity_get.png", Vec2(816, 65));
        }
        ModeLayout::picture(bg, "leg_1_weiwang.png", Vec2(635, 50));
        ModeLayout::label(bg, "威望:", 20, Vec2(600, 50), kPlainText);
        ModeLayout::label(bg, std::to_string(info.iRewardPrestige), 20, Vec2(640, 50), tierColour(info.bRewardLeague),
                          Vec2(0, 0.5f));
    }
}

// Draws whatever is known: the heading and the empty striped rows always appear once the pager
// exists, and clubs are added only during play and with a ranking loaded.
void LegGameScene::initRank() {
    chgTopInfo();
    engine::Node* content = container();
    if (!content) return;
    content->removeChildByTag(kTagPageFirst + kPageRank);
    const float pageWidth = static_cast<float>(iPageWidth);
    engine::Node* layer = engine::Node::create();
    layer->setContentSize(engine::Size(960, 445));
    // Centres the 960 wide table on the second page. With pages 1136 wide it starts at 1136 + 568
    // - 480 = 1224.
    layer->setPosition(pageWidth + pageWidth / 2 - 480, 10);
    content->addChild(layer, 0, kTagPageFirst + kPageRank);
    const float columns[] = {75, 280, 510, 632, 763, 883};
    const char* heads[] = {"排名", "球队", "胜", "负", "连胜场数", "净胜分"};
    const bool playing = pLegInfo && pLegInfo->bJoined == 1 && pLegInfo->bStage == 3;
    // Band 0 is the heading and bands 1 to 8 are the clubs. Each is 49 high and they run downwards
    // from 392, so the eighth club sits at 392 - 8 * 49 = 0.
    for (int i = 0; i < 9; ++i) {
        const Rgb colour = i % 2 == 1 ? kRowOdd : kRowEven;
        engine::ColorLayer* band = engine::ColorLayer::create(engine::Rgba(colour.r, colour.g, colour.b, 255), 960, 49);
        band->setPosition(0, 392 - 49 * float(i));
        layer->addChild(band);
        if (i == 0) {
            for (int c = 0; c < 6; ++c) ModeLayout::label(band, heads[c], 24, Vec2(columns[c], 25), kHeadColour);
            continue;
        }
        if (!playing || !pRankList) continue;
        // From the first round on, a row shows the club placed there.
        const MSG_LEGRANK_ITEM* entry = nullptr;
        if (pLegInfo->bRound == 0) {
            // Before the first round the list's own order is used and bRank is ignored. The
            // ranking must hold at least eight entries, as indexes 0 to 7 are read.
            entry = &pRankList->arrRank[i - 1];
        } else {
            // The search does not stop at a match, so if two clubs share a rank the later one is
            // shown, and a rank that nobody holds leaves its band empty.
            for (const MSG_LEGRANK_ITEM& e : pRankList->arrRank) {
                if (e.bRank == i) entry = &e;
            }
        }
        if (!entry) continue;
        // The tap area covers the band exactly and also holds the row's texts, so their positions
        // are measured from the row's corner.
        engine::Node* row = tapArea(layer, LegTapArea::Kind::Club, entry->iTeamId, band->getPosition(), 960, 49, Vec2(0, 0));
        if (!row) continue;
        if (i <= 3) {
            // The first three places use a picture and fall back to the plain number when it
            // cannot be loaded.
            if (!ModeLayout::picture(row, formatted("rank_%d.png", i), Vec2(columns[0], 25))) {
                ModeLayout::label(row, std::to_string(i), 26, Vec2(columns[0], 25), Rgb(199, 235, 255));
            }
        } else {
            ModeLayout::label(row, std::to_string(i), 26, Vec2(columns[0], 25), Rgb(199, 235, 255));
        }
        ModeLayout::label(row, entry->sTeamName, 26, Vec2(columns[1], 25),
                          isOwnName(entry->sTeamName) ? kOwnNameColour : kNameColour);
        ModeLayout::label(row, std::to_string(entry->bWin), 26, Vec2(columns[2], 25), Rgb(138, 255, 0));
        ModeLayout::label(row, std::to_string(entry->bLose), 26, Vec2(columns[3], 25), Rgb(255, 0, 0));
        ModeLayout::label(row, std::to_string(entry->bStreak), 26, Vec2(columns[4], 25), Rgb(199, 235, 255));
        ModeLayout::label(row, std::to_string(entry->iNetScore), 26, Vec2(columns[5], 25), Rgb(199, 235, 255));
    }
}

// Builds the results page in steps: headings and lines first, the round number if the player's
// season is being played, and the matches once the results have arrived. Each missing condition
// leaves the page as far as it got.
void LegGameScene::initGameInfo() {
    chgTopInfo();
    engine::Node* content = container();
    if (!content) return;
    content->removeChildByTag(kTagPageFirst + kPageResults);
    const float pageWidth = static_cast<float>(iPageWidth);
    engine::Node* bg = pagePicture("leg_sk_bg.png", 900, 440);
    bg->setAnchorPoint(Vec2(0, 0));
    bg->setPosition(2 * pageWidth + pageWidth / 2 - bg->getContentSize().width / 2, 10);
    content->addChild(bg, 0, kTagPageFirst + kPageResults);
    const char* font = GameUtil::getTTF();
    ModeLayout::label(bg, "第          轮", 34, Vec2(230, 400), kPlainText, Vec2(0.5f, 0), font);
    ModeLayout::label(bg, "下一轮对阵", 34, Vec2(720, 400), kPlainText, Vec2(0.5f, 0), font);
    for (float x : {230.0f, 720.0f}) {
        if (engine::Sprite* line = ModeLayout::picture(bg, "line.png", Vec2(x, 387))) line->setScaleX(400);
    }
    if (!pLegInfo || pLegInfo->bJoined != 1 || pLegInfo->bStage != 3) return;
    ModeLayout::label(bg, std::to_string(pLegInfo->bRound), 42, Vec2(230, 395), kScoreColour, Vec2(0.5f, 0), font);
    if (!pResultInfo) return;
    auto name = [this, bg](const std::string& text, const Vec2& at) {
        ModeLayout::label(bg, text, 22, at, isOwnName(text) ? kOwnNameColour : kNameColour);
    };
    // Round 0 has no played matches, so the left column stays empty. The last round has no
    // following one, so the right column does. Rounds between them fill both.
    if (pLegInfo->bRound != 0) {
        // Lower edges of the result rows, one for each of the kEntries matches. They lie 90 apart
        // and each tap area is 80 high: the first covers 293 to 373 and the second 203 to 283, so
        // a tap cannot hit two matches.
        const float ys[] = {293, 203, 113, 23};
        for (int i = 0; i < MSG_LEGRESULT_INFO::kEntries; ++i) {
            const MSG_LEGTEAMSCORE_ITEM& score = pResultInfo->arrScore[i];
            const float y = ys[i];
            tapArea(bg, LegTapArea::Kind::Match, score.iMatchId, Vec2(34, y), 390, 80, Vec2(0, 0));
            ModeLayout::picture(bg, "leg_sk_left.png", Vec2(120, y + 27));
            ModeLayout::picture(bg, "leg_sk_left.png", Vec2(338, y + 27));
            ModeLayout::label(bg, std::to_string(score.iScore1), 26, Vec2(120, y + 27), kScoreColour, Vec2(0.5f, 0.5f), nullptr, 1);
            ModeLayout::label(bg, std::to_string(score.iScore2), 26, Vec2(338, y + 27), kScoreColour, Vec2(0.5f, 0.5f), nullptr, 1);
            ModeLayout::label(bg, ":", 26, Vec2(229, y + 30), kScoreColour);
            name(score.sTeamName1, Vec2(120, y + 67));
            name(score.sTeamName2, Vec2(338, y + 67));
        }
    }
    if (pLegInfo->bRound != kLastRound) {
        // These are the vertical centres of the logo frames, not lower edges as in the left
        // column. They also need one value for each entry.
        const float ys[] = {325, 235, 145, 55};
        for (int i = 0; i < MSG_LEGRESULT_INFO::kEntries; ++i) {
            const MSG_LEGTEAM_ITEM& pair = pResultInfo->arrTeam[i];
            const float y = ys[i];
            ModeLayout::picture(bg, "leg_sk_right.png", Vec2(615, y));
            ModeLayout::picture(bg, "leg_sk_right.png", Vec2(831, y));
            ModeLayout::label(bg, "VS", 26, Vec2(724, y + 3), kOwnNameColour, Vec2(0.5f, 0.5f), font);
            clubLogo(bg, pair.iTeamId1, pair.bLogo1, Vec2(615, y));
            clubLogo(bg, pair.iTeamId2, pair.bLogo2, Vec2(831, y));
            name(pair.sTeamName1, Vec2(615, y + 40));
            name(pair.sTeamName2, Vec2(831, y + 40));
        }
    }
}

// Adds the exchange page without removing an earlier one, so it must run only once, from
// buildScreen.
void LegGameScene::initStore() {
    engine::Node* content = container();
    if (!content) return;
    const float pageWidth = static_cast<float>(iPageWidth);
    engine::Node* layer = engine::Node::create();
    layer->setContentSize(engine::Size(960, 445));
    layer->setPosition(3 * pageWidth + pageWidth / 2 - 480, 10);
    content->addChild(layer, 0, kTagPageFirst + kPageExchange);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 1, kTagExchangeMenu);
    exchangeList = engine::PlistReader::readDictionaryFromFile("LegExchange.plist").objectForKey("prestige");
    const engine::MenuHandler press = MENU_HANDLER(LegGameScene::doMenu);
    for (int i = 0; i < kExchangeSlots; ++i) {
        // Five slots to a row, with integer division picking the row. Index 0 lands at (110,
        // 342.5), and index 7 is column 2 of the second row, at (480, 102.5).
        const Vec2 at(110 + 185 * float(i % 5), 342.5f - 240 * float(i / 5));
        engine::Node* frame = pagePicture("leg_1_reward.png", 170, 220);
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        frame->setPosition(at);
        layer->addChild(frame);
        // When the table has fewer entries than there are slots, the rest keep their empty frame
        // and get no price or button.
        if (static_cast<size_t>(i) >= exchangeList.count()) continue;
        const engine::Value& entry = exchangeList.objectAtIndex(static_cast<size_t>(i));
        const float fw = frame->getContentSize().width;
        // The picture's number is the item id less 10000, so item 10012 uses ET12.png.
        if (engine::Sprite* item = ModeLayout::picture(frame, formatted("ET%d.png", entry.objectForKey("item_id").intValue() - 10000),
                                                       Vec2(fw / 2, 160))) {
            if (engine::TextLabel* one = ModeLayout::label(item, "1", 25, Vec2(item->getContentSize().width - 10, 10))) {
                GameUtil::createStroke(one, Rgb(0, 0, 0), false, 2);
            }
        }
        ModeLayout::label(frame, formatted("%d威望", entry.objectForKey("cost").intValue()), 20, Vec2(fw / 2, 96),
                          Rgb(225, 239, 251));
        if (MyMenuItem* buy = MyMenuItem::createWithFileName("sort_btn_green.png", this, press)) {
            buy->addString("兑换", 30);
            // The button belongs to the page's menu and not to the frame, so it is placed from the
            // slot's centre in page coordinates.
            buy->setPosition(at.x, at.y - 65);
            // The tag carries the slot: doMenu subtracts kTagExchangeFirst to get the index back.
            menu->addChild(buy, 0, kTagExchangeFirst + i);
        }
    }
}

// ---- The history panel ----

void LegGameScene::openHistory() {
    // Set before the request, because the reply opens the panel only while this flag is still set.
    // A list that is already loaded opens it at once.
    bShowHis = true;
    if (pHisList) {
        initHis();
    } else {
        getHis();
    }
}

void LegGameScene::initHis() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // closeHistory only slides the panel away, so the previous one may still be here off screen
    // and has to go before a new one takes its tag.
    removeChildByTag(kTagHistory);
    engine::Node* panel = pagePicture("leg_sk_bg.png", 900, 440);
    panel->setAnchorPoint(Vec2(0, 0));
    // Starts one screen to the right of its resting place. With a 960 wide screen and a 900 wide
    // panel it begins at 990, and the slide of -960 brings it to 30, which is centred.
    panel->setPosition(1.5f * win.width - panel->getContentSize().width / 2, win.height / 2 - 220);
    addChild(panel, kZPanel, kTagHistory);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu);
    if (pLegInfo && pLegInfo->bJoined == 1 && pLegInfo->bStage == 3 && pHisList) {
        for (size_t i = 0; i < pHisList->arrScore.size(); ++i) {
            const MSG_LEGTEAMSCORE_ITEM& match = pHisList->arrScore[i];
            // The match index splits into column and row. Index 9 is column 1, row 2: x0 is 495
            // and dy is -120, so its tap area starts at (509, 268).
            const float x0 = 495 * float(i / kHistoryPerColumn);
            const float dy = -60 * float(i % kHistoryPerColumn);
            tapArea(panel, LegTapArea::Kind::Match, match.iMatchId, Vec2(x0 + 14, 388 + dy), 430, 40, Vec2(0, 0));
            ModeLayout::picture(panel, "leg_sk_left.png", Vec2(x0 + 190, 405 + dy));
            ModeLayout::picture(panel, "leg_sk_left.png", Vec2(x0 + 268, 405 + dy));
            ModeLayout::label(panel, std::to_string(match.iScore1), 18, Vec2(x0 + 190, 405 + dy), kScoreColour, Vec2(0.5f, 0.5f), nullptr, 1);
            ModeLayout::label(panel, std::to_string(match.iScore2), 18, Vec2(x0 + 268, 405 + dy), kScoreColour, Vec2(0.5f, 0.5f), nullptr, 1);
            ModeLayout::label(panel, ":", 18, Vec2(x0 + 229, 408 + dy), kScoreColour);
            // The left name is anchored at its right end and the right name at its left end, so
            // long names grow away from the scores.
            ModeLayout::label(panel, match.sTeamName1, 18, Vec2(x0 + 157, 405 + dy),
                              isOwnName(match.sTeamName1) ? kOwnNameColour : kNameColour, Vec2(1, 0.5f));
            ModeLayout::label(panel, match.sTeamName2, 18, Vec2(x0 + 300, 405 + dy),
                              isOwnName(match.sTeamName2) ? kOwnNameColour : kNameColour, Vec2(0, 0.5f));
        }
    }
    // The slide's shield keeps every request back until the panel is in place.
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* shield = LoadingLayer::create()) addChild(shield, kZShield, LoadingLayer::kTag);
    }
    setTitle("历史");
    const Vec2 slide(-win.width, 0);
    if (pScrollView) {
        // Pager and panel move by the same distance in the same time, but only the pager's
        // sequence ends in a callback. That callback lifts the shield, so both are in place by
        // then.
        pScrollView->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, slide),
                                                        engine::Call::create(this, &LegGameScene::historyOpened)));
    }
    panel->runAction(engine::MoveBy::create(kSlideSeconds, slide));
    // The exchange page lies just right of the results page, so the slide carries it towards the
    // place where the panel comes to rest. Its menu is switched off so that its buttons do not
    // answer while the history is open.
    if (engine::Node* exchange = page(kPageExchange)) {
        if (auto* menuOfPage = dynamic_cast<engine::Menu*>(exchange->getChildByTag(kTagExchangeMenu))) menuOfPage->setEnabled(false);
    }
}

// Ends the slide in. The corner button is hidden because the history is already open, and the back
// button is now the way to leave it.
void LegGameScene::historyOpened() {
    removeChildByTag(LoadingLayer::kTag);
    unShowRightBtn();
}

// Mirrors the slide of initHis, with the shield up until historyClosed. The panel is left off
// screen for the next initHis to remove.
void LegGameScene::closeHistory() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* shield = LoadingLayer::create()) addChild(shield, kZShield, LoadingLayer::kTag);
    }
    // Cleared at the start, so that back leaves the screen again and taps go to the current page
    // and not to the panel.
    bShowHis = false;
    setTitle("赛况");
    const Vec2 slide(win.width, 0);
    if (pScrollView) {
        pScrollView->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, slide),
                                                        engine::Call::create(this, &LegGameScene::historyClosed)));
    }
    if (engine::Node* panel = getChildByTag(kTagHistory)) panel->runAction(engine::MoveBy::create(kSlideSeconds, slide));
}

// Undoes what opening changed: the shield goes, the history button returns and the exchange
// buttons answer again.
void LegGameScene::historyClosed() {
    removeChildByTag(LoadingLayer::kTag);
    showRightBtn("历史");
    if (engine::Node* exchange = page(kPageExchange)) {
        if (auto* menuOfPage = dynamic_cast<engine::Menu*>(exchange->getChildByTag(kTagExchangeMenu))) menuOfPage->setEnabled(true);
    }
}

// ---- Buttons and taps ----

void LegGameScene::refresh() {
    pLegInfo.reset();
    pRankList.reset();
    pResultInfo.reset();
    pHisList.reset();
    if (engine::Node* content = container()) content->removeChildByTag(kTagPageFirst + kPageStatus);
    getLegInfo();
}

// Handles all buttons of the screen by their tag. Senders that are not nodes are ignored.
void LegGameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kTagBack) {
        // With the history open, back closes the panel and does not leave the screen. While a
        // slide or a request is running the press is ignored, so that a second slide cannot start
        // on top of the first.
        if (bShowHis) {
            if (!ModeRequests::busy(this)) closeHistory();
            return;
        }
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kHomeHub));
        return;
    }
    if (tag == kTagRight) {
        // Checked before refresh throws the records away: otherwise the new request would be
        // refused and the screen left with no data.
        if (ModeRequests::busy(this)) return;
        if (iCurPage == kPageStatus) {
            refresh();
        } else {
            openHistory();
        }
        return;
    }
    if (tag == kTagSignUp) {
        doSignUp();
        return;
    }
    if (tag == kTagClaim) {
        doGetReward();
        return;
    }
    if (tag >= kTagExchangeFirst && tag < kTagExchangeFirst + kExchangeSlots) {
        // Remembered until the quantity dialog closes, as the dialog does not report the slot.
        iBuyIndex = tag - kTagExchangeFirst;
        // The price is read again: the table is not cached.
        const engine::Value list = engine::PlistReader::readDictionaryFromFile("LegExchange.plist").objectForKey("prestige");
        if (static_cast<size_t>(iBuyIndex) >= list.count()) return;
        const int cost = list.objectAtIndex(static_cast<size_t>(iBuyIndex)).objectForKey("cost").intValue();
        const long long prestige = pLegInfo ? pLegInfo->iPrestige : 0;
        // Tests the price of one unit only; the quantity is chosen afterwards in the dialog. A
        // balance equal to the price is enough, and a missing league record counts as a balance of
        // 0.
        if (prestige < cost) {
            ModeRequests::toast(this, kPrestigeShort);
            return;
        }
        // The dialog receives a plain pointer, and the league record stays owned by pLegInfo.
        if (CCLegbuyDialog* dialog = CCLegbuyDialog::creatWithInfo(cost, pLegInfo.get())) {
            dialog->pDelegate = this;
            addChild(dialog, ModeRequests::kZReply);
        }
    }
}

// Records where the touch and the pager's offset started, and returns true to claim the touch so
// that its end is reported here too.
bool LegGameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void LegGameScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    const Vec2 end = touch->getLocation();
    // Only sideways movement is measured: from x 300 to 319 is still a tap, to 320 is not, and
    // vertical movement does not matter.
    if (std::abs(end.x - ptTouchBegan.x) >= kTapTravel) return;
    // Taps go to the history panel while it is open, otherwise to the current page. The exchange
    // page is left out because it works through menu buttons and has no tap areas.
    engine::Node* target = bShowHis ? getChildByTag(kTagHistory) : (iCurPage < kPageExchange ? page(iCurPage) : nullptr);
    if (!target) return;
    const Vec2 at = target->convertToNodeSpace(end);
    // Hits are collected first and acted on after the loop, so whatever a tap opens cannot change
    // the list of children while it is being walked.
    std::vector<LegTapArea*> hit;
    for (engine::Node* child : target->getChildren()) {
        auto* area = dynamic_cast<LegTapArea*>(child);
        if (area && area->bounds().containsPoint(at)) hit.push_back(area);
    }
    for (LegTapArea* area : hit) tapOn(*area);
}

// The id's meaning follows the kind: a match id asks for a replay, and a club id opens that club's
// profile.
void LegGameScene::tapOn(LegTapArea& area) {
    if (area.kind == LegTapArea::Kind::Match) {
        doHis(area.id);
    } else {
        ModeClubProfile::open(this, area.id, kZProfile);
    }
}

// ---- Replies ----

void LegGameScene::update(float) {
    std::vector<int> awaited = {kRequestInfo,    kRequestSignUp, kRequestReward, kRequestRank,
                                kRequestResults, kRequestHistory, kRequestBuy,   kRequestGuide};
    // Once the intro is up the next report is the match scene's.
    if (!bStartGame) awaited.push_back(kRequestReplay);
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaited);
    if (reply) onReply(std::move(reply));
}

// Each record is cast first and released only when the cast succeeds, so it ends up with exactly
// one owner. A reply of an unexpected type is freed on return and the screen stays as it was.
void LegGameScene::onReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kRequestInfo: {
        auto* info = dynamic_cast<MSG_LEGGAME_RESPONSE*>(reply.get());
        if (!info) return;
        reply.release();
        pLegInfo.reset(info);
        // The pager has been locked since buildScreen. The first league record unlocks it, because
        // the other pages depend on that record.
        if (pScrollView) pScrollView->setTouchEnabled(true);
        initLeg();
        GameApp* app = GameApp::getInstance();
        // Without a role record the level counts as 0.
        const int level = app->roleInfo ? app->roleInfo->iLevel : 0;
        if (app->guideStep == kGuideStep && level >= kGuideLevel) HomePageScene::setHelp(this);
        return;
    }
    case kRequestSignUp: onSignUp(std::move(reply)); return;
    case kRequestReward: onReward(std::move(reply)); return;
    case kRequestRank:
        if (auto* rank = dynamic_cast<MSG_LEGRANK_LIST*>(reply.get())) {
            reply.release();
            pRankList.reset(rank);
            initRank();
        }
        return;
    case kRequestResults:
        if (auto* results = dynamic_cast<MSG_LEGRESULT_INFO*>(reply.get())) {
            reply.release();
            pResultInfo.reset(results);
            initGameInfo();
        }
        return;
    case kRequestHistory:
        if (auto* history = dynamic_cast<MSG_LEGHIS_LIST*>(reply.get())) {
            reply.release();
            pHisList.reset(history);
            // The list is kept in either case, but the panel opens only if the history is still
            // wanted.
            if (bShowHis) initHis();
        }
        return;
    case kRequestReplay: onReplay(std::move(reply)); return;
    case kRequestBuy: onBuy(std::move(reply)); return;
    case kRequestGuide: onGuide(std::move(reply)); return;
    default: return;
    }
}

void LegGameScene::onSignUp(std::unique_ptr<MSG_HEAD> reply) {
    auto* answer = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    // The answer comes in two forms, one with title texts and one with a bare result. Zero means
    // success in both, and the message is shown for each result.
    const int result = answer ? answer->ival : ModeRequests::shortResult(*reply);
    ModeRequests::toast(this, refusals::kLeagueSignUp.textFor(result));
    if (result != 0) return;
    if (pLegInfo) {
        // The record is updated in place and the page redrawn, which replaces the sign-up button
        // with the stamp without asking the server again.
        pLegInfo->bSigned = 1;
        initLeg();
    }
    if (answer) ModeRequests::showTitles(this, answer->sText);
}

void LegGameScene::onReward(std::unique_ptr<MSG_HEAD> reply) {
    auto* answer = dynamic_cast<MSG_RESULTVALUE_RESPONSE*>(reply.get());
    if (!answer) return;
    ModeRequests::toast(this, refusals::kLeagueReward.textFor(answer->result));
    if (!pLegInfo) return;
    // Whatever the answer the reward is gone; only the full reply carries a balance.
    pLegInfo->bReward = kRewardClaimed;
    // A short reply leaves the old balance standing. The following initLeg redraws both the reward
    // corner and the top bar.
    if (answer->getMsLength() >= kPrestigeReplyBytes) pLegInfo->iPrestige = answer->value;
    initLeg();
}

void LegGameScene::onReplay(std::unique_ptr<MSG_HEAD> reply) {
    // A result of zero or more means there is no match to play yet, so only a message appears. A
    // negative one lets the reply go on to the match start.
    if (ModeRequests::shortResult(*reply) >= 0) {
        ModeRequests::toast(this, kReplayLater);
        return;
    }
    // Receives bStartGame along with the reply; once that flag is set, update no longer waits for
    // replay replies.
    ModeMatchStart::handOver(this, reply, ModeMatchStart::kLeague, bStartGame);
}

void LegGameScene::onBuy(std::unique_ptr<MSG_HEAD> reply) {
    auto* answer = dynamic_cast<MSG_RESULTVALUE_RESPONSE*>(reply.get());
    if (!answer) return;
    ModeRequests::toast(this, refusals::kLeagueExchange.textFor(answer->result));
    // The props list is touched only when the exchange succeeded, while the balance below is taken
    // from any full reply, a refusal included.
    if (answer->result == 0) GameApp::getInstance()->cleanPropsList();
    if (pLegInfo && answer->getMsLength() >= kPrestigeReplyBytes) pLegInfo->iPrestige = answer->value;
    // Only the bar shows the balance, so no page has to be rebuilt.
    chgTopInfo();
}

void LegGameScene::onGuide(std::unique_ptr<MSG_HEAD> reply) {
    // The new guide step is the first byte of the reply's payload, so it must be read before the
    // reply is freed on the next line.
    GameApp::getInstance()->guideStep = ModeRequests::firstPayloadByte(*reply);
    reply.reset();
    if (CCMessageDialog* lesson = CCMessageDialog::creatWithModel(kGuideText, 0)) addChild(lesson, ModeRequests::kZReply);
}
