#pragma once

#include "base/Types.h"
#include "widgets/ScrollView.h"

namespace engine {
class Node;
}

// Turns a scroll view into a horizontally paged list with page dots, for the
// many list screens that derive from it next to their layer base.
//
// What the owning screen does:
//   - makes pScrollView (one page, iPageWidth, wide; horizontal; content at
//     the origin; its touch priority set before it enters the stage) and
//     lays its content out left to right, page p from p x iPageWidth; the
//     tappable cells are the content's direct children tagged 10000-19999;
//   - builds the page dots, when there is more than one page, as siblings of
//     the view tagged kTagFirstDot + page;
//   - on a touch's start stores its location in ptTouchBegan and the content
//     offset in ptOffsetBegan, and claims the touch;
//   - on its end calls adjustScrollView, then checkTouchSprite with the end
//     location when it moved less than kTapDistance sideways.
// A screen overrides doTouchSprite to act on a tapped cell, and may override
// chgScrollPoint to redraw further page controls.
class MyScrollTool : public engine::ScrollViewListener {
public:
    static constexpr int kTagFirstDot = 4000;
    static constexpr int kFirstCellTag = 10000;
    static constexpr int kLastCellTag = 19999;
    static constexpr float kTapDistance = 20;
    // A drag shorter than this returns to the nearest page.
    static constexpr int kShortDrag = 101;
    static constexpr float kSnapSpeed = 1000;  // points per second
    // The "page/pages" caption a card list shows under itself, on the page
    // dots' tag: a list with the caption draws no dots.
    static constexpr int kTagPageCount = kTagFirstDot;

    MyScrollTool() = default;
    ~MyScrollTool() override = default;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    // Snaps the content to a page after a drag, animated at kSnapSpeed;
    // chgScrollPoint follows only when the page changed.
    virtual void adjustScrollView();
    // Redraws the page dots for iCurPage.
    virtual void chgScrollPoint();
    // One page back (-1) or on (+1), not past either end.
    virtual void scrollPageTurn(int direction);
    // A cell was tapped.
    virtual void doTouchSprite(engine::Node* cell);

    // Finds the first cell under a window location and, with the click
    // sound, hands it to doTouchSprite.
    void checkTouchSprite(const engine::Vec2& location);
    // The owner's touch handling above, for a screen that does nothing
    // more: the start kept; the end snapped, then a tap handed on.
    void beginListTouch(const engine::Vec2& location);
    void endListTouch(const engine::Vec2& location);

    // Makes pScrollView on the screen (z 1, under `tag`): one page,
    // pageWidth, wide and `height` high at `at`, horizontal, taking touches
    // at the blocker's priority, this tool its listener.
    void makePagedView(engine::Node* screen, int pageWidth, float height, const engine::Vec2& at, int tag);
    // The page whose left edge the content's offset shows.
    int shownPage() const;
    // How many pages `count` entries fill at `perPage` a page; an empty list
    // still shows one.
    static int pagesFor(int count, int perPage);
    // Back to the first page at once, as a list does before it is built again.
    void rewindList();
    // The screen's "page/pages" caption: the old one goes; a new one (white,
    // 40 points, `below` under the window's middle, z `z`) only for more
    // than one page.
    void showPageCount(engine::Node* screen, int z = 0, float below = 270);
    // Its text for iCurPage of iPageNum.
    void updatePageCount(engine::Node* screen);

    engine::Vec2 ptTouchBegan;
    int iCurPage = 0;
    int iPageNum = 1;
    int iPageWidth = 0;
    engine::ScrollView* pScrollView = nullptr;  // not owned: a child of the screen
    engine::Vec2 ptOffsetBegan;

private:
    void stopScrolling();
    void scrollTo(const engine::Vec2& target);
};
