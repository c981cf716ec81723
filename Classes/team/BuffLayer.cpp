/*
 * Works out how far a club's teams and their members have been trained, and shows those teams as
 * swipeable pages of buttons ending in a completion-rate page. The static functions hold the
 * rules, reading the design tables and GameApp's team and card lists. On entering, the layer uses
 * lists already held or requests them, and update takes the replies until there is enough to draw.
 * Drawing marks the cached design table with each team's level, sorts by it and lays out the
 * pages. Afterwards taps open a team's panel, and page changes start or stop the sweep around the
 * rate bar.
 */
#include "team/BuffLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "platform/Value.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/tables/TeamTrainingLookups.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "team/BuffTeamUpLayer.h"
#include "team/TeamPageSupport.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

using engine::Value;

namespace {

using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::tableOf;

// The row is the team's stage and the column is picked by addType: for addType 2 the cap is read
// from field "needlv2".
int capOf(int teamLevel, int addType) {
    return intField(entryOf(PLIST_BUFFQUALITY, teamLevel), fieldName("needlv%d", addType));
}

}  // namespace

int BuffLayer::addTypeOf(const Value& teamEntry) {
    return TeamTrainingLookups::addTypeOf(teamEntry);
}

const char* BuffLayer::groupOf(int teamId) {
    return TeamTrainingLookups::groupOf(teamId);
}

const Value* BuffLayer::teamEntryOf(int teamId) {
    return TeamTrainingLookups::teamEntryOf(teamId);
}

// Ids below 2000 each have a wildcard of their own, so team 1500 gives kWildcardBase + 1500. Ids
// above 2000 share kLegendWildcard. Exactly 2000 gives 0, which getCanUpPlayerNum takes as no
// wildcard.
int BuffLayer::wildcardModelOf(int teamId) {
    if (teamId < 2000) {
        return kWildcardBase + teamId;
    }
    return teamId > 2000 ? kLegendWildcard : 0;
}

// Above the top stage the limit is 0, so getCanUpPlayerNum finds no room left for a member there.
int BuffLayer::getPlayerLvlLimit(int teamLevel, int addType) {
    if (teamLevel > TeamTrainingLookups::topTeamLevel()) {
        return 0;
    }
    return capOf(teamLevel, addType);
}

int BuffLayer::getPlayerMaxLvl(int addType) {
    return TeamTrainingLookups::memberTopLevel(addType);
}

int BuffLayer::getRelateAddByTeamLvl(int teamLevel) {
    return TeamTrainingLookups::relateAddByTeamLevel(teamLevel);
}

// Walks the stages upwards and stops at the first whose cap reaches the player. With caps 10, 20
// and 30, level 15 gives stage 2; level 10 gives stage 1 while the team is at 1, but stage 2 once
// the team is at 2. A level above all caps falls through to 1.
int BuffLayer::getTeamLvlByPlayerLvl(int playerLevel, int addType, int teamLevel) {
    int top = TeamTrainingLookups::topTeamLevel();
    for (int e = 1; e <= top; ++e) {
        int cap = capOf(e, addType);
        if (cap >= playerLevel) {
            // A player exactly at the cap of a stage his team has passed is
            // already in the next stage.
            return (e < teamLevel && playerLevel == cap) ? e + 1 : e;
        }
    }
    return 1;
}

// Returns 2 when the team is already at the last stage, 1 when its members have all reached the
// current cap, and 0 otherwise, which includes a missing list or an unlisted team. With a cap of
// 20, members at 20, 20 and 19 give 0. A levelCount of 0 or less stands for the table's own top
// stage.
int BuffLayer::getTeamIsCanUp(int teamId, int teamLevel, int levelCount, int addType) {
    if (levelCount <= 0) {
        levelCount = TeamTrainingLookups::topTeamLevel();
    }
    if (teamLevel >= levelCount) {
        return 2;
    }
    const MSG_BUFFTEAM_LIST* list = GameApp::getInstance()->buffTeamList.get();
    if (!list) {
        return 0;
    }
    int limit = getPlayerLvlLimit(teamLevel, addType);
    bool found = false;
    for (const MSG_BUFFTEAM_ITEM& team : list->arrTeam) {
        if (static_cast<int>(team.iTeamId) != teamId) {
            continue;
        }
        // Tells a listed team whose members all passed from a team that was not in the list, since
        // the loop ends without returning in both cases.
        found = true;
        for (const MSG_BUFFPLAYER_ITEM& player : team.arrPlayer) {
            if (static_cast<int>(player.iLevel) < limit) {
                return 0;
            }
        }
    }
    return found ? 1 : 0;
}

// Counts the cards in GameApp's list that could be spent on this member: the same model or the
// team's wildcard, of sufficient colour and not in use. A negative playerLevel means that the
// level is looked up here.
int BuffLayer::getCanUpPlayerNum(int teamId, int teamLevel, int modelId, int playerLevel, int addType) {
    int quality = PlayerAttributeUtils::getQualityByModleId(modelId);
    if (playerLevel < 0) {
        playerLevel = PlayerAttributeUtils::getBuffPlayerLevelByID(teamId, modelId, nullptr);
    }
    // The colour needed follows the stage the player's own level falls in, which can be lower than
    // the team's stage.
    int stage = getTeamLvlByPlayerLvl(playerLevel, addType, teamLevel);
    int needColor = intField(entryOf(PLIST_BUFFQUALITY, stage), fieldName("needcolor%d", quality));
    // A member at or over the team's current cap can take no card until the team itself goes up,
    // so the count is 0 whatever cards are held.
    if (getPlayerLvlLimit(teamLevel, addType) - playerLevel < 1) {
        return 0;
    }
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    if (!cards) {
        return 0;
    }
    int wildcard = wildcardModelOf(teamId);
    int count = 0;
    for (const MSG_CARDINFO_RESPONSE& card : cards->arrCard) {
        // One of these marks is enough to rule a card out. iCareerUsed is compared with > 0,
        // unlike the others, so a negative value there does not exclude the card.
        if (card.bLock != 0 || card.bUsed != 0 || card.iDivisionUse != 0 || card.iCareerUsed > 0 ||
            card.color < needColor) {
            continue;
        }
        if (card.modelId == modelId || (wildcard != 0 && card.modelId == wildcard)) {
            ++count;
        }
    }
    return count;
}

// A team that the lookup does not find counts as unfinished.
int BuffLayer::getTeamFinishByID(int teamId, const MSG_BUFFTEAM_LIST* list) {
    const MSG_BUFFTEAM_ITEM* team = findTeam(list, teamId);
    return team ? team->bFinished : 0;
}

const MSG_BUFFTEAM_ITEM* BuffLayer::findTeam(const MSG_BUFFTEAM_LIST* list, int teamId) {
    return TeamTrainingLookups::findTeam(list, teamId);
}

const MSG_BUFFPLAYER_ITEM* BuffLayer::findMember(const MSG_BUFFTEAM_ITEM* team, int modelId) {
    return TeamTrainingLookups::findMember(team, modelId);
}

int BuffLayer::getMyBuffPlayerLevelByAdd(int bonus, int teamId) {
    return TeamTrainingLookups::memberLevelForBonus(bonus, teamId);
}

// The sum of all trained levels as a percentage of what the whole design table allows. Two teams
// of five members with a top level of 30 allow 300; 75 levels reached give 75 * 100 / 300 = 25.
// Teams missing from the list still count in the divisor, and a null list gives 0.
float BuffLayer::getFinishRate(const MSG_BUFFTEAM_LIST* list) {
    long long possible = 0;
    for (const char* groupKey : {"team1", "team2", "team3"}) {
        for (const auto& entry : tableOf(PLIST_BUFF).objectForKey(groupKey).asDictionary()) {
            const Value& team = entry.second;
            possible += static_cast<long long>(getPlayerMaxLvl(addTypeOf(team))) *
                        static_cast<long long>(team.objectForKey("player").count());
        }
    }
    long long achieved = 0;
    if (list) {
        for (const MSG_BUFFTEAM_ITEM& team : list->arrTeam) {
            for (const MSG_BUFFPLAYER_ITEM& player : team.arrPlayer) {
                achieved += static_cast<long long>(player.iLevel);
            }
        }
    }
    // An empty table would otherwise lead to a division by zero.
    if (possible == 0) {
        return 0.0f;
    }
    return static_cast<float>(achieved * 100) / static_cast<float>(possible);
}

int BuffLayer::groupSize(const std::string& group) {
    return int(tableOf(PLIST_BUFF).objectForKey(group).count());
}

// True when the team can go up a stage, or when at least one member has a usable card. The cheaper
// team test comes first, as the member test goes through the card list once per member.
bool BuffLayer::getArrShow(int teamId, int teamLevel) {
    const Value* team = teamEntryOf(teamId);
    if (!team) return false;
    const int addType = addTypeOf(*team);
    if (getTeamIsCanUp(teamId, teamLevel, TeamTrainingLookups::topTeamLevel(), addType) == 1) return true;
    const Value& players = team->objectForKey("player");
    // The table's keys run from 1 to count, not from 0. The -1 passed below makes
    // getCanUpPlayerNum look up each member's level.
    for (size_t k = 1; k <= players.count(); ++k) {
        const int model = players.objectForKey(keyOf(int(k))).intValue();
        if (getCanUpPlayerNum(teamId, teamLevel, model, -1, addType) >= 1) return true;
    }
    return false;
}

// ---------------------------------------------------------------- the tab

namespace {

using engine::Vec2;

constexpr const char* kGroups[3] = {"team1", "team2", "team3"};
constexpr const char* kMarkLevel = "teamlvl";
constexpr const char* kMarkFinish = "finish";
constexpr int kNotListed = -1;
constexpr int kZDots = 2;
constexpr int kFontHeading = 30, kFontRegularHeading = 32, kFontTeamName = 28, kFontCamp = 38;
constexpr float kDotSpacing = 30, kDotsBelow = 265;
// One sweep step of the rate effect, in radians.
constexpr float kSweepStep = 0.3f / 6.28f;
constexpr int kHoldTicks = 10;
constexpr float kFullTurn = 6.28f;
const engine::Rgb kTeamStroke{155, 94, 35};

// A name that is none of the three is treated as the last group, so the result can always index
// m_order.
int groupIndex(const std::string& group) {
    for (int g = 0; g < 3; ++g)
        if (group == kGroups[g]) return g;
    return 2;
}

}  // namespace

BuffLayer* BuffLayer::createWithId(int clubId, int teamId, int modelId, bool overlay) {
    auto* layer = engine::createAutoreleased<BuffLayer>();
    if (layer && !layer->initWithId(clubId, teamId, modelId, overlay)) return nullptr;
    return layer;
}

BuffLayer::~BuffLayer() = default;

// A clubId of -1 selects the player's own club, and any other value another club, which gets no
// camp button. teamId and modelId are only stored here; openGivenTeam uses them once the buttons
// exist.
bool BuffLayer::initWithId(int clubId, int teamId, int modelId, bool overlay) {
    if (!engine::Layer::init()) return false;
    TeamPageSupport::takeTouches(this);
    pApp = GameApp::getInstance();
    iClubId = clubId;
    iMode = clubId == -1 ? kModeOwn : kModeOther;
    iTeamId = teamId;
    iModelId = modelId;
    bOverlay = overlay;
    const Vec2 centre = TeamPageSupport::centre();
    const Vec2 middle(centre.x, centre.y - 50);
    TeamPageSupport::sprite(this, "player_bg2.png", middle);
    TeamPageSupport::sprite(this, "buff_listbg.png", middle);
    if (iMode == kModeOwn) {
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        addChild(menu, 1, kTagMenu);
        if (MyMenuItem* camp = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(BuffLayer::doMenu))) {
            camp->addString("集训营", kFontCamp);
            camp->setPosition(centre.x + 355, centre.y - 262);
            menu->addChild(camp, 0, kTagCamp);
        }
    }
    pScrollView = TeamPageSupport::scrollView(this, engine::Size(kPageWidth, kViewHeight),
                                              middle - Vec2(kPageWidth / 2.0f, kViewHeight / 2.0f), true, this, kTagScroll);
    iPageWidth = kPageWidth;
    return true;
}

// In own mode the list belongs to GameApp and can be there before this layer opens; another club's
// list is held by this layer. Null means that it has not arrived yet.
const MSG_BUFFTEAM_LIST* BuffLayer::shownList() const {
    return iMode == kModeOwn ? pApp->buffTeamList.get() : m_otherList.get();
}

// The keys are the table's 1-based ones, in display order, and are valid once sortGroups has run.
const std::vector<int>& BuffLayer::groupOrder(const std::string& group) const {
    return m_order[groupIndex(group)];
}

engine::Node* BuffLayer::content() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

// The update must be scheduled, because it is what collects the replies to anything getBuffList
// requests.
void BuffLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    getBuffList();
}

void BuffLayer::onExit() {
    unscheduleUpdate();
    stopEffect();
    // The marks are the tab's own: the cached table goes back as it was read.
    DesignTables::removeRunTimeKey(PLIST_BUFF, kMarkLevel);
    DesignTables::removeRunTimeKey(PLIST_BUFF, kMarkFinish);
    engine::Layer::onExit();
}

// Draws at once if both lists are held, asks for the cards if only they are lacking, and otherwise
// starts with the teams. In the last two cases update carries on from here.
void BuffLayer::getBuffList() {
    if (shownList()) {
        if (!pApp->allCardList) {
            getCardList();
        } else {
            showBuffList();
        }
        return;
    }
    TeamPageSupport::sendForClub(kRequestTeams, iClubId, this);
}

void BuffLayer::getCardList() { TeamPageSupport::send(TeamPageSupport::request(kRequestCards), this); }

void BuffLayer::update(float) {
    // The panel's replies are its own: the tab takes one only while its own
    // wait layer is up.
    if (!TeamPageSupport::waiting(this)) return;
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestCards, kRequestTeams});
    if (!reply) return;
    if (auto* cards = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) {
        // Ownership moves from the reply to GameApp. Without the release both would delete the
        // same list.
        reply.release();
        pApp->cleanCardList();
        pApp->allCardList.reset(cards);
        showBuffList();
        return;
    }
    auto* list = dynamic_cast<MSG_BUFFTEAM_LIST*>(reply.get());
    // A reply of another type is dropped here and freed by its unique_ptr.
    if (!list) return;
    reply.release();
    m_otherList.reset();
    if (iMode == kModeOwn) {
        pApp->cleanBuffList();
        pApp->buffTeamList.reset(list);
        // In own mode the buttons carry arrows that depend on the cards held, so drawing waits for
        // the card list.
        if (!pApp->allCardList) {
            getCardList();
            return;
        }
    } else {
        m_otherList.reset(list);
    }
    showBuffList();
}

// Writes each listed team's level and finish flag into its entry of the cached table, as strings.
// A team is marked at the first entry with its id, and the search then ends. sortGroups relies on
// the level mark being there for each entry.
void BuffLayer::markTables() {
    const Value& design = tableOf(PLIST_BUFF);
    if (const MSG_BUFFTEAM_LIST* list = shownList()) {
        for (const MSG_BUFFTEAM_ITEM& team : list->arrTeam) {
            bool marked = false;
            for (const char* group : kGroups) {
                const Value& teams = design.objectForKey(group);
                for (size_t k = 1; k <= teams.count() && !marked; ++k) {
                    if (teams.objectForKey(keyOf(int(k))).objectForKey("teamid").intValue() != int(team.iTeamId)) continue;
                    DesignTables::setRunTimeKey(PLIST_BUFF, {group, keyOf(int(k))}, kMarkLevel,
                                                Value(std::to_string(team.iTeamLevel)));
                    DesignTables::setRunTimeKey(PLIST_BUFF, {group, keyOf(int(k))}, kMarkFinish,
                                                Value(std::to_string(int(team.bFinished))));
                    marked = true;
                }
                if (marked) break;
            }
        }
    }
    // A team the list does not hold sorts behind every listed one.
    for (const char* group : kGroups) {
        const int n = groupSize(group);
        for (int k = 1; k <= n; ++k) {
            // The null test leaves the levels written above untouched.
            if (tableOf(PLIST_BUFF).objectForKey(group).objectForKey(keyOf(k)).objectForKey(kMarkLevel).isNull())
                DesignTables::setRunTimeKey(PLIST_BUFF, {group, keyOf(k)}, kMarkLevel, Value(std::to_string(kNotListed)));
        }
    }
}

// Sorts keys, not entries, by falling level. Levels 2, -1, 5 and 2 for keys 1 to 4 give the order
// 3, 1, 4, 2: the stable sort keeps keys 1 and 4 in table order.
void BuffLayer::sortGroups() {
    for (int g = 0; g < 3; ++g) {
        const Value& teams = tableOf(PLIST_BUFF).objectForKey(kGroups[g]);
        std::vector<int>& order = m_order[g];
        order.clear();
        for (int k = 1; k <= int(teams.count()); ++k) order.push_back(k);
        auto level = [&teams](int key) { return std::atoi(teams.objectForKey(keyOf(key)).valueForKey(kMarkLevel).c_str()); };
        std::stable_sort(order.begin(), order.end(), [&level](int a, int b) { return level(a) > level(b); });
    }
}

// The order matters: sorting reads the marks, the layout reads the sorted keys, the rate bar and
// dots need the page count and background the layout makes, and a given team can be opened only
// once its button exists. In own mode the rate bar waits until the last page is reached.
void BuffLayer::showBuffList() {
    markTables();
    sortGroups();
    layoutPages();
    if (iMode == kModeOther) showRateBar();
    addDots();
    openGivenTeam();
}

void BuffLayer::placeTeam(const std::string& group, int key, const Vec2& at) {
    const int teamId = tableOf(PLIST_BUFF).objectForKey(group).objectForKey(keyOf(key)).objectForKey("teamid").intValue();
    int level = PlayerAttributeUtils::getBuffTeamLevelByID(teamId, shownList());
    // Level 1 is the lowest shown, so a team without a level of its own still gets a level
    // picture.
    if (level < 1) level = 1;
    createTeamBtn(teamId, level, at);
}

// The first page holds the team1 group and the first kFirstPageLegends of team2. Pages for the
// rest of team2 follow, then those for team3, and the last page is for the rate; the first and
// last are the 2 added to the page count.
void BuffLayer::layoutPages() {
    engine::Node* list = content();
    list->removeAllChildren();
    // The arrows' node must exist before the first button is made, since addArrow gives up without
    // it. Its z-order of 2 keeps the arrows above the buttons.
    auto* arrows = engine::Node::create();
    list->addChild(arrows, 2, kTagArrows);
    const float w = kPageWidth;
    const int t2 = int(m_order[1].size());
    const int t3 = int(m_order[2].size());
    // Rounds up, so one team more than a full page opens another page. The test before it keeps a
    // short group from giving a negative count.
    const int legendPages = t2 > kFirstPageLegends ? (t2 - kFirstPageLegends + kTeamsPerPage - 1) / kTeamsPerPage : 0;
    const int regularPages = (t3 + kTeamsPerPage - 1) / kTeamsPerPage;
    iPageNum = legendPages + regularPages + 2;
    pScrollView->setContentSize(engine::Size(w * float(iPageNum), kViewHeight));
    iCurPage = 0;
    pScrollView->setContentOffset(Vec2(0, 0));

    if (engine::Sprite* line = TeamPageSupport::sprite(list, "line.png", Vec2(w / 2, 332))) {
        if (line->getContentSize().width > 0) line->setScaleX(896 / line->getContentSize().width);
    }
    TeamPageSupport::stroked(list, "限量版球队", kFontHeading, Vec2(w / 2, 457));
    TeamPageSupport::stroked(list, "传奇球员", kFontHeading, Vec2(w / 2, 297));
    for (size_t k = 0; k < m_order[0].size(); ++k)
        placeTeam("team1", m_order[0][k], Vec2(k % 2 == 0 ? 309 : 619, 392));
    for (int k = 0; k < t2; ++k) {
        if (k < kFirstPageLegends) {
            // Two rows of three: k = 4 lands in column 1 of the lower row, at x 466 and y 132.
            placeTeam("team2", m_order[1][size_t(k)], Vec2(float(156 + 310 * (k % 3)), k < 3 ? 227 : 132));
            continue;
        }
        const int page = (k - kFirstPageLegends) / kTeamsPerPage + 1;
        if ((k - kFirstPageLegends) % kTeamsPerPage == 0)
            TeamPageSupport::stroked(list, "传奇球员", kFontHeading, Vec2(w * float(page) + w / 2, 457));
        // The column comes from k itself but the row from k less the first page's share. They
        // agree as long as kFirstPageLegends and kTeamsPerPage are multiples of 3.
        placeTeam("team2", m_order[1][size_t(k)],
                  Vec2(float(156 + 311 * (k % 3)) + w * float(page),
                       float(365 - 98 * (((k - kFirstPageLegends) % kTeamsPerPage) / 3))));
    }
    for (int k = 0; k < t3; ++k) {
        const int page = k / kTeamsPerPage + legendPages + 1;
        if (k % kTeamsPerPage == 0)
            TeamPageSupport::stroked(list, "常规赛球队", kFontRegularHeading, Vec2(w * float(page) + w / 2, 447));
        // Each row is 98 lower than the one before, so rows start at y 365, 267 and 169, and each
        // page shifts x by one page width.
        placeTeam("team3", m_order[2][size_t(k)],
                  Vec2(float(156 + 311 * (k % 3)) + w * float(page), float(365 - 98 * ((k % kTeamsPerPage) / 3))));
    }
    TeamPageSupport::sprite(list, "buffrate_bg.png", Vec2(w * float(iPageNum - 1) + w / 2, 247), 0, kTagRateBg);
    // The new background has no bar yet, so showRateBar must not skip its next run.
    bRecompute = true;
}

// The tag kTagTeam + teamId is how the other methods find the button again, and how a tap is
// turned back into a team id.
void BuffLayer::createTeamBtn(int teamId, int level, const Vec2& at) {
    const Value* team = teamEntryOf(teamId);
    engine::Sprite* button = TeamPageSupport::sprite(content(), "ac7_btn.png", at, 1, kTagTeam + teamId);
    if (!button || !team) return;
    const engine::Size size = button->getContentSize();
    TeamPageSupport::stroked(button, team->valueForKey("name"), kFontTeamName, Vec2(size.width / 2, size.height / 2),
                             kTeamStroke);
    TeamPageSupport::sprite(button, textformat::formatted("buff_lvl%d.png", level), Vec2(size.width / 2, 0), 1);
    if (getTeamFinishByID(teamId, shownList()) == 1) TeamPageSupport::sprite(button, "buff_teamfinish.png", Vec2(175, 52), 2);
    // The arrow's test reads GameApp's own team list, so it says nothing about another club's
    // teams.
    if (iMode == kModeOwn && getArrShow(teamId, level)) addArrow(teamId);
}

void BuffLayer::addArrow(int teamId) {
    engine::Node* arrows = content()->getChildByTag(kTagArrows);
    engine::Node* button = content()->getChildByTag(kTagTeam + teamId);
    if (!arrows || !button) return;
    // Removing the earlier arrow first keeps one arrow per team. Arrows are not children of the
    // button and do not go away with it.
    arrows->removeChildByTag(teamId, true);
    const Vec2 at(button->getPosition().x + button->getContentSize().width / 2 + 25, button->getPosition().y - 10);
    if (engine::Sprite* arrow = TeamPageSupport::sprite(arrows, "line_arr_up.png", at, 0, teamId)) arrow->setScale(0.7f);
}

void BuffLayer::addDots() {
    // The dots' tags run without a gap, so the first missing tag ends the clean-up, even if the
    // page count has changed.
    for (int k = 0; getChildByTag(kTagFirstDot + k); ++k) removeChildByTag(kTagFirstDot + k, true);
    if (iPageNum <= 1) return;
    const Vec2 centre = TeamPageSupport::centre();
    for (int k = 0; k < iPageNum; ++k) {
        TeamPageSupport::sprite(this, k == iCurPage ? "img_point_2_1.png" : "img_point_1_1.png",
                                Vec2(centre.x + (float(k) - float(iPageNum - 1) / 2) * kDotSpacing, centre.y - kDotsBelow),
                                kZDots, kTagFirstDot + k);
    }
}

// Scrolls to the team the layer was created for and opens its panel as a tap would.
void BuffLayer::openGivenTeam() {
    if (iTeamId < 1) return;
    engine::Node* button = content()->getChildByTag(kTagTeam + iTeamId);
    if (button) {
        iCurPage = std::clamp(int(button->getPosition().x / kPageWidth), 0, iPageNum - 1);
        pScrollView->setContentOffset(Vec2(-float(iCurPage * kPageWidth), 0));
        chgScrollPoint();
        doTouchSprite(button);
    }
    // Cleared so that a later redraw does not open the panel again. This must follow
    // doTouchSprite, which hands iModelId to the panel.
    iTeamId = 0;
    iModelId = 0;
}

// Does its work once per bRecompute, so returning to the page without a change costs nothing.
// Below 100 it makes or reuses the radial bar; at 100 it swaps the background for the finished
// picture.
void BuffLayer::showRateBar() {
    if (!bRecompute) return;
    bRecompute = false;
    if (fRate >= 100) return;
    fRate = getFinishRate(shownList());
    engine::Node* list = content();
    engine::Node* background = list->getChildByTag(kTagRateBg);
    if (!background) return;
    const engine::Size size = background->getContentSize();
    if (fRate < 100) {
        auto* bar = dynamic_cast<engine::ProgressNode*>(background->getChildByTag(kTagRateBar));
        if (!bar) {
            bar = engine::ProgressNode::create(engine::Sprite::create("buffrate_bar.png"));
            if (bar) {
                bar->setType(engine::ProgressNode::Type::Radial);
                bar->setPosition(size.width / 2, size.height / 2 + 61);
                background->addChild(bar, 1, kTagRateBar);
                const Vec2 at = bar->getPosition();
                const struct {
                    float dx, dy, turn;
                } sparkles[] = {{0, kRateRadius, 0}, {kRateRadius, 0, 90}, {0, -kRateRadius, 0}, {-kRateRadius, 0, -90}};
                for (const auto& s : sparkles) {
                    if (engine::ParticleSystem* p = engine::ParticleSystem::create("bink_1.plist")) {
                        p->setPosition(at.x + s.dx, at.y + s.dy);
                        p->setRotation(s.turn);
                        background->addChild(p, 2);
                    }
                }
            }
        }
        if (bar) bar->setPercentage(fRate);
        // Turns the percentage into the sweep's end angle: 25 gives 1.57, a quarter turn.
        fTargetAngle = fRate * kFullTurn / 100;
        fAngle = 0;
        showRateEff(0);
        return;
    }
    const Vec2 middle = background->getPosition();
    // The bar is a child of the background and goes with it, after which showRateEff finds nothing
    // to draw on.
    list->removeChildByTag(kTagRateBg, true);
    TeamPageSupport::sprite(list, "buffrate_get.png", middle, 1, kTagRateDone);
    for (int k = -1; k <= 1; ++k) {
        if (engine::ParticleSystem* p = engine::ParticleSystem::create("ac_newturntable_eff.plist")) {
            p->setPosition(middle.x + float(k) * 60, middle.y + 100);
            list->addChild(p, 2);
        }
    }
}

// One tick of the sweep: moves the angle on, or waits at the end, and then drops two sparkles on
// the bar's rim. A rate of 0 has no arc to sweep, so it stops the schedule and returns.
void BuffLayer::showRateEff(float) {
    if (fRate >= 100 || fTargetAngle <= 0) {
        stopEffect();
        if (fTargetAngle <= 0) return;
    }
    if (iHold < 1) {
        fAngle += kSweepStep;
        if (fAngle > fTargetAngle) {
            fAngle = fTargetAngle;
            // The tick that reaches the end sets 10. The next eight ticks count down to 2 and draw
            // at the end, the ticks at 1 and 0 draw at the top, and then the sweep moves again.
            iHold = kHoldTicks;
        }
    } else {
        --iHold;
        // The sweep starts again from the top.
        if (iHold == 1) fAngle = 0;
    }
    engine::Node* background = content()->getChildByTag(kTagRateBg);
    engine::Node* bar = background ? background->getChildByTag(kTagRateBar) : nullptr;
    if (!bar) return;
    // Sine on x and cosine on y make angle 0 the top and let the angle grow clockwise, so 1.57 is
    // the right-hand side.
    const Vec2 at(bar->getPosition().x + std::sin(fAngle) * kRateRadius, bar->getPosition().y + std::cos(fAngle) * kRateRadius);
    TeamPageSupport::sparkle(background, "ac_newturntable_eff.plist", at, 0.3f, 0.4f);
    TeamPageSupport::sparkle(background, "buff_ratebar_eff.plist", at, 1.4f, 0.3f);
}

// Any running schedule is removed first, because the interval may have changed with the rate.
void BuffLayer::scheduleEffect() {
    stopEffect();
    fEffectInterval = fRate > kFastSweepAbove ? kFastSweep : kSlowSweep;
    schedule(&BuffLayer::showRateEff, fEffectInterval);
}

void BuffLayer::stopEffect() {
    unschedule(&BuffLayer::showRateEff);
    fEffectInterval = 0;
}

// While a team's panel is open the touch is refused, so the pages beneath it neither turn nor take
// taps.
bool BuffLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (getChildByTag(kTagPanel)) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

// A touch that began inside the scroll view may change the page; the sweep then stops, and starts
// again only if the new page is the last. The tap test is separate and also runs when the page
// stays the same.
void BuffLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 end = touch->getLocation();
    if (pScrollView->bounds().containsPoint(convertToNodeSpace(ptTouchBegan))) {
        const int before = iCurPage;
        adjustScrollView();
        if (iCurPage != before) {
            fAngle = 0;
            stopEffect();
            if (onLastPage()) {
                // Must come before scheduleEffect, which picks the sweep's speed from the fRate
                // refreshed here.
                showRateBar();
                scheduleEffect();
            }
        }
    }
    // Only the sideways distance counts, so a vertical drag still passes as a tap.
    if (std::fabs(end.x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(end);
}

// Ignores the call if a panel is already up or the tag does not lead to a known team. The panel
// starts one window width to the right, outside the visible area.
void BuffLayer::doTouchSprite(engine::Node* cell) {
    if (getChildByTag(kTagPanel)) return;
    const int teamId = cell->getTag() - kTagTeam;
    const Value* team = teamEntryOf(teamId);
    if (!team) return;
    BuffTeamUpLayer* panel = BuffTeamUpLayer::createWithId(*team, iClubId, shownList(), iModelId, fRate);
    if (!panel) return;
    panel->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(panel, 5, kTagPanel);
}

void BuffLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kTagCamp || onLastPage()) return;
    if (bOverlay) {
        // The container lies over another screen: it goes, that screen stays.
        if (engine::Node* container = getParent()) container->removeFromParent(true);
        // Removing the container can release this layer too, so no member may be touched after it.
        return;
    }
    if (engine::Scene* camp = JumpLayer::scene(kCampScreen)) engine::Director::getInstance()->replaceScene(camp);
}

// Replaces one button in place. The teams are not sorted again, so the button keeps its position
// until the next showBuffList. The finish mark and arrow are read from the lists as they stand at
// this call.
void BuffLayer::changeTeamLvl(int teamId, int newLevel) {
    // Set before the button is looked for, so the rate is worked out afresh at the next
    // showRateBar even if no button is found.
    bRecompute = true;
    engine::Node* list = content();
    engine::Node* old = list ? list->getChildByTag(kTagTeam + teamId) : nullptr;
    if (!old) return;
    const Vec2 at = old->getPosition();
    list->removeChild(old, true);
    // The old arrow has to be taken away by hand; createTeamBtn adds a new one only if the team
    // still earns it.
    if (engine::Node* arrows = list->getChildByTag(kTagArrows)) arrows->removeChildByTag(teamId, true);
    createTeamBtn(teamId, newLevel, at);
}
