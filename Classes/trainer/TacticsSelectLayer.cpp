/*
 * Shows the tactics of one kind that the coaches in office bring, as pages of tiles, and reports
 * the chosen one to its owner. sortList fills the owner's arrTactics with both kinds and tags each
 * tile with its tactic's index there; doTouchSprite takes the index back out of the tag and passes
 * it to close. The back button ends in close too, whose closing flag shuts out further input while
 * the picker slides away. Kind and delegate must be set before initWithInfo, because the tiles are
 * built there.
 */
#include "trainer/TacticsSelectLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/cards/TacticBars.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "trainer/TacticsSelectDelegate.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr float kChosenPause = PanelSlide::kPause;
constexpr float kBackPause = 0.1f;
constexpr float kTileSpacing = 200;
// Half the spacing, so each tile is centred in its own slot of 200.
constexpr float kTileFirstX = 100;
constexpr float kTileY = 165;
const engine::Rgb kLevelColour(80, 128, 150);

// The guide steps during which the back button does nothing.
bool guideHoldsBack(int step) { return step == 1 || step == 3 || step == 5; }

// 2 the head coach, 1 an assistant (any role above 1), 0 none.
int roleRank(const MSG_CARDINFO_RESPONSE& card) {
    if (card.bUsed == 0) return 0;
    return card.bUsed == 1 ? 2 : 1;
}

std::string pageText(int page, int pages) { return std::to_string(page) + "/" + std::to_string(pages); }

engine::Rgb qualityColour(int quality) { return arrQualityRGB[std::clamp(quality, 1, 7) - 1]; }

engine::TextLabel* addText(engine::Node* on, const std::string& text, float size, const Vec2& at, float anchorX,
                           const engine::Rgb& colour = engine::Rgb(255, 255, 255)) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(anchorX, 0.5f));
    label->setPosition(at);
    label->setColor(colour);
    on->addChild(label);
    return label;
}

}  // namespace

TacticsSelectLayer* TacticsSelectLayer::createWithInfo(MSG_TRAINER_LIST* list, int kind, TacticsSelectDelegate* delegate) {
    return engine::createInitialised<TacticsSelectLayer>([&](TacticsSelectLayer* layer) {
        if (!layer->init()) return false;
        layer->iKind = kind;
        layer->pDelegate = delegate;
        return layer->initWithInfo(list);
    });
}

bool TacticsSelectLayer::init() { return engine::Layer::init(); }

bool TacticsSelectLayer::initWithInfo(MSG_TRAINER_LIST* list) {
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
    pApp = GameApp::getInstance();
    pList = list;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(win.width / 2, win.height / 2 - 60);
        addChild(back);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green.png", this, MENU_HANDLER(TacticsSelectLayer::doMenu))) {
        back->setPosition(win.width / 2 - 314, win.height / 2 - 271);
        menu->addChild(back, 0, kTagBack);
    }
    iPageWidth = kPageWidth;
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, 380));
    view->setPosition(GameUtil::getPointByMid(76, 110));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setContentOffset(Vec2(0, 0));
    view->setListener(this);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    // Comes last: it needs the list, the kind, the delegate and the scroll view in place.
    sortList();
    return true;
}

// Returns list indexes, head coach first, then assistants, then the rest, higher colour first
// within a rank. Say 0 and 3 are assistants of equal colour, 1 is the head coach and 2 has no
// role: the sort gives 2, 0, 3, 1 and the reversal 1, 3, 0, 2. Of equal cards the later one
// therefore comes first.
std::vector<int> TacticsSelectLayer::coachOrder(const MSG_CARDINFO_LIST& list) {
    const int n = int(list.arrCard.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    // Ascending by rank, then colour; equal neighbours keep the list order,
    // and the walk from the end puts the highest first.
    auto after = [&list](int a, int b) {
        const MSG_CARDINFO_RESPONSE& x = list.arrCard[size_t(a)];
        const MSG_CARDINFO_RESPONSE& y = list.arrCard[size_t(b)];
        if (roleRank(x) != roleRank(y)) return roleRank(x) > roleRank(y);
        // Strictly greater, so a tie never swaps; swapping ties would lose their order.
        return x.color > y.color;
    };
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = 0; j + 1 < n - i; ++j) {
            if (after(order[size_t(j)], order[size_t(j + 1)])) std::swap(order[size_t(j)], order[size_t(j + 1)]);
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

void TacticsSelectLayer::sortList() {
    removeChildByTag(kTagPageLabel, true);
    pScrollView->getContainer()->removeAllChildren();
    iCurPage = 0;
    pScrollView->setContentOffset(Vec2(0, 0));
    iTiles = 0;
    // Emptied together with the tiles, whose tags are indexes into this buffer.
    if (pDelegate) pDelegate->arrTactics.clear();
    if (pList && pDelegate) {
        for (int index : coachOrder(*pList)) {
            const MSG_CARDINFO_RESPONSE& card = pList->arrCard[size_t(index)];
            if (card.bUsed == 0) continue;
            const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(card.modelId, &card);
            // Keeps the loop inside the fixed array whatever iNum says.
            const int known = std::clamp(info.iNum, 0, int(sizeof info.arrTactics / sizeof info.arrTactics[0]));
            // The head coach brings all its tactics, an assistant just the first, if it has one.
            const int offered = card.bUsed == 1 ? known : std::min(known, 1);
            for (int t = 0; t < offered; ++t) {
                TrainerSkillDetail tactic = info.arrTactics[t];
                tactic.owner = int(card.cardId);
                pDelegate->arrTactics.push_back(tactic);
                // Both kinds are stored but only iKind gets a tile. If attack, defence, attack
                // were stored and attack is shown, the two tiles carry indexes 0 and 2.
                if (tactic.type == iKind) addTile(tactic, int(pDelegate->arrTactics.size()) - 1);
            }
        }
    }
    // Rounds up, so one tile beyond a full page opens another. No tiles give 0 pages, and the
    // content is then still held at one page width.
    iPageNum = (iTiles + kTilesPerPage - 1) / kTilesPerPage;
    pScrollView->setContentSize(engine::Size(float(kPageWidth * std::max(iPageNum, 1)), 380));
    if (iPageNum != 1) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (engine::TextLabel* label = engine::TextLabel::create(pageText(1, iPageNum), kFont, 40)) {
            label->setPosition(win.width / 2, win.height / 2 - 270);
            addChild(label, 1, kTagPageLabel);
        }
    }
}

void TacticsSelectLayer::addTile(const TacticsInfo& tactic, int index) {
    // k is the place on screen, index the place in arrTactics. k advances even if the image fails,
    // which leaves a gap but keeps the page count right.
    const int k = iTiles++;
    engine::Sprite* tile = engine::Sprite::create("trainer_tactics_bg.png");
    if (!tile) return;
    // The remainder gives the column and the quotient the page, so the second page's first tile
    // sits at kPageWidth + 100.
    tile->setPosition(kTileFirstX + kTileSpacing * float(k % kTilesPerPage) + float(kPageWidth * (k / kTilesPerPage)), kTileY);
    pScrollView->getContainer()->addChild(tile, 0, kTagTile + index);
    const float w = tile->getContentSize().width;

    // The name and its level, centred together.
    engine::TextLabel* name = addText(tile, tactic.name, 15, Vec2(0, 308), 0, qualityColour(tactic.quality));
    engine::TextLabel* level = addText(tile, textformat::formatted("(%d级)", tactic.level), 15, Vec2(0, 308), 0, kLevelColour);
    const float nameWidth = name ? name->getContentSize().width : 0;
    const float levelWidth = level ? level->getContentSize().width : 0;
    // Widths are known only once the labels exist, so both are moved afterwards: on a tile 180
    // wide, a name of 60 and a level of 30 start at 45 and 105.
    const float left = w / 2 - (nameWidth + levelWidth) / 2;
    if (name) name->setPositionX(left);
    if (level) level->setPositionX(left + nameWidth);

    if (engine::Sprite* picture = engine::Sprite::createWithFrameName(textformat::formatted("tactic_%d.png", tactic.id))) {
        picture->setPosition(w / 2, 237);
        tile->addChild(picture);
    }
    TacticBars::drawValues(tile, tactic, tactic.level, {164, 29, 53, 13, 15, 15, 0});
    TacticBars::drawBonuses(tile, tactic, 61, 13, 0, 53);
}

void TacticsSelectLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // The scroll view listens at the same priority; leaving the touch unswallowed lets it scroll
    // while this layer watches for taps.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    // onEnter can run again when the layer returns to the stage, but the slide must play only
    // once.
    if (entered) return;
    entered = true;
    // The owner's tab slides away to show the picker.
    PanelSlide::slideIn(this);
}

void TacticsSelectLayer::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

bool TacticsSelectLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (closing) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void TacticsSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (closing) return;
    adjustScrollView();
    // Only sideways travel counts, the direction the view scrolls in; a longer move is a scroll
    // and chooses nothing.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

void TacticsSelectLayer::doTouchSprite(engine::Node* tile) {
    if (closing || !tile) return;
    close(kChosenPause, tile->getTag() - kTagTile);
}

void TacticsSelectLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kTagBack || closing) return;
    if (guideHoldsBack(pApp->guideStep)) return;
    // -1 means no choice, so the owner is not called and keeps its tactic.
    close(kBackPause, -1);
}

// The owner hears of the choice first, then slides back behind a blocker
// and the picker goes.
void TacticsSelectLayer::close(float pause, int chosen) {
    // Raised before the owner is called, so nothing that call sets off can choose a second time.
    closing = true;
    setTouchEnabled(false);
    if (chosen >= 0 && pDelegate) pDelegate->doChoseTacticsBack(chosen);
    // The callback holds its own reference, so the picker is still alive when the slide ends even
    // if its parent has already let go.
    engine::Retained<TacticsSelectLayer> self(this);
    PanelSlide::slideOut(this, kTagSlideBlocker, [self] { self->removeSelf(); }, pause);
}

void TacticsSelectLayer::chgScrollPoint() {
    // With a single page there is no label, the cast yields null and nothing happens. iCurPage
    // counts from 0, the label from 1.
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPageLabel)))
        label->setString(pageText(iCurPage + 1, iPageNum));
}

// Leaving the parent also frees the tag that kept the owner from opening another picker.
void TacticsSelectLayer::removeSelf() { removeFromParent(); }
