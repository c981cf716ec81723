/*
 * Builds the parts that mode screens have in common: text, pictures, backdrop, page dots, bottom
 * buttons and a horizontal pager. The helpers keep no state of their own; what they make becomes a
 * child of the node passed in, and positions come from the current window size. The pager also
 * fills in the scroll tool's fields, tying the tool to the new view.
 */
#include "modes/ModeLayout.h"

#include "director/Director.h"
#include "label/TextLabel.h"
#include "node/Layer.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyScrollTool.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

namespace {

constexpr float kDotSpacing = 30;
constexpr float kDotY = 45;
constexpr const char* kDotLit = "img_point_2_1.png";
constexpr const char* kDotDark = "img_point_1_1.png";

}  // namespace

// A null font falls back to kPlainFont. With a null parent the label is still returned, left for
// the caller to attach. The result is null when the label could not be created.
engine::TextLabel* ModeLayout::label(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                     const engine::Rgb& colour, const engine::Vec2& anchor, const char* font, int z) {
    engine::TextLabel* made = engine::TextLabel::create(text, font ? font : kPlainFont, size);
    if (!made) return nullptr;
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    made->setColor(colour);
    if (parent) parent->addChild(made, z);
    return made;
}

engine::Sprite* ModeLayout::picture(engine::Node* parent, const std::string& file, const engine::Vec2& at,
                                    const engine::Vec2& anchor, int z) {
    engine::Sprite* made = engine::Sprite::create(file);
    if (!made) return nullptr;
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    if (parent) parent->addChild(made, z);
    return made;
}

void ModeLayout::addBackdrop(engine::Node* screen) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The default pixel format is shared by later texture loads, so it is saved here and put back
    // right after the one load. RGB565 takes two bytes a pixel and has no alpha, which suits a
    // full-screen picture drawn behind everything at z -1.
    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("pvp_bg.png");
    engine::Texture::setDefaultPixelFormat(before);
    if (background) {
        background->setPosition(win.width / 2, win.height / 2);
        screen->addChild(background, -1);
    }
    picture(screen, "train_down.png", engine::Vec2(win.width / 2, 0), engine::Vec2(0.5f, 0));
    picture(screen, "train_line.png", engine::Vec2(win.width / 2, 0), engine::Vec2(0.5f, 0));
    picture(screen, "train_top.png", engine::Vec2(win.width / 2, win.height), engine::Vec2(0.5f, 1));
}

void ModeLayout::addPageDots(engine::Node* screen, int pages, int current) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int i = 0; i < pages; ++i) {
        // Centres the row on the screen: 3 pages give offsets -30, 0 and 30, while 4 pages give
        // -45, -15, 15 and 45.
        const float x = win.width / 2 + (float(i) - float(pages - 1) / 2) * kDotSpacing;
        if (engine::Sprite* dot = engine::Sprite::create(i == current ? kDotLit : kDotDark)) {
            dot->setPosition(x, kDotY);
            // The tag carries the page index, so a dot can be found again by its page. A current
            // outside 0 to pages - 1 leaves every dot dark.
            screen->addChild(dot, 1, MyScrollTool::kTagFirstDot + i);
        }
    }
}

void ModeLayout::takeTouches(engine::Layer* screen, int priority) {
    screen->setTouchMode(engine::Layer::TouchMode::OneByOne);
    screen->setTouchPriority(priority);
    screen->setSwallowsTouches(true);
    screen->setTouchEnabled(true);
}

// Both buttons report to the same target and handler, so backTag and rightTag must differ for the
// handler to tell them apart. The buttons go into the menu but their backdrops go onto the screen,
// so backdropZ has to be lower than the menu's z to stay behind. Each returned pointer is null if
// its picture failed to load.
ModeLayout::BottomButtons ModeLayout::addBottomButtons(engine::Node* screen, engine::Node* menu,
                                                       engine::RefCounted* target, engine::MenuHandler handler,
                                                       int backTag, int rightTag, const std::string& rightText,
                                                       int backdropTag, int backdropZ) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    BottomButtons made;
    made.back = MyMenuItem::createWithFileName("btn_green_1.png", target, handler);
    if (made.back) {
        made.back->addString("返回");
        made.back->setAnchorPoint(engine::Vec2(0, 0));
        made.back->setPosition(7, 5);
        menu->addChild(made.back, 0, backTag);
    }
    made.right = MyMenuItem::createWithFileName("btn_yellow_1.png", target, handler);
    if (made.right) {
        made.right->addString(rightText);
        made.right->setAnchorPoint(engine::Vec2(1, 0));
        made.right->setPosition(win.width - 7, 5);
        menu->addChild(made.right, 0, rightTag);
    }
    made.rightBackdrop = picture(screen, "btn_rbtn_bg.png", engine::Vec2(win.width, 0), engine::Vec2(1, 0), backdropZ);
    if (made.rightBackdrop) made.rightBackdrop->setTag(backdropTag);
    picture(screen, "btn_lbtn_bg.png", engine::Vec2(0, 0), engine::Vec2(0, 0), backdropZ);
    return made;
}

// The content is one window width per page: 3 pages in a 640 wide window make a strip of 1920. The
// tool receives the view, page count and page width here, so it must not be null, and its paging
// fields are set only after this call.
engine::ScrollView* ModeLayout::addPager(engine::Node* screen, MyScrollTool* tool, int pages, float height,
                                         float belowCentre, int tag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(win.width, height));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setPosition(0, win.height / 2 - belowCentre);
    view->setTouchPrority(kPriorityBlocker);
    view->setContentSize(engine::Size(win.width * float(pages), height));
    view->setListener(tool);
    // The tag goes on the inner container, so pages can be looked up there apart from the view's
    // own tag.
    view->getContainer()->setTag(kTagPages);
    screen->addChild(view, 0, tag);
    tool->pScrollView = view;
    tool->iPageNum = pages;
    tool->iPageWidth = static_cast<int>(win.width);
    return view;
}
