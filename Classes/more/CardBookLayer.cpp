/*
 * Lays card views out on pages and ties them to the paging of MyScrollTool. init builds the panel,
 * the pager and the page label; a book then calls setPageCount and addCard, with slotPosition
 * turning a slot number into a place in the content. A touch is noted in onTouchBegan and judged
 * in onTouchEnded, and a tapped card ends in doTouchSprite, which opens its detail.
 */
#include "more/CardBookLayer.h"
#include "more/MoreSceneFrame.h"

#include <cmath>
#include <cstdio>

#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/cards/ModelCard.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"
#include "widgets/ScrollView.h"

namespace {
// Seven cards from x 90 in steps of 115 put the last at 780, inside the page width of 855.
constexpr float kCardStep = 115;
constexpr float kFirstCardX = 90;
constexpr float kUpperRowY = 310;
constexpr float kLowerRowY = 110;
}  // namespace

bool CardBookLayer::init() {
    if (!engine::Layer::init()) return false;
    // The screen before may have left large pictures no view shows any more.
    engine::TextureCache::getInstance()->purgeUnused();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* panel = engine::Sprite::create("dialog_bg1.png");
    // The format applies to all later loads, so it is set back right after the panel, the one
    // picture loaded here with 16 bits a pixel.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (panel) {
        panel->setPosition(win.width / 2, win.height / 2 - 50);
        addChild(panel);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(win.width / 2, win.height / 2 - 225);
        line->setScaleX(825);
        addChild(line, 1);
    }
    // 427 is half the page width, rounded down, so the view is centred on the window.
    MoreSceneFrame::addPager(this, this, kPageWidth, 410, engine::Vec2(win.width / 2 - 427, win.height / 2 - 225),
                             kTagScroll);
    if (engine::TextLabel* label = engine::TextLabel::create("", "Arial-BoldMT", 30)) {
        label->setPosition(win.width / 2, win.height / 2 - 270);
        addChild(label, 2, kTagPageLabel);
    }

    MoreSceneFrame::takeTouches(this, false);
    return true;
}

void CardBookLayer::onEnter() {
    engine::Layer::onEnter();
    if (pScrollView) pScrollView->setListener(this);
}

void CardBookLayer::onExit() {
    // The view must not call a layer that has left the screen; onEnter registers it again.
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

engine::Vec2 CardBookLayer::slotPosition(int n) {
    // Slot 24: page 1, place 10 and so the lower row, column 24 % 7 = 3, which gives x = 345 + 855
    // + 90 = 1290 and y = 110.
    const int page = n / kCardsPerPage;
    const int inPage = n % kCardsPerPage;
    return engine::Vec2(float(n % kCardsPerRow) * kCardStep + float(page) * kPageWidth + kFirstCardX,
                        inPage < kCardsPerRow ? kUpperRowY : kLowerRowY);
}

MSG_CARDINFO_RESPONSE CardBookLayer::playerCard(int modelId) {
    return ModelCard::preview(modelId);
}

void CardBookLayer::setPageCount(int pages) {
    // An empty book still gets one page, so the total written here is at least 1.
    iPageNum = pages < 1 ? 1 : pages;
    if (pScrollView) pScrollView->setContentSize(engine::Size(float(iPageNum) * kPageWidth, 410));
    showPageLabel();
}

void CardBookLayer::addCard(int n, const MSG_CARDINFO_RESPONSE& card, int displayType) {
    if (!pScrollView) return;
    PlayerCardItem* view = PlayerCardItem::createWithInfo(&card, displayType);
    if (!view) return;
    view->setPosition(slotPosition(n));
    pScrollView->getContainer()->addChild(view, 0, card.modelId + kTagCard);
}

void CardBookLayer::showPageLabel() {
    auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPageLabel));
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", iCurPage + 1, iPageNum);
    label->setString(text);
}

int CardBookLayer::pageOfOffset() const {
    if (!pScrollView) return 0;
    // The offset runs negative as the pages advance, hence fabs. The cast cuts off the fraction:
    // -1700 is still page 1, and page 2 starts at -1710.
    return int(std::fabs(pScrollView->getContentOffset().x) / float(kPageWidth));
}

bool CardBookLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!pScrollView) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void CardBookLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    // Only the sideways distance decides whether this was a tap. The page is settled first in
    // either case.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

void CardBookLayer::scrollViewDidScroll(engine::ScrollView*) {}
void CardBookLayer::scrollViewDidZoom(engine::ScrollView*) {}

void CardBookLayer::chgScrollPoint() {
    // The tool's own step comes first, so the label shows the page it leaves in iCurPage.
    MyScrollTool::chgScrollPoint();
    showPageLabel();
}

void CardBookLayer::doTouchSprite(engine::Node* cell) {
    auto* card = dynamic_cast<PlayerCardItem*>(cell);
    if (!card) return;
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&card->getCard(), false, false)) {
        addChild(detail, 10);
    }
}
