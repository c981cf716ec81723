/*
 * Snaps a horizontal scroll view to whole pages and turns a near-still touch into a tap on a cell.
 * beginListTouch records where the finger and the content started; endListTouch measures against
 * both, settling the page before it looks for a tapped cell. Page p rests at offset -p x
 * iPageWidth, so offsets run from 0 downwards. Drags and page turns both update iCurPage before
 * calling chgScrollPoint, which draws the dots from it.
 */
#include "public/toolkit/MyScrollTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"

using engine::Vec2;

namespace {

// The rect is set anew because the new texture may differ in size from the old one. An image that
// fails to load leaves the sprite as it was.
void showWholeImage(engine::Node* node, const char* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr) return;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(image);
    if (texture == nullptr) return;
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(Vec2(0, 0), texture->getContentSize()));
}

}  // namespace

void MyScrollTool::scrollViewDidScroll(engine::ScrollView* /*view*/) {}

void MyScrollTool::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void MyScrollTool::doTouchSprite(engine::Node* /*cell*/) {}

void MyScrollTool::stopScrolling() {
    // Ends the view's deceleration and any animated scroll of its content.
    pScrollView->unscheduleAll();
    pScrollView->getContainer()->stopAllActions();
}

void MyScrollTool::scrollTo(const Vec2& target) {
    const float distance = std::fabs(target.x - pScrollView->getContentOffset().x);
    pScrollView->scrollToOffset(target, distance / kSnapSpeed);
}

void MyScrollTool::adjustScrollView() {
    // A list whose owner never gave a page width has nothing to snap to.
    if (pScrollView == nullptr || iPageWidth <= 0) return;
    // Comes before the offset is read, so that no running scroll moves the content away from the
    // value the target is worked out from.
    stopScrolling();
    const Vec2 offset = pScrollView->getContentOffset();
    const int start = int(ptOffsetBegan.x);
    const int now = int(offset.x);
    // C's remainder: 0 or negative left of the origin.
    const int rem = now % iPageWidth;
    int shift;
    if (std::abs(start - now) < kShortDrag) {
        // More than half of the following page showing: go on to it;
        // otherwise back to the page whose left edge shows.
        shift = rem < -iPageWidth / 2 ? rem + iPageWidth : rem;
    } else if (start < now) {
        shift = rem;  // dragged right: the previous page
    } else {
        // With pages 800 wide, a drag from -800 to -1000 has rem -200 and shift 600, so the target
        // is -1600, page 2. A drag from -800 to -600 has rem and shift -600, so the target is 0.
        shift = rem + iPageWidth;  // dragged left: the next page
    }
    Vec2 target(offset.x - shift, offset.y);
    // Holds a drag beyond either end to the first or last page: three pages of 800 allow -1600 to
    // 0.
    target.x = std::clamp(target.x, float(iPageWidth * (1 - iPageNum)), 0.0f);

    const int page = std::clamp(int(std::fabs(target.x / iPageWidth)), 0, std::max(iPageNum - 1, 0));
    if (page != iCurPage) {
        iCurPage = page;
        chgScrollPoint();
    }
    scrollTo(target);
}

void MyScrollTool::scrollPageTurn(int direction) {
    if (pScrollView == nullptr) return;
    if ((direction == -1 && iCurPage == 0) || (direction == 1 && iCurPage == iPageNum - 1)) return;
    stopScrolling();
    iCurPage += direction;
    scrollTo(Vec2(float(-iCurPage * iPageWidth), pScrollView->getContentOffset().y));
    chgScrollPoint();
}

void MyScrollTool::chgScrollPoint() {
    if (pScrollView == nullptr || pScrollView->getParent() == nullptr) return;
    engine::Node* parent = pScrollView->getParent();
    for (int page = 0; page < iPageNum; ++page) {
        engine::Node* dot = parent->getChildByTag(kTagFirstDot + page);
        if (dot == nullptr) continue;
        if (page != iCurPage) {
            showWholeImage(dot, "img_point_1_1.png");
            continue;
        }
        showWholeImage(dot, "img_point_2_1.png");
        dot->setScale(0.7f);
        // Ends a pulse still running from an earlier change, so that two do not fight over the
        // scale.
        dot->stopAllActions();
        dot->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f)));
    }
}

void MyScrollTool::beginListTouch(const Vec2& location) {
    ptTouchBegan = location;
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
}

// Only sideways travel is measured, so a touch that moved far up or down can still count as a tap.
void MyScrollTool::endListTouch(const Vec2& location) {
    adjustScrollView();
    if (std::fabs(location.x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(location);
}

void MyScrollTool::checkTouchSprite(const Vec2& location) {
    if (pScrollView == nullptr) return;
    // The view's bounds are in its parent's space, which a panel moves.
    const engine::Node* parent = pScrollView->getParent();
    if (!pScrollView->bounds().containsPoint(parent ? parent->convertToNodeSpace(location) : location)) return;
    engine::Node* content = pScrollView->getContainer();
    const Vec2 point = content->convertToNodeSpace(location);
    for (engine::Node* cell : content->getChildren()) {
        const int tag = cell->getTag();
        if (tag < kFirstCellTag || tag > kLastCellTag || !cell->bounds().containsPoint(point)) continue;
        SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
        doTouchSprite(cell);
        // Leaving at once lets doTouchSprite rebuild the content without this loop going on over
        // changed children.
        return;
    }
}

void MyScrollTool::makePagedView(engine::Node* screen, int pageWidth, float height, const Vec2& at, int tag) {
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(float(pageWidth), height));
    view->setPosition(at);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(this);
    screen->addChild(view, 1, tag);
    pScrollView = view;
    iPageWidth = pageWidth;
}

int MyScrollTool::shownPage() const {
    if (pScrollView == nullptr || iPageWidth <= 0) return 0;
    // Rounds down: offset -1500 on pages 800 wide gives page 1.
    return int(std::fabs(pScrollView->getContentOffset().x) / float(iPageWidth));
}

// Rounds up: 13 entries at 6 a page give 18 / 6 = 3. The minimum of 1 keeps the lower bound in
// adjustScrollView from rising above 0.
int MyScrollTool::pagesFor(int count, int perPage) {
    return perPage > 0 ? std::max(1, (count + perPage - 1) / perPage) : 1;
}

void MyScrollTool::rewindList() {
    iCurPage = 0;
    if (pScrollView) pScrollView->setContentOffset(Vec2(0, 0), false);
}

void MyScrollTool::showPageCount(engine::Node* screen, int z, float below) {
    // Removed before the page test, so a list that shrank to one page loses its old caption.
    screen->removeChildByTag(kTagPageCount);
    if (iPageNum <= 1) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::TextLabel* label = engine::TextLabel::create("", "Arial-BoldMT", 40);
    if (!label) return;
    label->setPosition(win.width / 2, win.height / 2 - below);
    label->setColor(engine::Rgb::WHITE);
    screen->addChild(label, z, kTagPageCount);
    updatePageCount(screen);
}

// Does nothing while no caption is shown. iCurPage counts from 0, so the first of three pages
// reads 1/3.
void MyScrollTool::updatePageCount(engine::Node* screen) {
    auto* label = dynamic_cast<engine::TextLabel*>(screen->getChildByTag(kTagPageCount));
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", iCurPage + 1, iPageNum);
    label->setString(text);
}
