/*
 * Lets the player fill starter, bench and camp slots, and carries the result through saving,
 * uploading and leaving. Entry is a chain: card list, the model's temp maps, training list, then
 * showLineup; a missing list is requested, and its reply in handleReply picks the chain up again.
 * A tapped slot is remembered in selectTag, which decides the picker and later tells where the
 * choice belongs. A successful save is not the end: onSaved has the frame re-read the line-up
 * list, and onLineList then confirms, uploads or leaves. LineupModel holds the edits and decides
 * what may be saved, while this class draws and talks to the server.
 */
#include "team/LineupLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "node/Scene.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "team/BenchSelectLayer.h"
#include "team/LineupFrameDelegate.h"
#include "team/LineupPollingUi.h"
#include "team/LineupTopBar.h"
#include "team/TeamCache.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kRequestCards = 20000;
constexpr int kRequestTraining = TeamCache::kRequestTraining;
constexpr int kRequestLineList = 11001;
constexpr int kRequestUpload = 46002;
constexpr int kCampScreen = 1024;
constexpr int kZWait = 3;
constexpr int kZDialog = 5;
constexpr int kZTitles = 10;
constexpr int kZToast = 100;
constexpr int kZHelp = 999;
constexpr int kLessonDiamonds = 100;
constexpr int kGuideArrowSteps = 6;
constexpr int kGreen = 2;
// Upload answers: 11 failed, 0 none left, else the uploads left plus one.
constexpr int kUploadFailed = 11;
constexpr int kUploadsUsedUp = 0;
constexpr float kViewWidth = 850;
constexpr float kViewHeight = 420;
constexpr float kPageMiddleX = kViewWidth / 2;
constexpr float kPageMiddleY = kViewHeight / 2;
constexpr int kPages = 2;
// Starter columns by position: from the left point guard, shooting guard,
// centre, power forward, small forward.
constexpr int kColumn[] = {0, 1, 2, 5, 4, 3};
const Rgb kSalaryColour(255, 246, 0);

// A card's bUsed holds the same position number, with 0 for a card in no slot, so the starter
// range has to begin at 1.
bool isStarter(int p) { return p >= 1 && p <= LineupModel::kStarters; }
bool isBench(int p) { return p >= LineupModel::kBenchFirst && p <= LineupModel::kBenchLast; }

void bob(engine::Node* node) {
    // The three moves add up to zero (5 - 10 + 5), so the arrow returns to its place every 0.3
    // seconds and does not drift however long it repeats.
    node->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, 5)),
                                                                     engine::MoveBy::create(0.1f, Vec2(0, -10)),
                                                                     engine::MoveBy::create(0.1f, Vec2(0, 5)))));
}

}  // namespace

LineupLayer* LineupLayer::createWithLua() {
    auto* layer = new LineupLayer();
    // The mode must be set before init, which reads it for the number of pages, the scroll
    // touches, the save caption and the page dots. Until autorelease is called the layer belongs
    // to this function, hence the plain delete on failure.
    layer->scriptMode = true;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LineupLayer* LineupLayer::createWithHomePage(int mode) {
    auto* layer = new LineupLayer();
    layer->homeMode = mode;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LineupLayer::init() {
    if (!engine::Layer::init()) return false;
    model.views = this;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    addSprite(this, "player_bg1.png", Vec2(w / 2, h / 2 - 60));

    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight));
    view->setPosition(w / 2 - 425, h / 2 - 235);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(this);
    // Script mode has a single page, so dragging is off; onTouchEnded checks this same switch and
    // then skips the snap to a page.
    view->setTouchEnabled(!scriptMode);
    addChild(view, 1, kTagSlotView);
    pScrollView = view;
    iPageWidth = kPageWidth;
    // The camp page is reached by dragging, except in script mode (one page).
    iPageNum = scriptMode ? 1 : kPages;
    view->getContainer()->setContentSize(engine::Size(kViewWidth * float(iPageNum), kViewHeight));
    buildSlots();

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagButtonMenu);
    // Yields null when the item can't be created, so a caller that goes on to style the button has
    // to test the result.
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption) {
        MyMenuItem* item = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(LineupLayer::doMenu));
        if (!item) return item;
        item->setPosition(at);
        item->setTag(tag);
        item->addString(caption, 30);
        menu->addChild(item);
        return item;
    };
    button("btn_yellow.png", kTagSave, Vec2(w / 2 + 314, h / 2 - 271), scriptMode ? "保存上传" : "保存");
    if (MyMenuItem* restore = button("btn_yellow.png", kTagRestore, Vec2(w / 2 - 314, h / 2 - 271), "还原"))
        restore->setScaleX(-1);
    // Back shares its spot with restore, so one of the two must be hidden at any time;
    // chgScrollPoint does the swapping.
    if (MyMenuItem* back = button("btn_green.png", kTagBack, Vec2(w / 2 - 314, h / 2 - 271), "返回"))
        back->setVisible(false);
    if (!scriptMode) {
        for (int page = 0; page < iPageNum; ++page) {
            // Centres the dots under the view: with two pages they stand 15 to the left and 15 to
            // the right of the middle.
            const float x = w / 2 + (float(page) - float(iPageNum - 1) / 2) * 30;
            if (engine::Sprite* dot = addSprite(this, page == 0 ? "img_point_2_1.png" : "img_point_1_1.png",
                                                Vec2(x, h / 2 - 275)))
                dot->setTag(kTagDot + page);
        }
    }
    return true;
}

Vec2 LineupLayer::slotPoint(int p) const {
    // Starters stand 151 apart around the page middle, in column order and not in position order.
    // Position 1 has column 1, so x is 425 + 151 - 453 = 123; position 3 has column 5, so x is 425
    // + 755 - 453 = 727, the far right.
    if (isStarter(p)) return Vec2(kPageMiddleX + float(kColumn[p] * 151 - 453), kPageMiddleY + 82);
    if (isBench(p)) return Vec2(kPageMiddleX + float(p * 130 - 1040), kPageMiddleY - 140);
    // Whatever is neither starter nor bench is placed on the second page. The row is centred for
    // positions 11 to 14: 11 lies 1.5 * 186 = 279 left of that page's middle and 14 lies 279 right
    // of it.
    return Vec2(kPageWidth + kPageMiddleX + (float(p - 10) - 2.5f) * 186, kPageMiddleY - 13);
}

void LineupLayer::buildSlots() {
    engine::Node* content = pScrollView->getContainer();
    addSprite(content, "lineuplayer_bg.png", Vec2(kPageMiddleX, kPageMiddleY));
    engine::Menu* slots = engine::Menu::create();
    slots->setPosition(0, 0);
    content->addChild(slots, 1, kTagSlotMenu);
    auto invisible = [&](int tag, const Vec2& at, const engine::Size& size) {
        engine::MenuItem* item = engine::MenuItem::create(this, MENU_HANDLER(LineupLayer::doMenu));
        item->setContentSize(size);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(at);
        item->setTag(tag);
        slots->addChild(item);
    };
    for (int p = 1; p <= LineupModel::kStarters; ++p) {
        const Vec2 at = slotPoint(p);
        if (engine::Sprite* frameBg = addSprite(content, "mainforce_bg.png", at)) {
            frameBg->setZOrder(0);
            addLabel(frameBg, positionName(p), "Arial-BoldMT", 22,
                     Vec2(frameBg->getContentSize().width / 2, frameBg->getContentSize().height - 14));
        }
        // The add picture is never hidden when a slot fills: its menu lies at z 1 and showSlot
        // puts the card at z 2 over it. The tag carries the position, which showSelectLayer gets
        // back by subtracting the base.
        if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(LineupLayer::doMenu))) {
            add->setContentSize(engine::Size(100, 185));
            add->setPosition(at);
            add->setTag(kTagStarterButton + p);
            slots->addChild(add);
        }
    }
    for (int p = LineupModel::kBenchFirst; p <= LineupModel::kBenchLast; ++p) {
        engine::Sprite* frameBg = addSprite(content, "renwukuang_1.png", slotPoint(p));
        const engine::Size size = frameBg ? frameBg->getContentSize() : engine::Size(120, 120);
        // The bench slots all share one tag, because a tap on any of them opens the same picker
        // for the whole bench. The fallback size keeps the slot tappable when its frame picture is
        // missing.
        invisible(kTagBenchButton, slotPoint(p), size);
    }
    if (scriptMode) return;
    if (engine::Sprite* line = addSprite(content, "line.png", Vec2(kPageWidth + kPageMiddleX, kViewHeight - 60)))
        line->setScaleX(700);
    addLabel(content, "集训营阵容", "Arial-BoldMT", 36, Vec2(kPageWidth + kPageMiddleX, kViewHeight - 30));
    // The camp slots answer through invisible buttons over their places.
    for (int p = LineupModel::kCampFirst; p <= LineupModel::kCampSubstitute; ++p) {
        const int tag = p == LineupModel::kCampSubstitute ? kTagCampSubstituteButton : kTagCampButton + p;
        invisible(tag, slotPoint(p), engine::Size(150, 220));
    }
}

// ---- Entering, leaving, touches ----

void LineupLayer::onEnter() {
    Layer::onEnter();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches are passed on, so the menus and the scroll view still get the ones this layer merely
    // watches for the page snap.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    if (!entered) {
        entered = true;
        // Home mode 1 starts on the camp page. The offset is set without animation and iCurPage by
        // hand, so chgScrollPoint has to follow to bring the buttons and totals in line with that
        // page.
        if (homeMode == 1 && pScrollView) {
            pScrollView->setContentOffset(Vec2(-kPageWidth, 0), false);
            iCurPage = 1;
            chgScrollPoint();
        }
    }
    if (!LineupModel::cardList()) {
        getCardList();
        return;
    }
    // The temp maps are built only when absent. The editor leaves the tree while the warehouse is
    // shown, and rebuilding them on return would lose edits not yet saved.
    if (!model.hasDictionaries()) model.updateListToTemp();
    if (!GameApp::getInstance()->buffTeamList) {
        getBuffList();
        return;
    }
    showLineup();
}

void LineupLayer::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    // Any upload answer counts here, a failed one included, since onUpload sets uploadReplied
    // before it looks at the result.
    if (scriptMode && uploadReplied) GameApp::getInstance()->setIntValue(kUploadFlagWrite, 1);
    Layer::onExit();
}

bool LineupLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void LineupLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    if (pScrollView->isTouchEnabled()) adjustScrollView();
}

void LineupLayer::scrollViewDidScroll(engine::ScrollView*) {}

int LineupLayer::currentPage() const { return iCurPage == 1 ? LineupModel::kCampPage : LineupModel::kMainPage; }

void LineupLayer::chgScrollPoint() {
    if (!scriptMode) MyScrollTool::chgScrollPoint();
    engine::Node* menu = getChildByTag(kTagButtonMenu);
    auto* restore = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagRestore)) : nullptr;
    engine::Node* back = menu ? menu->getChildByTag(kTagBack) : nullptr;
    if (restore && back) {
        // On the camp page the left button changes its meaning. In home mode 1 it gives way to the
        // back button; otherwise it stays and is relabelled, and doMenu then opens the camp screen
        // instead of restoring. The salary call at the end is needed because the totals depend on
        // the page shown.
        if (iCurPage == 1 && homeMode == 1) {
            restore->setVisible(false);
            back->setVisible(true);
        } else {
            restore->setVisible(true);
            back->setVisible(false);
            restore->addString(iCurPage == 1 ? "集训营" : "还原", 30);
        }
    }
    calcSalary();
}

// ---- Drawing the cards ----

void LineupLayer::removeSlot(int position) {
    if (pScrollView) pScrollView->getContainer()->removeChildByTag(kTagCard + position);
}

// The index is a place in the card list, not a card id. An index without a card returns before the
// old view is removed, so the slot keeps what it showed; emptying a slot is the job of removeSlot.
void LineupLayer::showSlot(int position, int cardIndex) {
    MSG_CARDINFO_LIST* list = LineupModel::cardList();
    const MSG_CARDINFO_RESPONSE* card = list ? list->getCard(cardIndex) : nullptr;
    if (!card || !pScrollView) return;
    engine::Node* content = pScrollView->getContainer();
    content->removeChildByTag(kTagCard + position);
    const Vec2 at = slotPoint(position);
    if (isBench(position)) {
        engine::Sprite* frameBg = engine::Sprite::create("renwukuang_1.png");
        if (!frameBg) return;
        frameBg->setPosition(at);
        content->addChild(frameBg, 2, kTagCard + position);
        const engine::Size s = frameBg->getContentSize();
        if (PlayerCardItem* view = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML)) {
            view->setPosition(s.width / 2, s.height / 2 + 10);
            frameBg->addChild(view);
        }
        const auto [primary, secondary] = PlayerAttributeUtils::getPositionByModelId(card->modelId);
        std::string text = positionName(primary);
        // A second position is added only if it exists and differs, so a card with the same
        // position twice shows it once.
        if (secondary != 0 && secondary != primary) text += "/" + positionName(secondary);
        addLabel(frameBg, text, "Arial-BoldMT", 20, Vec2(s.width / 2, 14));
        return;
    }
    PlayerCardItem* view = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CARDMID);
    if (!view) return;
    view->setPosition(at);
    content->addChild(view, 2, kTagCard + position);
    if (isStarter(position)) {
        addLabel(view, fmt("%d万", PlayerAttributeUtils::getSalaryByColor(card->color)), "Arial-BoldMT", 24,
                 Vec2(view->getContentSize().width / 2, -16), kSalaryColour);
    }
}

void LineupLayer::drawAll() {
    MSG_CARDINFO_LIST* list = LineupModel::cardList();
    if (!list) return;
    // The bench count is rebuilt from zero on each full draw, otherwise a restore would add to the
    // old figure. Slots that no card uses are not cleared here, so a caller whose line-up may have
    // shrunk must remove the old views first.
    model.benchPlaced = 0;
    for (size_t i = 0; i < list->arrCard.size(); ++i) {
        const int p = list->arrCard[i].bUsed;
        if (p == 0 || p > LineupModel::kSlots) continue;
        showSlot(p, int(i));
        if (isBench(p)) ++model.benchPlaced;
    }
}

void LineupLayer::showLineup() {
    GameApp* app = GameApp::getInstance();
    MSG_CARDINFO_LIST* list = LineupModel::cardList();
    if (!list) return;
    // Drawing once per card list keeps edited slots as they are when the layer is entered again,
    // since drawAll shows the list's own positions. A new card list resets the flag.
    if (!lineupShown) {
        drawAll();
        lineupShown = true;
    }
    if (app->guideStep == kLessonStep) {
        // The pointer refers to an element of the current list, so it is looked up afresh on each
        // pass. With several unused green cards the last one wins; with none it stays null and the
        // first lesson arrow is not drawn.
        app->guideCard = nullptr;
        for (MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            if (card.bUsed == 0 && card.color == kGreen) app->guideCard = &card;
        }
    }
    if (presetPending) {
        // Cleared before the search, so the preset card acts once even if it isn't found. A bench
        // card selects the bench picker and a starter its own slot, for example position 3 gives
        // kTagStarterButton + 3; elsewhere selectTag stays as it was.
        presetPending = false;
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            if (int(card.cardId) != presetCardId) continue;
            if (isBench(card.bUsed)) selectTag = kTagBenchButton;
            if (isStarter(card.bUsed)) selectTag = kTagStarterButton + card.bUsed;
            break;
        }
    }
    showSelectLayer();
}

// ---- Pickers ----

void LineupLayer::showSelectLayer() {
    if (getChildByTag(kTagPicker)) return;
    benchMode = LineupModel::kModeBench;
    calcSalary();
    MSG_CARDINFO_LIST* list = LineupModel::cardList();
    engine::Layer* picker = nullptr;
    if (!skipPickerOnce && list) {
        // The kind of slot is read from the range its tag falls in, so the tag bases must keep
        // their order. Zero matches no range, which is why code that wants a redraw without a
        // picker sets selectTag to 0 first.
        if (selectTag > kTagStarterButton && selectTag < kTagBenchButton) {
            const int position = selectTag - kTagStarterButton;
            auto held = model.mainTemp.find(position);
            // The card shown as current comes from the temp map, so the picker reflects an unsaved
            // choice and not the last saved line-up.
            const MSG_CARDINFO_RESPONSE* shown = held == model.mainTemp.end() ? nullptr : list->getCard(held->second);
            if (PlayerSelectLayer* single = PlayerSelectLayer::createWithInfo(
                    list, PlayerSelectLayer::kModeLineup + position, nullptr, shown, 1)) {
                single->selectDelegate = this;
                picker = single;
            }
        } else if (selectTag == kTagBenchButton || (selectTag > kTagCampButton && selectTag < kTagCampSubstituteButton) ||
                   selectTag >= kTagCampSubstituteButton) {
            if (selectTag > kTagCampButton && selectTag < kTagCampSubstituteButton) benchMode = LineupModel::kModeCamp;
            if (selectTag >= kTagCampSubstituteButton) benchMode = LineupModel::kModeCampSubstitute;
            BenchSelectLayer* bench = BenchSelectLayer::create();
            bench->pDelegate = this;
            if (bench->initWithInfo(list, benchMode)) picker = bench;
        }
    }
    if (picker) {
        // The picker is added a full screen width to the right, so it starts out of view.
        picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
        addChild(picker, 10, kTagPicker);
    }
    // The skip lasts for one pass. This also runs when no picker opened, as does showHelp, which
    // the lesson needs to get its arrow.
    skipPickerOnce = false;
    showHelp();
}

void LineupLayer::doChosePlay(int index) {
    // The target position comes from selectTag, not from the picker, so the tag must stay
    // unchanged from the tap until the choice arrives.
    model.resetLineup(selectTag - kTagStarterButton, index);
    calcSalary();
}

void LineupLayer::doChoseCard() {
    // The clamp keeps the copy inside the fixed array: a count of -1 gives an empty choice, and
    // one above kMaxChosen is cut to kMaxChosen.
    std::vector<int> chosen(arrChosenIndex, arrChosenIndex + std::clamp(iChosenNum, 0, kMaxChosen));
    model.doChoseCard(benchMode, chosen);
    calcSalary();
}

void LineupLayer::resetCoin() { calcSalary(); }

void LineupLayer::calcSalary() {
    // Totals are worked out for the visible page before the bar is drawn from them, so this has to
    // be called after every edit and page change.
    model.calcSalary(currentPage());
    chgLabInfo();
}

void LineupLayer::chgLabInfo() {
    LineupTopBar::draw(getParent(), model.power, model.salary, model.salaryCap, currentPage() == LineupModel::kMainPage);
}

// ---- The lesson ----

void LineupLayer::showHelp() {
    GameApp* app = GameApp::getInstance();
    if (app->guideStep > kGuideArrowSteps) return;
    pScrollView->setTouchEnabled(false);
    // The arrow may hang on the layer or inside the scroll content, depending on the sub-step, so
    // both places are cleared before a new one is placed. Scrolling is already locked by then, for
    // every step up to kGuideArrowSteps and not just for the lesson.
    removeChildByTag(kTagHelp);
    pScrollView->getContainer()->removeChildByTag(kTagHelp);
    // Only the lesson says where the arrow points.
    if (app->guideStep != kLessonStep) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return;
    arrow->setTag(kTagHelp);
    if (guideSubStep == 0) {
        if (!app->guideCard) return;
        const Vec2 at = slotPoint(PlayerAttributeUtils::getPosByModelId(app->guideCard->modelId));
        arrow->setPosition(at + Vec2(0, 130));
        pScrollView->getContainer()->addChild(arrow, kZHelp);
    } else if (guideSubStep == 1) {
        // The save button lies at h / 2 - 271, so this puts the arrow 49 above it.
        arrow->setPosition(win.width / 2 + 314, win.height / 2 - 222);
        addChild(arrow, kZHelp);
    } else {
        arrow->setPosition(win.width - 49, win.height / 2 + 200);
        arrow->setFlipY(true);
        addChild(arrow, kZHelp);
        if (frame) frame->setGuideCloseOnly();
    }
    bob(arrow);
}

// Besides testing a tap, this moves the lesson on, so it must be called once per tap. Sub-step 0
// accepts only the starter slot matching the guide card and goes to 1 at once; sub-step 1 accepts
// only save; at 2 nothing in this layer responds. Without a guide card the position is -1, which
// fits no starter slot.
bool LineupLayer::guideAllows(int tag) {
    GameApp* app = GameApp::getInstance();
    if (app->guideStep != kLessonStep) return true;
    if (guideSubStep == 0) {
        const int position = app->guideCard ? PlayerAttributeUtils::getPosByModelId(app->guideCard->modelId) : -1;
        if (tag != kTagStarterButton + position) return false;
        guideSubStep = 1;
        showHelp();
        return true;
    }
    return guideSubStep == 1 && tag == kTagSave;
}

// ---- Buttons ----

void LineupLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (!guideAllows(tag)) return;
    engine::Director* director = engine::Director::getInstance();
    switch (tag) {
    case kTagSave:
        leaveAfterSave = false;
        saveLineup();
        return;
    case kTagRestore:
        if (iCurPage == 0) {
            if (!LineupModel::cardList() || !(model.checkChanged() || model.checkStreetChanged())) return;
            selectTag = 0;
            model.releaseDictionaries();
            model.updateTempTolist();
            // Every slot is emptied first because drawAll adds the cards it finds but does not
            // clear the places that became free.
            for (int p = 1; p <= LineupModel::kSlots; ++p) removeSlot(p);
            drawAll();
            calcSalary();
        } else if (homeMode == 0) {
            if (engine::Scene* camp = JumpLayer::scene(kCampScreen)) director->replaceScene(camp);
        }
        return;
    case kTagBack:
        director->popScene();
        GameApp::getInstance()->setIntValue(kReturnFlag, 1);
        return;
    default:
        // The tag is stored even when the card list is missing: once the requested lists have
        // arrived, showLineup reaches showSelectLayer and opens the picker for this tap.
        selectTag = tag;
        if (LineupModel::cardList()) {
            showSelectLayer();
        } else {
            getCardList();
        }
    }
}

// ---- Saving and the replies ----

void LineupLayer::toast(const std::string& text, int z) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, z);
}

void LineupLayer::addWait(engine::Node* on) {
    // The tag check keeps a second request from stacking another wait layer on the same node.
    if (on && !on->getChildByTag(LoadingLayer::kTag)) on->addChild(LoadingLayer::createLoading(), kZWait, LoadingLayer::kTag);
}

void LineupLayer::saveLineup() {
    // The model makes the decision and this only carries it out: show a refusal, send the changed
    // line-up, or go straight to the upload. Any other kind does nothing.
    const LineupModel::Save save = model.saveLineup(scriptMode);
    switch (save.kind) {
    case LineupModel::Save::kToast: toast(save.text); break;
    case LineupModel::Save::kSend: sendSave(); break;
    case LineupModel::Save::kUpload: LuaServerSend(); break;
    default: break;
    }
}

bool LineupLayer::saveMainLine() {
    // An empty text means the model has no objection; any other text is shown to the player and
    // the result is false.
    const std::string refusal = model.saveRefusal();
    if (refusal.empty()) return true;
    toast(refusal);
    return false;
}

void LineupLayer::sendSave() {
    if (!LineupModel::cardList()) return;
    // The frame waits for the save; with the warehouse shown the editor is
    // off the tree, and the warehouse takes the reply.
    engine::Node* frameNode = dynamic_cast<engine::Node*>(frame);
    addWait(getParent() ? getParent() : frameNode ? frameNode : this);
    SocketClient::sendData(model.saveFrame(GameApp::getInstance()->guideStep));
}

void LineupLayer::LuaServerSend() {
    GameApp::getInstance()->cleanCardList();
    addWait(this);
    SocketClient::sendInfoById(kRequestUpload);
}

void LineupLayer::getCardList() {
    addWait(this);
    SocketClient::sendInfoById(kRequestCards);
}

void LineupLayer::getBuffList() { TeamCache::askTrainingListIfMissing(this); }

void LineupLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestCards, kRequestTraining, LineupModel::kRequestSave, kRequestLineList, kRequestUpload},
                          LineupPollingUi::shared());
    if (reply) handleReply(std::move(reply));
}

void LineupLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    GameApp* app = GameApp::getInstance();
    switch (reply->getMsId()) {
    case kRequestCards: {
        auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get());
        if (!list) return;
        // Ownership passes to the shared cache only after the cast has succeeded. On a wrong type
        // the early return leaves the reply with its unique_ptr, which frees it.
        reply.release();
        // The card views point into the list they were drawn from.
        for (int p = 1; p <= LineupModel::kSlots; ++p) removeSlot(p);
        app->cleanCardList();
        app->allCardList.reset(list);
        // The temp maps store indices into the list just replaced, so they are dropped and rebuilt
        // from the new one. Unsaved edits are lost at this point.
        model.releaseDictionaries();
        model.updateListToTemp();
        lineupShown = false;
        if (!app->buffTeamList) {
            getBuffList();
        } else {
            showLineup();
        }
        return;
    }
    case kRequestTraining:
        if (TeamCache::takeTrainingList(reply)) showLineup();
        return;
    case LineupModel::kRequestSave: {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (!result) return;
        if (result->ival == 0) {
            onSaved(result->sText);
            return;
        }
        // The code is kept because the dialog's answer arrives later: closeDialog looks at
        // saveError first and then ignores which button was pressed.
        saveError = result->ival;
        if (CCDialog* dialog = CCDialog::creatWithModel(LineupModel::resultText(result->ival),
                                                        CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = this;
            addChild(dialog, kZDialog);
        }
        return;
    }
    case kRequestLineList: {
        auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get());
        if (!list) return;
        reply.release();
        app->cleanLineList();
        app->lineList.reset(list);
        onLineList();
        return;
    }
    case kRequestUpload: {
        auto* base = dynamic_cast<MSG_BASE*>(reply.get());
        // A frame too short to carry the count is the failure, never a success.
        const int count = base && base->data && base->getMsLength() >= 5 ? int(base->data->getBytes(1)) : kUploadFailed;
        onUpload(count);
        return;
    }
    default: return;
    }
}

void LineupLayer::onSaved(const std::string& titles) {
    GameApp* app = GameApp::getInstance();
    // This starts the second half of the save: the reply with the line-up list leads to
    // onLineList, where the success toast, the upload or the leaving takes place.
    if (frame) frame->getLineList();
    model.updateListToTemp();
    if (app->guideStep > kGuideArrowSteps && titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
    }
}

void LineupLayer::onLineList() {
    GameApp* app = GameApp::getInstance();
    // Leaving goes before everything else here, so neither the lesson diamonds nor the toast
    // happen on that path. Script mode uploads first and clears the flag; the way out is then the
    // upload dialog.
    if (leaveAfterSave) {
        if (scriptMode) {
            leaveAfterSave = false;
            LuaServerSend();
            return;
        }
        leave();
        return;
    }
    if (app->guideStep == kLessonStep) app->chgDiamond(kLessonDiamonds);
    if (scriptMode) {
        LuaServerSend();
        return;
    }
    toast("保存成功！", kZToast);
    // Sub-step 2 moves the arrow to the frame's close button. Outside the lesson the value has no
    // effect, as showHelp returns before reading it.
    guideSubStep = 2;
    showHelp();
}

void LineupLayer::onUpload(int count) {
    uploadReplied = true;
    if (count == kUploadFailed || count == kUploadsUsedUp) {
        toast(count == kUploadFailed ? "上传阵容失败！" : "上传次数已用尽！");
        // The upload dropped the card list; the editor stays, so it fetches
        // the list again and the save button works once more.
        selectTag = 0;
        getCardList();
        return;
    }
    // The answer is one more than the uploads left: 4 reads as 3 left, and 1 is still a success
    // with 0 left, unlike the 0 handled above.
    if (CCDialog* dialog = CCDialog::creatWithModel(fmt("上传成功,剩余上传次数%d次", count - 1), CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog, kTagUploadDialog);
    }
}

void LineupLayer::leave() {
    GameApp* app = GameApp::getInstance();
    engine::Director* director = engine::Director::getInstance();
    // These two modes go back to the scene below on the stack; the normal editor replaces its
    // scene with the home hub. Home mode 1 also sets the return flag, as the back button does.
    if (scriptMode || homeMode == 1) {
        director->popScene();
        if (homeMode == 1) app->setIntValue(kReturnFlag, 1);
        return;
    }
    if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) director->replaceScene(hub);
}

void LineupLayer::closeDialog(int button, int source) {
    GameApp* app = GameApp::getInstance();
    // After a refused save both cached lists are dropped and the player is sent to the hub,
    // whatever the button, so the local state the server rejected is not used further.
    if (saveError != 0) {
        app->cleanCardList();
        app->cleanLineList();
        if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
        return;
    }
    if (button != 0) return;
    // The upload dialog, or one of the leave confirmations answered OK.
    (void)source;
    // The temp maps are written to the card list before leaving, while the model still exists.
    model.updateTempTolist();
    leave();
}

engine::Node* LineupLayer::close(bool* stay) {
    *stay = false;
    // The caller learns two things: stay tells whether leaving must wait, and the returned dialog,
    // if any, is the caller's to show, since it is not added here. Nothing to ask gives null and
    // false; a refusal gives null and true, with the toast already up. If the dialog can't be
    // created, stay remains false.
    const LineupModel::Leave decision = model.close();
    if (decision.kind == LineupModel::Leave::kNone) return nullptr;
    if (decision.kind == LineupModel::Leave::kToast) {
        toast(decision.text);
        *stay = true;
        return nullptr;
    }
    CCDialog* dialog = CCDialog::creatWithModel(decision.text, CCDialog::DIALOG_SHOWMODE_CONFIRM);
    if (!dialog) return nullptr;
    *stay = true;
    if (decision.tag != 0) dialog->setTag(decision.tag);
    // When the frame is to answer, the delegate is left unset here, so closeDialog of this layer
    // is not wired to that dialog.
    if (!decision.frameAnswers) dialog->pDelegate = this;
    return dialog;
}
