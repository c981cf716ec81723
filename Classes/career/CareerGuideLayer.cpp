/*
 * Shows a dimmed guide over the whole window, with six pictures that the user pages sideways.
 * init() builds the children and hands the strip to the paging code inherited from MyScrollTool. A
 * touch records where a drag began, adjustScrollView() runs when it ends, and chgScrollPoint()
 * brings the dots and the caption into line with iCurPage. Dots, caption and box are found again
 * by tag, and each lookup tolerates a child whose picture did not load. The tick box writes its
 * state to the settings store at once, and doMenu() reads it back from there on closing.
 */
#include "career/CareerGuideLayer.h"

#include "actions/Actions.h"
#include "career/CareerGuideOwner.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kBlue(166, 220, 254);
constexpr float kStripHeight = 362;
constexpr float kDotStep = 30;
constexpr int kTagBoard = 1;
constexpr const char* kDotOn = "img_point_2_1.png";
constexpr const char* kDotOff = "img_point_1_1.png";

// One caption per page, in the order of career_guide1.png to career_guide6.png. The array is sized
// by kPages, so raising that without adding a caption leaves a null pointer, which getGuideLab()
// must not turn into a string.
const char* const kCaptions[CareerGuideLayer::kPages] = {
    "点击自创球员",
    "选择归队按钮",
    "球员就归队了。（归队期间球员会停止一切个人成长）",
    "点击球员卡片",
    "选择返回生涯按钮（球员在阵容中不能返回生涯模式）",
    "球员回到生涯模式，继续个人成长",
};

}  // namespace

CareerGuideLayer* CareerGuideLayer::create() { return engine::createAutoreleased<CareerGuideLayer>(); }

std::string CareerGuideLayer::getGuideLab(int page) {
    return page >= 0 && page < kPages ? kCaptions[page] : "";
}

bool CareerGuideLayer::init() {
    if (!engine::ColorLayer::initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    // The default pixel format is global. The opaque background loads with 16 bits a pixel and no
    // alpha, and the format must go back to RGBA8888 before the next picture, or later sprites
    // would lose their transparency.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("home_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (background) {
        background->setPosition(W / 2, H / 2);
        addChild(background);
    }
    if (engine::Sprite* title = engine::Sprite::create("career_top_title.png")) {
        title->setAnchorPoint(Vec2(0.5f, 1));
        title->setPosition(W / 2, H);
        addChild(title, 1);
        if (engine::TextLabel* text = engine::TextLabel::create("归队引导", kFont, 28)) {
            text->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
            title->addChild(text);
        }
    }
    const Vec2 board(W / 2, H / 2 + 20);
    if (engine::Sprite* sign = engine::Sprite::create("career_signbg.png")) {
        sign->setPosition(board);
        addChild(sign, 1, kTagBoard);
    }
    if (engine::Sprite* strip = engine::Sprite::create("career_blackbg.png")) {
        strip->setPosition(W / 2, H / 2 - 277);
        addChild(strip, 1);
    }
    if (engine::TextLabel* caption = engine::TextLabel::create(getGuideLab(0), kFont, 36)) {
        caption->setColor(kBlue);
        caption->setPosition(W / 2, H / 2 - 277);
        addChild(caption, 2, kTagCaption);
    }

    // The pictures on one layer, paged by a scroll view of one picture's width.
    engine::Node* pictures = engine::Node::create();
    if (!pictures) return false;
    // The strip is 873 x 6 = 5238 wide. Picture i is centred at 873 x (i - 1) + 436, so the first
    // sits at 436, the second at 1309 and the last at 4801; 181 is half the strip height.
    pictures->setContentSize(engine::Size(float(kPageWidth * kPages), kStripHeight));
    for (int i = 1; i <= kPages; ++i) {
        if (engine::Sprite* picture = engine::Sprite::create(textformat::formatted("career_guide%d.png", i))) {
            picture->setPosition(float(kPageWidth * (i - 1) + 436), 181);
            pictures->addChild(picture);
        }
    }
    pScrollView = engine::ScrollView::create(engine::Size(float(kPageWidth), kStripHeight), pictures);
    // A picture that does not load is merely left out, but without the strip, the scroll view or
    // the menu init() fails.
    if (!pScrollView) return false;
    pScrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    pScrollView->setPosition(board.x - 436, board.y - 148);
    pScrollView->setContentOffset(Vec2(0, 0), false);
    pScrollView->setListener(this);
    pScrollView->setTouchPrority(kPriorityDialog);
    addChild(pScrollView, 2, kTagStrip);
    // The inherited paging state has to match the strip built above: page width, number of pages
    // and the page shown first.
    iPageWidth = kPageWidth;
    iPageNum = kPages;
    iCurPage = 0;

    if (engine::Sprite* box = engine::Sprite::create("select_all.png")) {
        box->setPosition(board.x - 410, board.y - 190);
        addChild(box, 2, kTagBox);
        if (engine::Sprite* tick = engine::Sprite::create("img_select.png")) {
            tick->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
            tick->setVisible(false);
            box->addChild(tick, 1, kTagTick);
        }
        if (engine::TextLabel* label = engine::TextLabel::create("不再显示", kFont, 28)) {
            label->setColor(kBlue);
            label->setAnchorPoint(Vec2(0, 0.5f));
            // The label hangs on the layer, not on the box, so that onTouchEnded() can test both
            // bounds against one point in layer space.
            label->setPosition(box->getPositionX() + 40, box->getPositionY());
            addChild(label, 2, kTagBoxLabel);
        }
    }
    for (int page = 0; page < kPages; ++page) {
        if (engine::Sprite* dot = engine::Sprite::create(page == 0 ? kDotOn : kDotOff)) {
            // Centres the row on the window: with six pages the middle is 2.5, so the dots lie at
            // -75, -45, -15, 15, 45 and 75. The float divisor keeps that half.
            dot->setPosition(W / 2 + kDotStep * (float(page) - (kPages - 1) / 2.0f), board.y - 190);
            addChild(dot, 2, kTagFirstDot + page);
        }
    }
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialogMenu);
    addChild(menu, 3, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(CareerGuideLayer::doMenu))) {
        close->setPosition(W / 2 + 390, board.y + 200);
        menu->addChild(close, 0, kTagClose);
    }
    return true;
}

void CareerGuideLayer::onEnter() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    engine::ColorLayer::onEnter();
}

void CareerGuideLayer::onExit() {
    setTouchEnabled(false);
    engine::ColorLayer::onExit();
}

bool CareerGuideLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void CareerGuideLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Paging comes first for every touch; the box test below does not depend on whether the strip
    // moved.
    adjustScrollView();
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    engine::Node* box = getChildByTag(kTagBox);
    engine::Node* label = getChildByTag(kTagBoxLabel);
    const bool onBox = (box && box->bounds().containsPoint(at)) || (label && label->bounds().containsPoint(at));
    engine::Node* tick = box ? box->getChildByTag(kTagTick) : nullptr;
    if (!onBox || !tick) return;
    // A tap on the box or its label flips the tick and stores the result straight away: the first
    // tap shows it and writes 3, the next hides it and writes 2.
    tick->setVisible(!tick->isVisible());
    engine::SettingsStore::getInstance()->setIntegerForKey(kGuideKey, tick->isVisible() ? kNotAgain : kOffered);
}

// Refreshes all the dots on each call, so it needs no record of the previous page. With iCurPage
// at 2 the third dot is lit, the other five go dark and the third caption shows.
void CareerGuideLayer::chgScrollPoint() {
    for (int page = 0; page < kPages; ++page) {
        auto* dot = dynamic_cast<engine::Sprite*>(getChildByTag(kTagFirstDot + page));
        if (!dot) continue;
        const bool current = page == iCurPage;
        if (engine::Sprite* picture = engine::Sprite::create(current ? kDotOn : kDotOff)) {
            // Swapping the texture keeps the dot's node, tag and place; the new sprite serves just
            // to load the picture.
            dot->setTexture(picture->getTexture());
        }
        if (!current) continue;
        // The current dot pops: it drops to 0.7, grows to 1.1 and settles at 1.0, in 0.4 seconds
        // altogether.
        dot->setScale(0.7f);
        dot->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f)));
    }
    if (auto* caption = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCaption))) {
        caption->setString(getGuideLab(iCurPage));
    }
}

void CareerGuideLayer::doMenu(engine::RefCounted*) {
    // Closed with the box ticked: the hub stops offering the guide.
    if (engine::SettingsStore::getInstance()->getIntegerForKey(kGuideKey) == kNotAgain) {
        // The parent must be told before the removal below, since getParent() no longer finds it
        // afterwards. A parent that is not a CareerGuideOwner is passed over.
        if (auto* owner = dynamic_cast<CareerGuideOwner*>(getParent())) owner->hidCareerGuide();
    }
    removeFromParent(true);
}
