/*
 * Shows the day's synthesis recipes on side-scrolling pages, two to a page, and marks which
 * materials the player owns. init() lays out empty frames with question marks; onEnter() then asks
 * for the card list, unless GameApp already holds one, and afterwards for the formulas. update()
 * collects the replies and initFormula() lays cards, labels and buttons over the frames. Choosing
 * a complete recipe calls leave(), which hands the matched card rows to pOwner and slides the
 * parent tab back. Those rows are indexes into GameApp's card list, so they hold only as long as
 * that list stays unchanged.
 */
#include "player/PlayerRecipesLayer.h"

#include <algorithm>
#include <string>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentTab.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr int kZMenu = 2;
constexpr int kZDetail = 5;
constexpr int kZWait = 6;
constexpr int kTagBlocker = 2200;  // on the synthesis tab while it slides
constexpr int kPlayersShown = 5;   // the fifth frame stands for the free fifth material
constexpr int kRecipePlayers = MSG_SYNT_FORMULA::kMaterialSlots;
constexpr float kSlideSeconds = 0.3f;
constexpr float kSettleSeconds = 0.03f;
constexpr int kCardFace = 3001;
const engine::Size kViewSize(830, 380);
const engine::Rgb kTitle{167, 202, 229};
const engine::Rgb kHint{102, 151, 187};
const engine::Rgb kWhite{255, 255, 255};

engine::TextLabel* text(const std::string& s, float size, const engine::Rgb& colour) {
    engine::TextLabel* label = engine::TextLabel::create(s, "Arial-BoldMT", size);
    if (label) label->setColor(colour);
    return label;
}

// Colours outside 2 to 5 are drawn white.
engine::Rgb colourOfCard(int colour) {
    switch (colour) {
    case 5: return {255, 126, 0};
    case 4: return {194, 39, 255};
    case 3: return {76, 202, 255};
    case 2: return {136, 255, 39};
    default: return kWhite;
    }
}

// A card as a recipe shows it: level 1, the model's innate skills at
// level 1, no team-training bonus stored.
MSG_CARDINFO_RESPONSE displayCard(int model, int colour) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = uint16_t(model);
    card.color = uint8_t(colour);
    card.iLevel = 1;
    card.iBuffAdd = 0;
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(model);
    card.iSkNum = skills.iNum;
    // Every skill slot is filled, whatever iSkNum says, so no slot keeps an unset value.
    for (int s = 0; s < MSG_CARDINFO_RESPONSE::kSkillSlots; ++s) {
        card.skId[s] = uint16_t(skills.skillId[s]);
        card.sk[s] = 1;
    }
    return card;
}

// Row 0 lies at 295 and row 1 at 155. Frames and cards sit 20 lower, at 275 and 135, and
// buildPage() and initFormula() must use the same offset to line up.
float baseline(int row) { return 295.0f - 140.0f * float(row); }

}  // namespace

PlayerRecipesLayer* PlayerRecipesLayer::create(RecipesSelectDelegate* owner) {
    auto* layer = new PlayerRecipesLayer();
    // Set before init() so that it is in place from the start. It may be null: leave() then just
    // slides away without reporting a choice.
    layer->pOwner = owner;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Names only the colours that count for the recipe: 5, 4 and 3 for an orange one, 3 and 2 for the
// rest. Colour 4 in a recipe that isn't orange gives an empty string, which showLabels() takes as
// a sign to use white.
const char* PlayerRecipesLayer::colourName(int recipeColour, int colour) {
    if (recipeColour == kOrange) {
        switch (colour) {
        case 5: return "橙色";
        case 4: return "紫色";
        case 3: return "蓝色";
        default: return "";
        }
    }
    switch (colour) {
    case 3: return "蓝色";
    case 2: return "绿色";
    default: return "";
    }
}

int PlayerRecipesLayer::found(int recipe, int player) const {
    if (recipe < 0 || recipe >= 4 || player < 0 || player >= kRecipePlayers) return -1;
    // bFound decides, because initFormula() resets only the flags and leaves old row numbers in
    // arrRows.
    return bFound[recipe][player] ? arrRows[recipe][player] : -1;
}

bool PlayerRecipesLayer::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    centre = Vec2(win.width / 2, win.height / 2);
    DevelopmentTab::addPanelBackdrop(this);
    if (engine::TextLabel* title = text("今日特定合成配方如下: ", 25, kTitle)) {
        title->setPosition(centre + Vec2(-270, 140));
        addChild(title, 1);
    }
    if (engine::Sprite* line = engine::Sprite::create("xian.png")) {
        line->setPosition(centre + Vec2(0, 110));
        line->setScaleX(1.6f);
        addChild(line, 1);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, kZMenu, kTagMenu);
    if (MyMenuItem* backButton = MyMenuItem::createWithFileName("btn_green.png", this, MENU_HANDLER(PlayerRecipesLayer::doMenu))) {
        backButton->setPosition(centre + Vec2(-314, -271));
        menu->addChild(backButton, 0, kTagBack);
    }

    engine::ScrollView* view = engine::ScrollView::create(kViewSize);
    view->setPosition(centre + Vec2(-404, -270));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(this);
    view->setContentSize(engine::Size(float(kPageWidth * kPages), kViewSize.height));
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    iPageNum = kPages;
    // The current page has to be known before enablePageMenus() runs at the end of init().
    iCurPage = 0;
    for (int p = 0; p < kPages; ++p) {
        buildPage(p);
        if (engine::Sprite* dot = engine::Sprite::create(p == 0 ? "img_point_2_1.png" : "img_point_1_1.png")) {
            // Offsets of -15 and +15 for the first two dots put them evenly about the centre.
            dot->setPosition(centre + Vec2(30.0f * (float(p) - 0.5f), -275));
            addChild(dot, 1, kTagFirstDot + p);
        }
    }
    enablePageMenus();
    return true;
}

// Lays out one page with its own menu. Tags encode the place: 10 * page + 5 * row + column for a
// material, so the third material in the second row of page 1 is 10 + 5 + 2 = 17. The result frame
// uses 2 * page + row, which equals the formula's index. initFormula() finds frames and menus
// through these numbers.
void PlayerRecipesLayer::buildPage(int p) {
    engine::Node* container = pScrollView->getContainer();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The menu lies above the frames (z 2 over 0), so a card added later covers its question mark
    // without the mark being removed.
    container->addChild(menu, kZMenu, kTagPageMenu + p);
    const char* question = p == 0 ? "wenhaos.png" : "wenhaoa.png";
    auto frameWithMark = [&](const Vec2& at, int tag) {
        engine::Sprite* frame = engine::Sprite::create("renwukuang_1.png");
        if (!frame) return;
        frame->setPosition(at);
        container->addChild(frame, 0, tag);
        if (engine::Sprite* mark = engine::Sprite::create(question)) {
            mark->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
            frame->addChild(mark, 1, kTagQuestion);
        }
    };
    const float left = float(kPageWidth * p);
    for (int r = 0; r < 2; ++r) {
        const float y = baseline(r);
        for (int i = 0; i < kPlayersShown; ++i) {
            const Vec2 at(left + 55 + 120.0f * float(i), y - 20);
            frameWithMark(at, kTagPlayerFrame + 10 * p + 5 * r + i);
            // The last frame is followed by the arrow, not by a plus.
            if (i == kPlayersShown - 1) continue;
            if (engine::TextLabel* plus = text("+", 24, kHint)) {
                plus->setPosition(at + Vec2(60, 0));
                container->addChild(plus, 1);
            }
        }
        if (engine::Sprite* arrow = engine::Sprite::create("jiantou2.png")) {
            arrow->setPosition(left + 645, y - 20);
            container->addChild(arrow, 1);
        }
        if (engine::TextLabel* word = text("合成", 22, kHint)) {
            word->setPosition(left + 640, y);
            container->addChild(word, 1);
        }
        frameWithMark(Vec2(left + 750, y - 20), kTagResultFrame + 2 * p + r);
    }
}

// The parent node is what slides in and out; it is not pOwner, which receives the choice. Null
// while this layer is detached.
engine::Node* PlayerRecipesLayer::owner() const { return getParent(); }

void PlayerRecipesLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches are watched but not swallowed, so the scroll view and the card menus can still
    // receive them.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    // The formulas can't be matched without the card list, so it is fetched first when absent;
    // update() then goes on to getFormula().
    if (pApp->allCardList) {
        getFormula();
    } else {
        getCardList();
    }
}

void PlayerRecipesLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    engine::Node* tab = owner();
    if (!tab) return;
    // The blocker stays up for the length of the slide and is taken off by the last action.
    if (LoadingLayer* blocker = LoadingLayer::create()) tab->addChild(blocker, kZWait, kTagBlocker);
    const float width = engine::Director::getInstance()->getWinSize().width;
    // Capturing the bare pointer works because the action runs on the tab itself, so the tab
    // exists whenever the callback fires.
    tab->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(-width, 0)),
                                            engine::Call::create([tab] { tab->removeChildByTag(kTagBlocker, true); })));
}

void PlayerRecipesLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::Layer::onExit();
}

// Notes where the drag began, both finger and scroll offset. Returning true claims the touch,
// without which onTouchEnded() and its page alignment would not follow.
bool PlayerRecipesLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void PlayerRecipesLayer::onTouchEnded(engine::Touch*, engine::Event*) { adjustScrollView(); }

void PlayerRecipesLayer::adjustScrollView() {
    // The base call goes first because the page may change in it, and the menus must follow the
    // new page.
    MyScrollTool::adjustScrollView();
    enablePageMenus();
}

void PlayerRecipesLayer::enablePageMenus() {
    // Only the page in view reacts: the other page's cards lie under the
    // view's edges or beyond them.
    engine::Node* container = pScrollView->getContainer();
    for (int p = 0; p < kPages; ++p) {
        if (auto* menu = dynamic_cast<engine::Menu*>(container->getChildByTag(kTagPageMenu + p))) menu->setEnabled(p == iCurPage);
    }
}

void PlayerRecipesLayer::showWait() {
    // One wait layer at a time: a request made while one is still up doesn't add a second.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
}

void PlayerRecipesLayer::getCardList() {
    showWait();
    SocketClient::sendInfoById(kRequestCards);
}

void PlayerRecipesLayer::getFormula() {
    showWait();
    SocketClient::sendInfoById(kRequestFormula);
}

void PlayerRecipesLayer::update(float) {
    // The layer's replies are looked at only while its own wait layer is up.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestCards, kRequestFormula});
    if (!reply) return;
    if (reply->getMsId() == kRequestCards) {
        auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get());
        // Checked before release(), so a reply of another type is still freed by its smart
        // pointer. No formulas are requested in that case.
        if (!list) return;
        pApp->cleanCardList();
        // Ownership passes from the reply to GameApp. Without release() both smart pointers would
        // delete the same list.
        reply.release();
        pApp->allCardList.reset(list);
        getFormula();
        return;
    }
    // A bare result carries no recipes: the pages keep their question marks.
    if (auto* formula = dynamic_cast<const MSG_SYNT_FORMULA_RESPONSE*>(reply.get())) initFormula(*formula);
}

// The card face becomes the menu item's normal image, which is how doMenu() gets back from a
// tapped button to the card's data. A face or item that can't be created leaves the question mark
// visible.
void PlayerRecipesLayer::addCard(engine::Node* menu, const MSG_CARDINFO_RESPONSE& card, const Vec2& at, int tag) {
    PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, kCardFace);
    if (!face) return;
    engine::MenuItem* item = engine::SpriteMenuItem::create(face, nullptr, this, MENU_HANDLER(PlayerRecipesLayer::doMenu));
    if (!item) return;
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(at);
    menu->addChild(item, 1, tag);
}

void PlayerRecipesLayer::showLabels(engine::Node* container, const Vec2& at, int tag, int recipeColour,
                                    const MSG_CARDINFO_RESPONSE& card, bool inLineup) {
    // Labels from an earlier formula reply are removed first, so a repeated reply doesn't pile
    // them up.
    container->removeChildByTag(kTagStatus + tag, true);
    container->removeChildByTag(kTagColourName + tag, true);
    const char* name = colourName(recipeColour, card.color);
    const engine::Rgb colour = *name ? colourOfCard(card.color) : kWhite;
    if (engine::TextLabel* status = text(std::string(inLineup ? "阵容中" : "已有") + ":", 20, inLineup ? kWhite : colour)) {
        // The status ends at the given point and the colour name starts there, so the two read as
        // one line whatever their widths.
        status->setAnchorPoint(Vec2(1, 0.5f));
        status->setPosition(at);
        container->addChild(status, 2, kTagStatus + tag);
    }
    if (engine::TextLabel* shown = text(name, 20, colour)) {
        shown->setAnchorPoint(Vec2(0, 0.5f));
        shown->setPosition(at);
        container->addChild(shown, 2, kTagColourName + tag);
    }
}

// Formula n goes to page n / 2, row n % 2, so formula 3 is the second row of page 1. For each
// material the card list is searched for a free card of exactly the recipe's colour. Failing that,
// the best card of a lower colour, or one in use, is only reported in the label and doesn't count
// as found.
void PlayerRecipesLayer::initFormula(const MSG_SYNT_FORMULA_RESPONSE& formula) {
    engine::Node* container = pScrollView->getContainer();
    const MSG_CARDINFO_LIST* list = pApp->allCardList.get();
    const int listed = list ? int(list->arrCard.size()) : 0;
    for (int n = 0; n < MSG_SYNT_FORMULA_RESPONSE::kFormulas; ++n) {
        const int p = n / 2, r = n % 2;
        const int c = colourOf(n);
        const MSG_SYNT_FORMULA& recipe = formula.arrFormula[n];
        engine::Node* menu = container->getChildByTag(kTagPageMenu + p);
        const float left = float(kPageWidth * p);
        const float y = baseline(r);
        for (int i = 0; i < kRecipePlayers; ++i) bFound[n][i] = false;
        // The count comes from the server's reply and is capped so that it can't run past the
        // fixed slots.
        const int count = std::min<int>(recipe.iNum, kRecipePlayers);
        for (int i = 0; i < count; ++i) {
            const int slot = 10 * p + 5 * r + i;
            const Vec2 at(left + 55 + 120.0f * float(i), y - 20);
            const int model = recipe.arrModel[i];
            if (menu) addCard(menu, displayCard(model, c), at, kTagCard + slot);
            const MSG_CARDINFO_RESPONSE* reported = nullptr;
            bool reportedFree = false;
            for (int k = 0; k < listed; ++k) {
                const MSG_CARDINFO_RESPONSE& card = list->arrCard[size_t(k)];
                // Cards of a higher colour than the recipe's are passed over entirely.
                if (card.modelId != model || card.color > c) continue;
                const bool free = card.bUsed == 0 && card.iCareerUsed <= 0;
                // The highest colour wins, and a later card wins a tie. For colour 5 with a free 4
                // in row 2, a used 5 in row 6 and a free 5 in row 9, the reported card moves from
                // 2 to 6 to 9 and row 9 is stored. Without row 9 the used card stays reported and
                // its label says "阵容中".
                if (!reported || card.color >= reported->color) {
                    reported = &card;
                    reportedFree = free;
                }
                if (free && card.color == c) {
                    arrRows[n][i] = k;
                    bFound[n][i] = true;
                    break;
                }
            }
            // The player has no card that qualifies even for a label, so the space under the frame
            // stays empty.
            if (!reported) continue;
            engine::Node* frame = container->getChildByTag(kTagPlayerFrame + slot);
            // Half the frame's height plus a gap of 5: a frame 110 high puts the labels 60 below
            // its centre. 80 serves when the frame is absent.
            const float below = frame ? frame->getContentSize().height / 2 + 5 : 80;
            showLabels(container, at - Vec2(0, below), slot, c, *reported, !reportedFree && !bFound[n][i]);
        }
        MSG_CARDINFO_RESPONSE result = displayCard(recipe.iResultModel, c);
        if (c == kOrange) {
            result.tag = 1;
            result.tagId[0] = 1;
        }
        if (menu) addCard(menu, result, Vec2(left + 750, y - 20), kTagCard + n);
        // All slots are tested, not just the first count. A recipe listing fewer materials leaves
        // its remaining flags false and therefore never gets a button.
        const bool all = std::all_of(std::begin(bFound[n]), std::end(bFound[n]), [](bool f) { return f; });
        if (!all || !menu) continue;
        if (MyMenuItem* button = MyMenuItem::createWithFileName("sort_btn_green.png", this, MENU_HANDLER(PlayerRecipesLayer::doMenu))) {
            // Same spot as the arrow from buildPage(), which the button covers because its menu
            // lies higher.
            button->setPosition(left + 645, y - 20);
            button->addString("合成>>", 22);
            menu->addChild(button, 2, kTagRowButton + n);
        }
    }
}

void PlayerRecipesLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Once leave() has begun, further taps are dropped; a second one would start another slide and
    // report twice.
    if (!button || bLeaving) return;
    const int tag = button->getTag();
    if (tag == kTagBack) {
        leave(-1);
        return;
    }
    // The distance from the first row button is the formula's index: kTagRowButton + 2 chooses
    // formula 2.
    if (tag >= kTagRowButton && tag < kTagRowButton + MSG_SYNT_FORMULA_RESPONSE::kFormulas) {
        leave(tag - kTagRowButton);
        return;
    }
    // Material and result cards alike open the detail view of the card they display, which is the
    // level 1 sample and not the player's own.
    if (tag >= kTagCard && tag <= kTagLastCard) {
        auto* item = dynamic_cast<engine::SpriteMenuItem*>(button);
        auto* face = item ? dynamic_cast<PlayerCardItem*>(item->getNormalImage()) : nullptr;
        if (!face) return;
        if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&face->getCard(), false, false))
            addChild(detail, kZDetail);
    }
}

// A recipe of -1 means going back without a choice. The tab moves by +width, undoing the -width of
// the entry slide.
void PlayerRecipesLayer::leave(int recipe) {
    engine::Node* tab = owner();
    if (!tab) return;
    // Set only once a parent is known, so that a call without one doesn't lock the buttons.
    bLeaving = true;
    setTouchEnabled(false);
    if (LoadingLayer* blocker = LoadingLayer::create()) tab->addChild(blocker, kZWait, kTagBlocker);
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The order matters: this layer goes after the slide and a short pause, and the blocker last.
    // The final callback captures only the tab, since removeSelf() may already have destroyed this
    // layer.
    tab->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(width, 0)),
                                            engine::Delay::create(kSettleSeconds),
                                            engine::Call::create([this] { removeSelf(); }),
                                            engine::Call::create([tab] { tab->removeChildByTag(kTagBlocker, true); })));
    // Called at once, while the slide is still starting, so this layer and its rows still exist
    // during the call.
    if (recipe >= 0 && pOwner) pOwner->recipesQuickSelect(rows(), recipe);
}

void PlayerRecipesLayer::removeSelf() { removeFromParent(true); }
