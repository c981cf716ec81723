/*
 * Runs the training panel of a single team: it lays the players out in pages of cells, lets the
 * own club feed cards to a player or advance the team, and shows the outcome. A tap leads through
 * the card chooser to a request, update polls for the reply, and onReply stores fresh lists in
 * GameApp or hands the result to trained or advanced. Those patch the cached training list first
 * and then refresh cells, button and tab from it. When the card list has to be fetched in between,
 * iPending remembers which step to resume, so it must be set before requestCards is called.
 */
#include "team/BuffTeamUpLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/CCLevelupLayer.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/PollingUi.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/tables/TeamTrainingLookups.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "team/BuffLayer.h"
#include "team/BuffPanelOwner.h"
#include "team/BuffPlayerItem.h"
#include "team/TeamPageSupport.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kYellow{255, 252, 0};
const engine::Rgb kOrange{255, 138, 0};
const engine::Rgb kGrey{128, 128, 128};
constexpr int kFontButton = 38;
constexpr float kDotSpacing = 30, kDotsBelow = 275;
constexpr float kCellY = 159;
constexpr float kEffectSeconds = 2;
constexpr int kLoneAddType = 2;  // one player a page

// A level's colour name and colour; levels past seven take the last.
std::string colourName(int level) { return std::string(arrQualityName[cardview::colourIndex(level)]) + "色"; }
engine::Rgb colourOf(int level) { return arrQualityRGB[cardview::colourIndex(level)]; }

// Gives a writable pointer into GameApp's cached list, so that a reply can be patched in place. It
// is valid only until that list is replaced; null means no list or no entry for the team.
MSG_BUFFTEAM_ITEM* ownTeamEntry(GameApp* app, int teamId) {
    if (!app->buffTeamList) return nullptr;
    for (MSG_BUFFTEAM_ITEM& team : app->buffTeamList->arrTeam)
        if (int(team.iTeamId) == teamId) return &team;
    return nullptr;
}

}  // namespace

// The flag decides what happens after the text: true shows a passing toast and the panel stays
// usable, false opens a dialog whose closing leads to goHome.
const std::vector<BuffTeamUpLayer::AdvanceRefusal>& BuffTeamUpLayer::advanceRefusals() {
    static const std::vector<AdvanceRefusal> table = {
        {1, "没找到球队信息", false},
        {2, "球员没全达到最高等级。", true},
        {3, "数据错误 teamid<=0", false},
        {4, "球队已进阶到最高等级。", true},
        {16, "材料不能在生涯特训中。", true},
    };
    return table;
}

// A code outside the table gets the generic text with its number, so 7 ends in "错误7", and counts
// as a dialog rather than a toast. The toast pointer may be null.
std::string BuffTeamUpLayer::advanceRefusalText(int code, bool* toast) {
    for (const AdvanceRefusal& r : advanceRefusals()) {
        if (r.code != code) continue;
        if (toast) *toast = r.toast;
        return r.text;
    }
    if (toast) *toast = false;
    return textformat::formatted("数据验证错误%d", code);
}

BuffTeamUpLayer* BuffTeamUpLayer::createWithId(const engine::Value& team, int clubId, const MSG_BUFFTEAM_LIST* list,
                                               int modelToPreselect, float completionRate) {
    auto* panel = engine::createAutoreleased<BuffTeamUpLayer>();
    if (panel && !panel->initWithId(team, clubId, list, modelToPreselect, completionRate)) return nullptr;
    return panel;
}

BuffTeamUpLayer::~BuffTeamUpLayer() = default;

// The order matters here. The level fields must be set before the related block and the advance
// button read them, and the scroll view must exist before showBuffCardMain fills its container.
// The list is kept as a plain pointer, so the panel does not own it.
bool BuffTeamUpLayer::initWithId(const engine::Value& team, int clubId, const MSG_BUFFTEAM_LIST* list,
                                 int modelToPreselect, float completionRate) {
    if (!engine::Layer::init()) return false;
    TeamPageSupport::takeTouches(this);
    pApp = GameApp::getInstance();
    m_team = team;
    m_givenList = list;
    iClubId = clubId;
    iMode = clubId == -1 ? 1 : 2;
    iTeamId = team.objectForKey("teamid").intValue();
    iAddType = BuffLayer::addTypeOf(team);
    iRelatedId = team.objectForKey("relate").intValue();
    iTeamLevel = PlayerAttributeUtils::getBuffTeamLevelByID(iTeamId, list);
    iTopLevel = TeamTrainingLookups::topTeamLevel();
    iPreselect = modelToPreselect;
    // For the own club the flag comes from the role record, which trained keeps up to date. For
    // another club it is derived from the rate handed in: 100 gives 1, 99.9 gives 0.
    if (ownClub()) {
        iAllComplete = pApp->roleInfo ? pApp->roleInfo->iRoleValue18 : 0;
    } else {
        iAllComplete = completionRate >= 100 ? 1 : 0;
    }
    m_template = std::make_unique<MSG_CARDINFO_RESPONSE>();

    const Vec2 centre = TeamPageSupport::centre();
    engine::Sprite* background = TeamPageSupport::sprite(this, "player_bg2.png", Vec2(centre.x, centre.y - 60), 0,
                                                         kTagBackground);
    if (engine::Sprite* line = TeamPageSupport::sprite(this, "line.png", Vec2(centre.x, centre.y + 98), 1)) {
        // Stretches the line to 898 units whatever the image's width; the test avoids dividing by
        // zero when the image has none.
        if (line->getContentSize().width > 0) line->setScaleX(898 / line->getContentSize().width);
    }
    buildRelatedBlock();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green.png", this, MENU_HANDLER(BuffTeamUpLayer::doMenu))) {
        back->setPosition(centre.x - 354, centre.y - 271);
        menu->addChild(back, 0, kTagBack);
    }
    // Another club's panel gets the back button only, since an advance can be asked for the own
    // club alone.
    if (ownClub()) setUpBtnShow();

    const Vec2 middle = background ? background->getPosition() : Vec2(centre.x, centre.y - 60);
    pScrollView = TeamPageSupport::scrollView(this, engine::Size(kPageWidth, kViewHeight),
                                              middle - Vec2(kPageWidth / 2.0f, kViewHeight / 2.0f), true, this, kTagScroll);
    iPageWidth = kPageWidth;
    showBuffCardMain(list);
    return true;
}

// The tab is found through the parent, so this is null until the panel has been added to one. That
// is why initWithId works from the list it is given and not from ownerList.
BuffPanelOwner* BuffTeamUpLayer::owner() const { return dynamic_cast<BuffPanelOwner*>(getParent()); }

// Asks the tab each time instead of keeping the pointer, because a reload replaces the cached
// list. Without a tab the own club falls back to GameApp's list and another club to the one given
// at creation.
const MSG_BUFFTEAM_LIST* BuffTeamUpLayer::ownerList() const {
    if (BuffPanelOwner* tab = owner()) return tab->shownList();
    return ownClub() ? pApp->buffTeamList.get() : m_givenList;
}

// The node two levels up, which holds the tab. Training requests put their wait there, and update
// looks for it in the same place.
engine::Node* BuffTeamUpLayer::container() const { return getParent() ? getParent()->getParent() : nullptr; }

engine::Node* BuffTeamUpLayer::content() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

// Keys count from 1, as in the table, while m_level and m_material are indexed by key - 1.
int BuffTeamUpLayer::modelAt(int key) const {
    return m_team.objectForKey("player").objectForKey(tables::keyOf(key)).intValue();
}

// Shows what the related team's level gives this team now and, below the top level, what the next
// one would give. It runs once from initWithId and reads m_givenList, which therefore has to be
// set first.
void BuffTeamUpLayer::buildRelatedBlock() {
    if (iRelatedId < 1) return;
    const engine::Value& related = tables::tableOf(PLIST_BUFF).objectForKey("team3");
    std::string relatedName;
    // The related team is looked up in group "team3" only. The loop runs to the end, so with
    // duplicate ids the last name would be kept.
    for (size_t k = 1; k <= related.count(); ++k) {
        const engine::Value& entry = related.objectForKey(tables::keyOf(int(k)));
        if (entry.objectForKey("teamid").intValue() == iRelatedId) relatedName = entry.valueForKey("name");
    }
    int level = PlayerAttributeUtils::getBuffTeamLevelByID(iRelatedId, m_givenList);
    // A team without a level in the list is shown as level 1, so the second block then describes
    // level 2.
    if (level < 1) level = 1;
    const Vec2 centre = TeamPageSupport::centre();
    const float x = centre.x + 101;
    // Draws one block of two lines: the related team with its level colour at y, and this team
    // with the resulting percentage 50 lower. The values are right-aligned at x + 347, the same
    // width the dividing line is scaled to.
    auto rows = [&](float y, int shownLevel, const char* caption) {
        if (engine::TextLabel* name = TeamPageSupport::stroked(this, relatedName, 30, Vec2(x, y))) name->setAnchorPoint(Vec2(0, 0.5f));
        TeamPageSupport::label(this, caption, kFont, 26, Vec2(x + 180, y), 0, kOrange);
        TeamPageSupport::label(this, colourName(shownLevel), kFont, 26, Vec2(x + 347, y), 1, colourOf(shownLevel));
        if (engine::TextLabel* own = TeamPageSupport::stroked(this, m_team.valueForKey("name"), 25, Vec2(x, y - 50)))
            own->setAnchorPoint(Vec2(0, 0.5f));
        TeamPageSupport::label(this, "能力", kFont, 26, Vec2(x + 180, y - 50), 0, kOrange);
        TeamPageSupport::label(this, "+" + std::to_string(BuffLayer::getRelateAddByTeamLvl(shownLevel)) + "%", kFont, 26,
                               Vec2(x + 347, y - 50), 1);
    };
    const float top = centre.y + 45;
    rows(top, level, "强度等级");
    if (level < iTopLevel) {
        if (engine::Sprite* line = TeamPageSupport::sprite(this, "line.png", Vec2(x + 347 / 2.0f, top - 80), 1)) {
            if (line->getContentSize().width > 0) line->setScaleX(347 / line->getContentSize().width);
        }
        rows(top - 110, level + 1, "下一阶");
    }
}

// Replaces the advance button with one matching the team's state now. It stores that state in
// iUpState, which doMenu trusts when the button is tapped, so call this after any change to the
// team level or a player's level.
void BuffTeamUpLayer::setUpBtnShow() {
    auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu));
    if (!menu || !ownClub()) return;
    menu->removeChildByTag(kTagAdvance, true);
    iUpState = BuffLayer::getTeamIsCanUp(iTeamId, iTeamLevel, iTopLevel, iAddType);
    const Vec2 centre = TeamPageSupport::centre();
    MyMenuItem* button = MyMenuItem::createWithFileName(iUpState == 1 ? "btn_yellow.png" : "btn_yellow_h.png", this,
                                                        MENU_HANDLER(BuffTeamUpLayer::doMenu));
    if (!button) return;
    if (iUpState == 1) {
        button->addString("强度进阶", kFontButton);
    } else {
        button->addStringEnabled("强度进阶", 0, 0, kFontButton, true);
    }
    button->setPosition(centre.x + 354, centre.y - 271);
    menu->addChild(button, 0, kTagAdvance);
}

// Rebuilds the header, all cells and the page count from the given list, and reads the team level
// from it again, so a new level must be in the list before this is called. Clearing the container
// also removes a running effect.
void BuffTeamUpLayer::showBuffCardMain(const MSG_BUFFTEAM_LIST* list) {
    engine::Node* background = getChildByTag(kTagBackground);
    engine::Node* cells = content();
    if (background) background->removeAllChildren();
    cells->removeAllChildren();
    iTeamLevel = PlayerAttributeUtils::getBuffTeamLevelByID(iTeamId, list);
    iFinished = BuffLayer::getTeamFinishByID(iTeamId, list);
    if (background) {
        const float w = background->getContentSize().width;
        TeamPageSupport::sprite(background, textformat::formatted("buff_top%d.png", iTeamLevel), Vec2(w / 2, 467));
        TeamPageSupport::stroked(background, m_team.valueForKey("name"), 32, Vec2(w / 2, 470), engine::Rgb::BLACK, 2);
        engine::TextLabel* cap = TeamPageSupport::label(background, "集训等级上限", kFont, 26, Vec2(20, 428), 0);
        if (cap) cap->setString("集训等级上限" + std::to_string(BuffLayer::getPlayerLvlLimit(iTeamLevel, iAddType)));
        if (iTeamLevel < iTopLevel) {
            TeamPageSupport::label(background,
                                   "下一阶  集训等级上限" + std::to_string(BuffLayer::getPlayerLvlLimit(iTeamLevel + 1, iAddType)),
                                   kFont, 26, Vec2(w - 20, 428), 1, kYellow);
        }
        std::string footer;
        // Completion of the whole club outranks the finished team, so only one of the two footers
        // is shown.
        if (iAllComplete == 1) {
            footer = "完成所有球队集训，所有球员能力至200%！";
        } else if (iFinished == 1) {
            footer = "本队全员到达" + std::to_string(BuffLayer::getPlayerMaxLvl(iAddType)) + "级，能力额外增加20%！";
        }
        if (!footer.empty()) TeamPageSupport::label(background, footer, kFont, 24, Vec2(w / 2, 90), 0.5f, kYellow);
    }

    const int players = int(m_team.objectForKey("player").count());
    // m_order holds table keys in display order; the two other vectors stay in table order.
    // Sorting moves only the keys, so a key still finds its level and material at key - 1.
    m_order.clear();
    m_level.assign(size_t(players), 0);
    m_material.assign(size_t(players), 0);
    for (int i = 0; i < players; ++i) {
        m_order.push_back(i + 1);
        m_level[size_t(i)] = PlayerAttributeUtils::getBuffPlayerLevelByID(iTeamId, modelAt(i + 1), list);
    }
    if (ownClub()) {
        for (int i = 0; i < players; ++i)
            m_material[size_t(i)] =
                BuffLayer::getCanUpPlayerNum(iTeamId, iTeamLevel, modelAt(i + 1), m_level[size_t(i)], iAddType);
        // More material first, equal counts by the higher level, then table order.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](int a, int b) { return m_level[size_t(a - 1)] > m_level[size_t(b - 1)]; });
        // The less important criterion is sorted first and stability preserves it here; swapping
        // the two sorts would rank by level. With levels 3, 1, 5 and materials 0, 2, 0, the first
        // sort gives keys 3, 1, 2 and this one gives 2, 3, 1.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](int a, int b) { return m_material[size_t(a - 1)] > m_material[size_t(b - 1)]; });
    }
    const bool lone = iAddType == kLoneAddType;
    const int perPage = lone ? 1 : kPerPage;
    // With one player a page the view's own touch handling is off, but onTouchEnded still calls
    // adjustScrollView for a touch that began inside the view.
    pScrollView->setTouchEnabled(!lone);
    int preselectPage = -1;
    for (int k = 0; k < players; ++k) {
        const int key = m_order[size_t(k)];
        const int model = modelAt(key);
        // The remainder picks the column and the quotient the page. Cells 0 and 1 stand at x 100
        // and 283, and cell kPerPage starts again at 100 on the next page. A lone player stands at
        // 466 on his page.
        const Vec2 at = lone ? Vec2(float(466 + kPageWidth * k), kCellY)
                             : Vec2(float(100 + 183 * (k % kPerPage) + kPageWidth * (k / kPerPage)), kCellY);
        BuffPlayerItem* cell = BuffPlayerItem::createWithInfo(model, m_level[size_t(key - 1)], iTeamId, iTeamLevel,
                                                              iAddType, list, ownClub(), iAllComplete, iRelatedId);
        // A model of 0 yields no cell. Its place stays empty because k has already been counted.
        if (!cell) continue;
        cell->setPosition(at);
        // The tag carries the model: cellOf searches by it and doTouchSprite subtracts kTagCell to
        // get the model back.
        cells->addChild(cell, 1, kTagCell + model);
        if (ownClub() && m_material[size_t(key - 1)] > 0) addHint(cell);
        if (model == iPreselect) preselectPage = k / perPage;
    }
    // Rounds up, so one player over a full page opens another, and a team without players still
    // counts as one page.
    iPageNum = std::max(1, (players + perPage - 1) / perPage);
    pScrollView->setContentSize(engine::Size(float(kPageWidth * iPageNum), kViewHeight));
    // The dots are children of the panel, not of the background or the container, so they survive
    // a rebuild and must not be added twice.
    if (bFirstBuild) {
        bFirstBuild = false;
        if (iPageNum > 1) {
            const Vec2 centre = TeamPageSupport::centre();
            for (int k = 0; k < iPageNum; ++k) {
                TeamPageSupport::sprite(this, k == 0 ? "img_point_2_1.png" : "img_point_1_1.png",
                                        Vec2(centre.x + (float(k) - float(iPageNum - 1) / 2) * kDotSpacing, centre.y - kDotsBelow),
                                        2, kTagFirstDot + k);
            }
        }
    }
    // The preselection is used up by the first build, whether or not the model was found.
    // Otherwise later rebuilds would throw the user back to that page.
    if (iPreselect != 0) {
        if (preselectPage >= 0) {
            iCurPage = preselectPage;
            pScrollView->setContentOffset(Vec2(-float(kPageWidth * iCurPage), 0));
            chgScrollPoint();
        }
        iPreselect = 0;
    }
    // An effect that was held back for this rebuild plays now, once the new cells are in place.
    if (bReplay) beginUpAnim(1);
}

// The arrow is more than decoration: showUpCardList opens the chooser only for a cell that carries
// it. Calling this twice leaves a single arrow, and the two moves cancel out so it does not drift.
void BuffTeamUpLayer::addHint(engine::Node* cell) {
    if (cell->getChildByTag(kTagHint)) return;
    engine::Sprite* hint = TeamPageSupport::sprite(cell, "line_arr_up.png", Vec2(37, 283), 3, kTagHint);
    if (!hint) return;
    hint->setScale(0.5f);
    hint->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.2f, Vec2(0, 8)),
                                                                     engine::MoveBy::create(0.2f, Vec2(0, -8)))));
}

std::vector<int> BuffTeamUpLayer::shownModels() const {
    std::vector<int> models;
    for (int key : m_order) models.push_back(modelAt(key));
    return models;
}

BuffPlayerItem* BuffTeamUpLayer::cellOf(int model) const {
    return content() ? dynamic_cast<BuffPlayerItem*>(content()->getChildByTag(kTagCell + model)) : nullptr;
}

// Entering can happen more than once in a node's life. The update is scheduled each time to match
// onExit, but the panel slides in only the first time.
void BuffTeamUpLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    if (bEntered) return;
    bEntered = true;
    PanelSlide::slideIn(this);
}

void BuffTeamUpLayer::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

// The callback holds its own reference, so the panel stays alive until the slide has ended and
// removeFromParent has run. bClosing stops a second slide and makes the menu and the cells ignore
// taps meanwhile.
void BuffTeamUpLayer::close() {
    if (bClosing) return;
    bClosing = true;
    setTouchEnabled(false);
    engine::Retained<BuffTeamUpLayer> self(this);
    PanelSlide::slideOut(this, kTagBlocker, [self] { self->removeFromParent(); });
}

bool BuffTeamUpLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

// Paging depends on where the touch began, so a drag that leaves the view still settles on a page.
// Only sideways movement disqualifies a tap. While the picker is open the panel ignores the touch.
void BuffTeamUpLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (getChildByTag(kTagPicker)) return;
    const Vec2 end = touch->getLocation();
    if (pScrollView->bounds().containsPoint(convertToNodeSpace(ptTouchBegan))) adjustScrollView();
    if (std::fabs(end.x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(end);
}

void BuffTeamUpLayer::doTouchSprite(engine::Node* node) {
    if (!ownClub() || getChildByTag(kTagPicker) || bClosing) return;
    auto* cell = dynamic_cast<BuffPlayerItem*>(node);
    if (!cell) return;
    iSelectModel = cell->getTag() - kTagCell;
    // First test against the cap of the whole team: with a cap of 10, a player at level 10 leaves
    // 0 and is refused, one at 8 leaves 2. showUpCardList later narrows the number to the current
    // stage.
    iMaxChosen = BuffLayer::getPlayerLvlLimit(iTeamLevel, iAddType) - cell->getLevel();
    if (iMaxChosen < 1) {
        TeamPageSupport::toast(this, "球员已达集训等级上限。");
        return;
    }
    if (pApp->allCardList) {
        showUpCardList();
        return;
    }
    // Without a card list the tap is parked: onReply opens the chooser for iSelectModel when the
    // cards arrive.
    iPending = kOpenChooser;
    requestCards();
}

void BuffTeamUpLayer::requestCards() { TeamPageSupport::send(TeamPageSupport::request(kRequestCards), this, kZPanelWait); }

// Prepares the template card that describes the wanted material, then opens the chooser over the
// cached cards. The template outlives this call: doChoseExp sends its model, and trained takes the
// selected model from it.
void BuffTeamUpLayer::showUpCardList() {
    BuffPlayerItem* cell = cellOf(iSelectModel);
    const int ownLevel = PlayerAttributeUtils::getBuffPlayerLevelByID(iTeamId, iSelectModel, nullptr);
    const int stage = BuffLayer::getTeamLvlByPlayerLvl(ownLevel, iAddType, iTeamLevel);
    const int quality = PlayerAttributeUtils::getQualityByModleId(iSelectModel);
    m_template = std::make_unique<MSG_CARDINFO_RESPONSE>();
    m_template->modelId = uint16_t(iSelectModel);
    m_template->color =
        uint8_t(tables::intField(tables::entryOf(PLIST_BUFFQUALITY, stage), tables::fieldName("needcolor%d", quality)));
    iChosenNum = 0;
    if (!cell || !cell->getChildByTag(kTagHint)) {
        TeamPageSupport::toast(this, "没有可升级的球员。");
        return;
    }
    // Removes a leftover effect, since beginUpAnim does nothing while one is still present and the
    // next training would go without.
    content()->removeChildByTag(kTagEffect, true);
    // The limit is that of the player's stage, not of the team, because the stage decides the
    // material's colour and one choice must not run past it. With a stage limit of 5 and a level
    // of 3, two levels remain.
    iLevelLimit = BuffLayer::getPlayerLvlLimit(stage, iAddType);
    iMaxChosen = iLevelLimit - cell->getLevel();
    PlayerExpLayer* chooser = PlayerExpLayer::create();
    if (!chooser) return;
    chooser->mode = PlayerExpLayer::kModeTeamTraining;
    chooser->expDelegate = this;
    chooser->upAnimOwner = this;
    chooser->showTurn = 1;
    chooser->teamId = iTeamId;
    // The chooser starts one screen width to the right, outside the visible area.
    chooser->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    chooser->initWithInfo(pApp->allCardList.get(), m_template.get());
    addChild(chooser, 6, kTagPicker);
}

// Writes the model and then the id of each chosen card, four bytes apiece, with no count: two
// cards make 12 bytes. The chosen indexes refer to positions in allCardList, so that list must not
// be replaced between choosing and sending.
void BuffTeamUpLayer::doChoseExp() {
    std::unique_ptr<CCMutableData> request = TeamPageSupport::request(kRequestTrain);
    request->addBytes(static_cast<unsigned>(m_template->modelId), 4);
    const MSG_CARDINFO_LIST* cards = pApp->allCardList.get();
    for (int i = 0; i < iChosenNum && i < kMaxChosen; ++i) {
        const MSG_CARDINFO_RESPONSE* card = cards ? cards->getCard(arrChosenIndex[i]) : nullptr;
        if (card) request->addBytes(card->cardId, 4);
    }
    // The picker covers the panel: the wait goes on the profile container.
    engine::Node* holder = container() ? container() : this;
    TeamPageSupport::send(std::move(request), holder, holder == this ? kZPanelWait : kZContainerWait);
}

void BuffTeamUpLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || bClosing) return;
    if (item->getTag() == kTagBack) {
        close();
        return;
    }
    // The button can be tapped in every state; outside state 1 it only explains why, and nothing
    // is sent.
    if (item->getTag() != kTagAdvance) return;
    if (iUpState == 1) {
        std::unique_ptr<CCMutableData> request = TeamPageSupport::request(kRequestAdvance);
        request->addBytes(static_cast<unsigned>(iTeamId), 4);
        TeamPageSupport::send(std::move(request), this, kZPanelWait);
    } else {
        TeamPageSupport::toast(this, iUpState == 2 ? "球队已达最大等级不能进阶。" : "球员全部集训到当前最高等级才能进阶。");
    }
}

// Polls only while a wait is showing. The panel's own wait comes first, then the container's,
// where doChoseExp puts the one for a training.
void BuffTeamUpLayer::update(float) {
    engine::Node* holder = nullptr;
    if (TeamPageSupport::waiting(this)) {
        holder = this;
    } else if (container() && TeamPageSupport::waiting(container())) {
        holder = container();
    }
    if (!holder) return;
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(holder, {kRequestCards, kRequestTeams, kRequestAdvance, kRequestTrain});
    if (reply) onReply(std::move(reply));
}

// Sorts the reply by its type. List replies pass their ownership to GameApp, which is why the
// pointer is released from reply before the cache is reset.
void BuffTeamUpLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* cards = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) {
        reply.release();
        pApp->cleanCardList();
        pApp->allCardList.reset(cards);
        // The pending step is taken and cleared before it runs, so a later card list does not
        // repeat it.
        const int pending = iPending;
        iPending = kNone;
        switch (pending) {
        case kAdvanced: rebuildAfterAdvance(); break;
        case kOpenChooser: showUpCardList(); break;
        case kTrained: changePlayerLvl(iSelectModel); break;
        // The team list follows only after the cards, so both are fresh when its reply reaches
        // changePlayerLvl, which counts material from them.
        case kReloadTeams: {
            std::unique_ptr<CCMutableData> request = TeamPageSupport::request(kRequestTeams);
            request->addBytes(0, 4);
            TeamPageSupport::send(std::move(request), this, kZPanelWait);
            break;
        }
        default: break;
        }
        return;
    }
    if (auto* list = dynamic_cast<MSG_BUFFTEAM_LIST*>(reply.get())) {
        reply.release();
        pApp->cleanBuffList();
        pApp->buffTeamList.reset(list);
        changePlayerLvl(iSelectModel);
        return;
    }
    if (dynamic_cast<MSG_BUFFPLAYER_UP*>(reply.get())) {
        trained(std::move(reply));
        return;
    }
    if (dynamic_cast<MSG_BUFFTEAM_UP*>(reply.get())) advanced(std::move(reply));
}

// On success the spent cards make the cached card list stale, so it is dropped and fetched again
// before the cells are refreshed. On a refusal the caches stay as they are. The chooser learns the
// result either way.
void BuffTeamUpLayer::trained(std::unique_ptr<MSG_HEAD> reply) {
    auto* result = static_cast<MSG_BUFFPLAYER_UP*>(reply.get());
    if (result->iResult == 0) {
        pApp->cleanCardList();
        pApp->cleanLineList();
        if (pApp->roleInfo) pApp->roleInfo->iRoleValue18 = result->bAllFinished;
        iAllComplete = result->bAllFinished;
        iSelectModel = m_template->modelId;
        // Assumes the worst first: without an entry for this player in the cached list, the whole
        // team list must be reloaded. If he is found, his level is patched in place and the step
        // becomes kTrained, which saves that second request.
        iPending = kReloadTeams;
        if (MSG_BUFFTEAM_ITEM* team = ownTeamEntry(pApp, iTeamId)) {
            team->bFinished = result->bTeamFinished;
            for (MSG_BUFFPLAYER_ITEM& player : team->arrPlayer) {
                if (int(player.iModelId) != iSelectModel) continue;
                player.iLevel = result->iLevel;
                iPending = kTrained;
            }
        }
        iFinished = result->bTeamFinished;
        requestCards();
    }
    if (auto* chooser = dynamic_cast<PlayerExpLayer*>(getChildByTag(kTagPicker))) chooser->delegateCallBack(result->iResult);
    if (result->sText.size() > 2) {
        if (TitleGetLayer* titles = TitleGetLayer::createWithID(result->sText)) addChild(titles, kZOver);
    }
}

// Writes the new level into the cached entry before anything is rebuilt, because showBuffCardMain
// reads it back from the list.
void BuffTeamUpLayer::advanced(std::unique_ptr<MSG_HEAD> reply) {
    auto* result = static_cast<MSG_BUFFTEAM_UP*>(reply.get());
    if (result->iResult == 0) {
        pApp->cleanLineList();
        iTeamLevel = int(result->iLevel);
        if (MSG_BUFFTEAM_ITEM* team = ownTeamEntry(pApp, iTeamId)) team->iTeamLevel = result->iLevel;
        // The rebuild counts material among the own cards, so without a card list it waits for
        // one.
        if (pApp->allCardList) {
            rebuildAfterAdvance();
        } else {
            iPending = kAdvanced;
            requestCards();
        }
        if (CCLevelupLayer* effect = CCLevelupLayer::createWithTeamBuffLv(1)) addChild(effect, kZOver);
        return;
    }
    bool toast = false;
    const std::string text = advanceRefusalText(result->iResult, &toast);
    if (toast) {
        TeamPageSupport::toast(this, text);
        return;
    }
    // Marks the dialog as an error, which closeDialog needs in order to leave the screen.
    iErrorCode = result->iResult;
    TeamPageSupport::message(this, text, this);
}

// showBuffCardMain comes first because it refreshes iTeamLevel, which the tab and the advance
// button then use.
void BuffTeamUpLayer::rebuildAfterAdvance() {
    showBuffCardMain(ownerList());
    if (BuffPanelOwner* tab = owner()) tab->changeTeamLvl(iTeamId, iTeamLevel);
    setUpBtnShow();
}

// Refreshes the panel after a training, with both caches up to date. A finished team gets a full
// rebuild, as the footer and every cell's extra 20% change; otherwise the trained player's cell is
// redrawn and the others only have their hints checked.
void BuffTeamUpLayer::changePlayerLvl(int model) {
    const MSG_BUFFTEAM_LIST* list = ownerList();
    iFinished = BuffLayer::getTeamFinishByID(iTeamId, pApp->buffTeamList.get());
    if (iFinished == 1) {
        showBuffCardMain(list);
        if (BuffPanelOwner* tab = owner()) tab->changeTeamLvl(iTeamId, iTeamLevel);
        return;
    }
    if (BuffPlayerItem* cell = cellOf(model)) {
        const int level = PlayerAttributeUtils::getBuffPlayerLevelByID(iTeamId, model, nullptr);
        cell->setLvlShow(model, level, iTeamLevel, iAddType, list, ownClub(), iAllComplete);
        // setLvlShow has just wiped the arrow, so it is put back if material remains. The -1 makes
        // the count use the level from the own list, which already holds the new one.
        if (BuffLayer::getCanUpPlayerNum(iTeamId, iTeamLevel, model, -1, iAddType) > 0) addHint(cell);
    }
    // Cards fed to one player may have been material for the others, so an arrow goes when nothing
    // is left for its cell. The removal touches the cell's children, not the list being walked.
    for (engine::Node* child : content()->getChildren()) {
        auto* other = dynamic_cast<BuffPlayerItem*>(child);
        if (!other || other->getModel() == model) continue;
        if (BuffLayer::getCanUpPlayerNum(iTeamId, iTeamLevel, other->getModel(), -1, iAddType) < 1)
            other->removeChildByTag(kTagHint, true);
    }
    setUpBtnShow();
    if (BuffPanelOwner* tab = owner()) tab->changeTeamLvl(iTeamId, iTeamLevel);
    removeChildByTag(PollingUi::kTagWaitLayer, true);
}

// Flag 0 may hold the effect back, leaving bReplay set for showBuffCardMain, which calls again
// with 1; any other value skips that test. After that, a missing cell or an effect already running
// ends the call without one.
void BuffTeamUpLayer::beginUpAnim(int flag) {
    bReplay = true;
    // A training that finished the team rebuilds the whole list first; the
    // rebuild plays the effect. Once the reload is already back it plays now.
    if (flag == 0 && iFinished == 1 && (iPending != kNone || TeamPageSupport::waiting(this))) return;
    bReplay = false;
    BuffPlayerItem* cell = cellOf(iSelectModel);
    if (!cell || content()->getChildByTag(kTagEffect)) return;
    auto* effect = engine::Node::create();
    // Measures from the cell's lower edge, since its position is its centre: an unscaled cell at y
    // 159 and 325 high gives 159 - 162.5 + 35 = 31.5.
    const Vec2 at(cell->getPosition().x + 10,
                  cell->getPosition().y - cell->getContentSize().height * cell->getScaleY() / 2 + 35);
    effect->setPosition(at);
    content()->addChild(effect, 3, kTagEffect);
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create("Forst_blink.plist")) {
        particles->setDuration(0.2f);
        effect->addChild(particles);
    }
    effect->runAction(engine::Sequence::create(engine::Delay::create(kEffectSeconds), engine::RemoveFromParent::create()));
    // The second move undoes the first, so the cell ends where it stood.
    cell->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)),
                                             engine::MoveBy::create(0.1f, Vec2(10, -10))));
}

// A dialog closed with no error recorded has no effect here. The code is cleared before leaving,
// so a second call does nothing.
void BuffTeamUpLayer::closeDialog(int, int) {
    if (iErrorCode == 0) return;
    iErrorCode = 0;
    // The cached lists are fetched again by the hub.
    TeamPageSupport::goHome();
}
