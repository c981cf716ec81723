// The career player wizard's pages: the look editor with its part and
// option lists, the position page with its attribute bars, the logo page
// with the shirt number, the name page; the random name, look and team;
// taps and swipes.
#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "base/Log.h"
#include "career/CCCreateCareer.h"
#include "career/CareerPlayerItem.h"
#include "career/ChangeColorSprite.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "platform/Random.h"
#include "public/cards/CardViewSupport.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "widgets/ProgressNode.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Rect;
using engine::Rgb;
using engine::Size;
using engine::Vec2;
using namespace cardview;

namespace {

// The index is the part number used everywhere in the wizard: in arrBody, as the key into m_body,
// in the entry and label tags and in the career_bodyname pictures. Reordering the names alone
// would put the wrong label on a part.
const char* const arrBodyName[CCCreateCareer::kBodyParts] = {"发型", "发色", "脸型", "肤色", "眼睛", "鼻子",
                                                             "嘴巴", "胡子", "纹身", "护臂", "战靴"};
const char* const arrPropertyName[3] = {"进攻", "防守", "组织"};
// Same order as arrPropertyName, so bar i shows the ratio its label names.
const char* const kRatioKeys[3] = {"attack_r", "defense_r", "assist_r"};
// Row keys into PLIST_MODEL, one for each entry of arrPosName in the same order. createChoosePos
// reads the three attribute ratios of each position from them.
constexpr int kPositionModels[5] = {3001, 3002, 3003, 3004, 3005};
const Rgb kPicked(255, 253, 0);
const Rgb kStroke(5, 28, 46);
const Rgb kNameColour(166, 220, 254);
// The square cut from face, hair and similar pictures. At the 0.2 scale used in thumbnail it shows
// as 85 by 85.
const Rect kPartCut(0, 25, 425, 425);
constexpr float kZoomedOut = 0.65f;
constexpr float kZoomSeconds = 0.2f;
constexpr float kMarkSeconds = 0.1f;
constexpr float kPageSeconds = 0.15f;
constexpr float kBarSeconds = 0.3f;
// Distance the option board travels from beyond the right edge. The button board below it must
// move by the same amount to stay attached.
constexpr float kBoardSlide = 360;
constexpr float kPositionBoardSlide = 380;
constexpr int kBarWidth = 259;
// Counted in bytes, because std::string::size is compared with it. A Chinese character takes three
// bytes in UTF-8, so 24 bytes hold eight of them.
constexpr size_t kLongestRandomName = 24;
constexpr int kRandomNameTries = 20;

// Parts whose options are pictures with a "none" option after them.
bool hasNone(int part) { return part == 0 || part == 7 || part == 8; }
// Parts whose options are only counted (colours).
bool isColour(int part) { return part == 1 || part == 3 || part == 9 || part == 10; }

// Returns the label so callers may go on with it, or null when it could not be made; the stroke is
// then skipped. Later colour changes find the label again through its tag.
engine::TextLabel* outlined(engine::Node* parent, const std::string& text, const Vec2& at, int tag) {
    engine::TextLabel* label = addLabel(parent, text, "Arial-BoldMT", 40, at, Rgb::WHITE, tag);
    if (label) GameUtil::createStroke(label, kStroke, false, 2);
    return label;
}

}  // namespace

// Counts what the option list shows, not just what the table holds. A hair list of 5 pictures
// gives 6 options, and index 5, one past the last picture, is the "none" choice. An unknown part
// or a missing list counts as 0 pictures.
int CCCreateCareer::optionCount(int part) const {
    if (part < 0 || part >= kBodyParts) return 0;
    const engine::Value& list = m_body.objectForKey(std::to_string(part));
    const int n = list.isArray() ? int(list.count()) : 0;
    return hasNone(part) ? n + 1 : n;
}

// Looks on the page itself first, then on the two boards. Returns null when the current page has
// no such list, which is why callers test the result before scrolling or marking.
engine::ScrollView* CCCreateCareer::view(int tag) const {
    engine::Node* p = page();
    if (!p) return nullptr;
    if (auto* found = dynamic_cast<engine::ScrollView*>(p->getChildByTag(tag))) return found;
    // The option and logo lists sit on their boards.
    for (int board : {kTagRightBoard, kTagLogoBoard}) {
        if (engine::Node* b = p->getChildByTag(board)) {
            if (auto* found = dynamic_cast<engine::ScrollView*>(b->getChildByTag(tag))) return found;
        }
    }
    return nullptr;
}

// A view that is not on the current page counts as not hit.
bool CCCreateCareer::insideView(int tag, const Vec2& location) const {
    engine::ScrollView* v = view(tag);
    return v && v->getViewRect().containsPoint(location);
}

// Boxes sit on a plate, one level below the page's children, so the search goes through the
// children of each child. A box placed straight on the page would not be found.
engine::InputBox* CCCreateCareer::box(int tag) const {
    engine::Node* p = page();
    if (!p) return nullptr;
    for (engine::Node* child : p->getChildren()) {
        if (auto* found = dynamic_cast<engine::InputBox*>(child->getChildByTag(tag))) return found;
    }
    return nullptr;
}

// The box is centred on its parent, so the parent must already have its final content size. The
// tag matters twice: box() finds the input by it, and the input callbacks tell name and number
// apart by it.
engine::InputBox* CCCreateCareer::addBox(engine::Node* parent, const Size& size, int maxLength, const char* placeholder, int tag) {
    engine::InputBox* input = engine::InputBox::create(size, nullptr);
    if (!input) return nullptr;
    input->setFont("Helvetica", 30);
    input->setMaxLength(maxLength);
    input->setReturnType(engine::InputBox::ReturnType::Go);
    input->setPlaceHolder(placeholder);
    input->setListener(this);
    input->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    parent->addChild(input, 1, tag);
    return input;
}

// The parent must already hold its kTagMenu menu, otherwise the plate appears without the random
// button. Both the look page and the name page create the menu before calling this.
void CCCreateCareer::addNamePlate(engine::Node* parent, float boxWidth) {
    const Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* plate = addSprite(parent, "create_namebg.png", Vec2(win.width / 2, 10));
    if (!plate) return;
    plate->setAnchorPoint(Vec2(0.5f, 0));
    plate->setScale(0.8f);
    if (engine::InputBox* name = addBox(plate, Size(boxWidth, 65), 16, "输入8位俱乐部名称", kTagNameBox)) {
        // An empty name is filled before the box is given its text, so the player starts with a
        // suggestion. If the name lists are empty the box stays empty too.
        if (strChoseName.empty()) doRandomName();
        name->setText(strChoseName);
    }
    if (engine::Node* menu = parent->getChildByTag(kTagMenu)) {
        if (MyMenuItem* random = MyMenuItem::createWithFileName("create_btn_random.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
            // The plate is drawn at 0.8 scale from its bottom centre, so 0.4 of its unscaled size
            // is half of what is visible. For a plate 500 wide the right edge is 200 from the
            // middle, and the button sits 40 beyond it, at half the plate's height.
            random->setPosition(win.width / 2 + plate->getContentSize().width * 0.4f + 40, 10 + plate->getContentSize().height * 0.4f);
            menu->addChild(random, 0, kTagRandomName);
        }
    }
}

// Rebuilds the column of dots from nothing on each call, which lets the page count change between
// two parts. A single page gets no dots.
void CCCreateCareer::setDots(engine::Node* board, int firstTag, int pages, int current, float x) {
    if (!board) return;
    // Removes by consecutive tags until one is missing, so a longer row left from the previous
    // part disappears completely.
    for (int i = 0; board->getChildByTag(firstTag + i); ++i) board->removeChildByTag(firstTag + i);
    if (pages <= 1) return;
    const float mid = board->getContentSize().height / 2;
    for (int i = 0; i < pages; ++i) {
        // Centres the column on the board with the first page on top. Three pages give mid + 30,
        // mid and mid - 30; two pages give mid + 15 and mid - 15.
        const float y = mid + (float(pages - 1) / 2 - float(i)) * 30;
        if (engine::Sprite* dot = addSprite(board, i == current ? "img_point_2_1.png" : "img_point_1_1.png", Vec2(x, y))) dot->setTag(firstTag + i);
    }
}

// ---- The look page ----

void CCCreateCareer::createChooseFace() {
    const Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    // With iLeftIndex at -1 the closing selection of part 0 is not taken for a repeated tap. Left
    // at 0 from an earlier visit, selectPart would return at once and the option list would stay
    // empty.
    iBodyIndex = iLeftIndex = iRightIndex = -1;
    iFaceLeftNowPage = iFaceRightNowPage = 0;
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 1, kTagPage);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3, kTagMenu);

    engine::ScrollView* parts = engine::ScrollView::create(Size(246, kPartPage));
    // The list is centred on h / 2 + 10. Its middle in x is 5 + 123 = 128, the same column the two
    // page buttons use.
    parts->setPosition(5, h / 2 + 10 - kPartPage / 2.f);
    parts->setDirection(engine::ScrollView::Direction::None);
    parts->setTouchEnabled(false);  // paged by the wizard's own taps and swipes
    parts->setTouchPrority(kPriorityBlocker);
    layer->addChild(parts, 1, kTagPartView);
    engine::Node* content = parts->getContainer();
    content->setContentSize(Size(246, kPartPage));
    for (int part = 0; part < kBodyParts; ++part) {
        // Entries run down from the top and past the lower edge of the view: part 0 is at 254,
        // part 3 at 5 and part 4 at -78. Paging raises the content to bring the later ones into
        // sight.
        engine::Sprite* entry = addSprite(content, "career_left_faceitem.png", Vec2(123, float(254 - 83 * part)));
        if (!entry) continue;
        entry->setTag(kTagFirstPart + part);
        const Size size = entry->getContentSize();
        outlined(entry, arrBodyName[part], Vec2(size.width / 2, size.height / 2), kTagFirstPartLabel + part);
    }
    // The arrow pictures are drawn for sideways paging, so plate and button are both turned by 90
    // degrees. The button's tag lets doScrollFaceLeft show or hide it later.
    auto pager = [&](const char* plateImage, const char* image, int tag, float y, bool shown) {
        if (engine::Sprite* plate = addSprite(layer, plateImage, Vec2(128, y))) plate->setRotation(90);
        if (MyMenuItem* button = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(CCCreateCareer::doMenu))) {
            button->setPosition(128, y);
            button->setRotation(90);
            button->setVisible(shown);
            menu->addChild(button, 0, tag);
        }
    };
    // The list opens on its first page, so there is nothing above to turn to and this button
    // starts hidden.
    pager("btn_left_bg.png", "btn_left_top.png", kTagPageUp, h / 2 + 10 + kPartPage / 2.f + 25, false);
    pager("btn_right_bg.png", "btn_right_top.png", kTagPageDown, h / 2 + 10 - kPartPage / 2.f - 25, true);

    // With the left-edge anchor placed at x = w the board starts just outside the screen.
    // selectPart slides it in when the first part is chosen.
    if (engine::Sprite* board = addSprite(layer, "career_right_itemboard.png", Vec2(w, h / 2 + 60))) {
        board->setAnchorPoint(Vec2(0, 0.5f));
        board->setTag(kTagRightBoard);
        engine::ScrollView* options = engine::ScrollView::create(Size(220, kOptionPage));
        options->setPosition(84, 21);
        options->setDirection(engine::ScrollView::Direction::None);
        options->setTouchEnabled(false);  // paged by the wizard's own taps and swipes
    options->setTouchEnabled(false);  // paged by the wizard's own taps and swipes
        options->setTouchPrority(kPriorityBlocker);
        board->addChild(options, 1, kTagOptionView);
        if (engine::Sprite* buttons = addSprite(layer, "career_buttonboard.png", Vec2(w, h / 2 + 60 - board->getContentSize().height / 2))) {
            // Hung by its top left corner from the board's lower edge, also off screen, so both
            // boards can slide in together.
            buttons->setAnchorPoint(Vec2(0, 1));
            buttons->setTag(kTagButtonBoard);
            if (MyMenuItem* random = MyMenuItem::createWithFileName("store_btn_1.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
                random->addString("随机形象");
                // On the button board, which slides with the option board.
                engine::Menu* boardMenu = engine::Menu::create();
                boardMenu->setPosition(0, 0);
                buttons->addChild(boardMenu, 1, kTagMenu);
                random->setPosition(buttons->getContentSize().width / 2, buttons->getContentSize().height / 2);
                boardMenu->addChild(random, 0, kTagRandomLook);
            }
        }
    }
    if (iMode == kModeCreate) addNamePlate(layer, 422);
    // The figure is placed before the first part is selected because selectPart may start a
    // relative move, which counts from the position set here.
    if (CareerPlayerItem* item = figure()) {
        item->setPosition(w / 2, h / 2 + 30);
        if (!strNumber.empty()) item->doChangeClothesNumber(strNumber);
    }
    changeRightItem(0);
}

// Rebuilds the look page in place. The old layer has to go first, since page() looks it up by tag
// and two layers with the same tag would be ambiguous.
void CCCreateCareer::createChangeFace() {
    removeChildByTag(kTagPage, true);
    createChooseFace();
}

// Shared entry for taps on the left column: step 2 lists positions there, the other steps list
// body parts.
void CCCreateCareer::changeRightItem(int index) {
    if (iNowStep == 2) {
        selectPosition(index);
    } else {
        selectPart(index);
    }
}

// Switches the option list to another part: it zooms the figure, clears the old options, moves the
// highlight, builds the new frames and finally marks the stored option. Picking the current part
// again is ignored, so the list is not rebuilt and keeps its page.
void CCCreateCareer::selectPart(int part) {
    if (part == iLeftIndex) return;
    if (part < 0 || part >= kBodyParts) {
        engine::log("右侧内容超出选择范围");
        return;
    }
    // Set before anything else because touchRightFaceSelectItem, reached at the end through
    // checkSaveBody, writes into the part named by iBodyIndex.
    iBodyIndex = part;
    if (CareerPlayerItem* item = figure()) {
        // Parts 0 to 7 belong to the head and are shown close up; tattoo, arm guard and boots need
        // the whole figure.
        const bool head = part <= 7;
        // The scale itself serves as the zoom state, so going from hair to eyes does not zoom
        // twice. The tolerance allows for float error left by the action.
        if (head && std::fabs(item->getScale() - kZoomedOut) < 0.01f) {
            item->runAction(engine::Parallel::create(engine::ScaleTo::create(kZoomSeconds, 1.0f),
                                                     engine::MoveBy::create(kZoomSeconds, Vec2(-80, -100))));
        } else if (!head && std::fabs(item->getScale() - 1.0f) < 0.01f) {
            // The exact opposite of the zoom-in move, so going in and out again brings the figure
            // back to where it stood.
            item->runAction(engine::Parallel::create(engine::ScaleTo::create(kZoomSeconds, kZoomedOut),
                                                     engine::MoveBy::create(kZoomSeconds, Vec2(80, 100))));
        }
    }
    engine::Node* p = page();
    engine::Node* board = p ? p->getChildByTag(kTagRightBoard) : nullptr;
    engine::ScrollView* options = view(kTagOptionView);
    if (options) {
        options->getContainer()->removeAllChildren();
        // The offset is reset without animation, otherwise the new part's options would open on
        // the page last seen for the previous one.
        options->setContentOffset(Vec2(0, 0), false);
    }
    iFaceRightNowPage = 0;
    const Size win = engine::Director::getInstance()->getWinSize();
    // Only a board still parked at the right edge slides in. Once it is on screen its x is 360
    // smaller, so later part changes leave it where it is.
    if (board && board->getPositionX() >= win.width - 1) {
        board->runAction(engine::MoveBy::create(kZoomSeconds, Vec2(-kBoardSlide, 0)));
        if (engine::Node* buttons = p->getChildByTag(kTagButtonBoard)) buttons->runAction(engine::MoveBy::create(kZoomSeconds, Vec2(-kBoardSlide, 0)));
    }
    if (engine::ScrollView* parts = view(kTagPartView)) {
        engine::Node* content = parts->getContainer();
        // iLeftIndex still holds the previous part here and is updated only after the highlight
        // has moved; updating it earlier would unmark the wrong entry.
        if (engine::Node* old = content->getChildByTag(kTagFirstPart + iLeftIndex)) {
            if (engine::Node* label = old->getChildByTag(kTagFirstPartLabel + iLeftIndex)) label->setColor(Rgb::WHITE);
            old->runAction(engine::ScaleTo::create(kMarkSeconds, 1.0f));
            old->removeChildByTag(kTagFirstPartLabel + kBodyParts);
        }
        if (engine::Node* entry = content->getChildByTag(kTagFirstPart + part)) {
            if (engine::Node* label = entry->getChildByTag(kTagFirstPartLabel + part)) label->setColor(kPicked);
            entry->runAction(engine::ScaleTo::create(kMarkSeconds, 1.2f));
            if (engine::Sprite* title = addSprite(entry, fmt("career_bodyname_%d.png", part), Vec2(entry->getContentSize().width / 2, 10)))
                title->setTag(kTagFirstPartLabel + kBodyParts);
        }
    }
    iLeftIndex = part;
    iRightIndex = -1;
    const int count = optionCount(part);
    if (options) {
        engine::Node* content = options->getContainer();
        for (int i = 0; i < count; ++i) {
            // Two columns, filled left to right, with each further page placed one kOptionPage
            // lower. Option 0 is at x = 49, y = kOptionPage - 50; option 1 moves to x = 171 on the
            // same row. Integer division does the row and page steps.
            const Vec2 at(float(i % 2 * 122 + 49), float(kOptionPage - 50 - (i % kOptionsPerPage) / 2 * 103 - i / kOptionsPerPage * kOptionPage));
            engine::Sprite* frame = addSprite(content, "toolkuang.png", at);
            if (!frame) continue;
            frame->setTag(kTagFirstOption + i);
            // A missing picture leaves an empty frame that can still be tapped, so the option
            // numbers do not shift.
            if (engine::Node* picture = thumbnail(part, i)) {
                picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
                frame->addChild(picture, 1);
            }
        }
    }
    // Rounds up, so one option more than a full page gives two pages. The floor of 1 keeps page 0
    // valid for a part without options.
    iFaceRightPageNum = std::max(1, (count + kOptionsPerPage - 1) / kOptionsPerPage);
    setDots(board, kTagFirstOptionDot, iFaceRightPageNum, 0, 30);
    // Comes last because it needs the new frames to mark and iBodyIndex to store into.
    checkSaveBody(part);
}

// Builds the small picture for one option. The node comes back without parent or position, which
// the caller supplies, and may be null when a picture is missing. Reads the tables but changes
// nothing in the wizard.
engine::Node* CCCreateCareer::thumbnail(int part, int option) const {
    const engine::Value& list = m_body.objectForKey(std::to_string(part));
    const int pictures = list.isArray() ? int(list.count()) : 0;
    // Out-of-range indexes give an empty name. That is how the "none" option, whose index equals
    // the picture count, ends up with no overlay in the branches below.
    auto file = [&list, pictures](int i) { return i >= 0 && i < pictures ? list.objectAtIndex(size_t(i)).stringValue() : std::string(); };
    const engine::Value& faces = m_body.objectForKey("2");
    // The first face in part 2's list serves as the model head for skin, hair and beard previews,
    // whatever face the player has picked.
    const std::string face = faces.isArray() && faces.count() > 0 ? faces.objectAtIndex(0).stringValue() : std::string();
    if (isColour(part)) {
        // Skin shades the model head by the option's levels, while the other colour parts tint a
        // plain swatch. For all of them only the option's index is used, not the table entry's
        // text.
        if (part == 3) {
            if (face.empty()) return nullptr;
            ChangeColorSprite* skin = ChangeColorSprite::create(face, kPartCut, CareerPlayerItem::skinLevels(option));
            if (skin) skin->setScale(0.2f);
            return skin;
        }
        engine::Sprite* swatch = engine::Sprite::create("career_itemcolor_sprite.png");
        if (swatch) swatch->setColor(part == 1 ? CareerPlayerItem::hairColor(option) : CareerPlayerItem::clothesColor(option));
        return swatch;
    }
    if (part == 0 || part == 7) {
        engine::Sprite* bare = face.empty() ? nullptr : engine::Sprite::create(face, kPartCut);
        if (!bare) return nullptr;
        bare->setScale(0.2f);
        const std::string hair = file(option);
        if (!hair.empty()) {
            if (engine::Sprite* on = engine::Sprite::create(hair, kPartCut)) {
                // Hair and beard use the same cut as the face, so aligning the lower left corners
                // makes them fit. The overlay is a child and takes on the 0.2 scale of the face.
                on->setAnchorPoint(Vec2(0, 0));
                bare->addChild(on, 1);
            }
        }
        return bare;
    }
    if (part == 8) {
        engine::Sprite* arm = engine::Sprite::create("st1.png", Rect(56, 350, 135, 135));
        if (!arm) return nullptr;
        arm->setScale(0.8f);
        // Sleeve and tattoo share this shifted centre so the tattoo lands on the arm. The layers
        // are ordered sleeve 1, tattoo 2, mask 3, and the mask has to stay on top.
        const Vec2 mid(arm->getContentSize().width / 2 - 12, arm->getContentSize().height / 2 + 12);
        if (engine::Sprite* clothes = engine::Sprite::create("teamclothes_0.png")) {
            clothes->setPosition(mid);
            arm->addChild(clothes, 1);
        }
        if (!file(option).empty()) {
            if (engine::Sprite* tattoo = engine::Sprite::create(file(option))) {
                tattoo->setPosition(mid);
                arm->addChild(tattoo, 2);
            }
        }
        if (engine::Sprite* mask = engine::Sprite::create("career_itemmask.png")) {
            mask->setPosition(arm->getContentSize().width / 2, arm->getContentSize().height / 2);
            arm->addChild(mask, 3);
        }
        return arm;
    }
    const std::string picture = file(option);
    engine::Sprite* image = picture.empty() ? nullptr : engine::Sprite::create(picture, kPartCut);
    if (image) image->setScale(0.2f);
    return image;
}

void CCCreateCareer::checkSaveBody(int part) {
    if (part < 0 || part >= kBodyParts) return;
    // A stored value outside the part's options marks nothing and is kept.
    const int value = arrBody[part] < 0 ? 0 : arrBody[part];
    if (value < optionCount(part)) touchRightFaceSelectItem(value);
}

// The marker is a sibling of the item rather than its child, so it can copy the item's position
// directly. The old marker goes first, which keeps at most one per container even if the new item
// does not exist.
void CCCreateCareer::markOption(engine::Node* container, int tag, int markerTag, const char* image) {
    container->removeChildByTag(markerTag);
    engine::Node* item = container->getChildByTag(tag);
    if (!item) return;
    if (engine::Sprite* marker = addSprite(container, image, item->getPosition())) {
        marker->setTag(markerTag);
        // Raised above the frames so that the mark is not hidden behind its own item.
        container->reorderChild(marker, 2);
    }
}

void CCCreateCareer::touchRightFaceSelectItem(int option) {
    // Checked against optionCount, so the "none" option passes where the part has one. Beyond this
    // point arrBody can be indexed without further tests.
    if (iBodyIndex < 0 || iBodyIndex >= kBodyParts || option < 0 || option >= optionCount(iBodyIndex)) return;
    if (engine::ScrollView* options = view(kTagOptionView)) markOption(options->getContainer(), kTagFirstOption + option, kTagOptionMarker, "bg_rightitem_chose.png");
    iRightIndex = option;
    // The choice is stored in any step, but the figure is redrawn only on the look page.
    // doChangeBody receives the whole array, not just the changed part.
    arrBody[iBodyIndex] = option;
    if (iNowStep == 1) {
        if (CareerPlayerItem* item = figure()) item->doChangeBody(arrBody);
    }
}

void CCCreateCareer::doRandomFace() {
    for (int part = 0; part < kBodyParts; ++part) {
        const engine::Value& list = m_body.objectForKey(std::to_string(part));
        const int n = list.isArray() ? int(list.count()) : 0;
        // An empty part stays 0; the "none" options are never drawn.
        arrBody[part] = n > 0 ? engine::Random::nextInt(0, n - 1) : 0;
    }
    if (iNowStep == 1) {
        if (CareerPlayerItem* item = figure()) item->doChangeBody(arrBody);
    }
}

// Joins one random entry from each of two lists and draws again while the result is too long. If
// all 20 tries fail, or a list is empty, the current name stays.
void CCCreateCareer::doRandomName() {
    const engine::Value& first = m_names.objectForKey("1");
    const engine::Value& second = m_names.objectForKey("2");
    if (!first.isArray() || !second.isArray() || first.count() == 0 || second.count() == 0) return;
    for (int i = 0; i < kRandomNameTries; ++i) {
        std::string name = first.objectAtIndex(size_t(engine::Random::nextInt(0, int(first.count()) - 1))).stringValue() +
                           second.objectAtIndex(size_t(engine::Random::nextInt(0, int(second.count()) - 1))).stringValue();
        if (name.size() > kLongestRandomName) continue;
        strChoseName = name;
        // The box exists only on pages with a name plate; elsewhere the new name is just stored.
        if (engine::InputBox* input = box(kTagNameBox)) input->setText(strChoseName);
        return;
    }
}

// ---- The position page ----

void CCCreateCareer::createChoosePos() {
    const Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    removeChildByTag(kTagPage, true);
    // This index is shared with the part list of the look page. Without the reset, a part number
    // equal to iPosIndex would make the closing selection look like a repeated tap.
    iLeftIndex = -1;
    // Matches the bars and numbers, which are created at 100, so the first animation starts from
    // what is on screen.
    std::fill(std::begin(arrBarValue), std::end(arrBarValue), 100);
    if (engine::Node* bar = getChildByTag(kTagBottomBar)) bar->setVisible(false);
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 1, kTagPage);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3, kTagMenu);
    addSprite(layer, "career_blackbg.png", Vec2(w / 2, 45));
    addLabel(layer, strChoseName, "Arial-BoldMT", 40, Vec2(w / 2, 20), kNameColour);
    for (int p = 0; p < 5; ++p) {
        // Position 2 sits at mid height; position 0 is 170 above it and position 4 is 170 below.
        engine::Sprite* entry = addSprite(layer, "career_left_faceitem.png", Vec2(10, h / 2 + float(2 - p) * 85));
        if (!entry) continue;
        entry->setAnchorPoint(Vec2(0, 0.5f));
        entry->setTag(kTagFirstPosition + p);
        const Size size = entry->getContentSize();
        outlined(entry, arrPosName[p], Vec2(size.width / 2, size.height / 2), kTagPositionLabel);
    }
    // In change mode the board moves up by 60 to leave room for the button board that hangs
    // beneath it.
    const float boardY = iMode == kModeChange ? h / 2 + 60 : h / 2;
    engine::Sprite* board = addSprite(layer, "career_right_itemboard.png", Vec2(w, boardY));
    if (board) {
        board->setAnchorPoint(Vec2(0, 0.5f));
        board->setTag(kTagAttributeBoard);
        board->runAction(engine::MoveBy::create(kZoomSeconds, Vec2(-kPositionBoardSlide, 0)));
        addLabel(board, "属\n性", "Arial-BoldMT", 25, Vec2(15, board->getContentSize().height / 2));
        const engine::Value* models = PlayerAttributeUtils::sharePlist(PLIST_MODEL);
        for (int p = 0; p < 5; ++p) {
            // Without a model table a null Value stands in, so the loop needs no separate branch.
            const engine::Value& model = models ? models->objectForKey(std::to_string(kPositionModels[p])) : engine::Value::null();
            for (int i = 0; i < 3; ++i) arrPosValue[p][i] = model.objectForKey(kRatioKeys[i]).intValue();
        }
        for (int i = 0; i < 3; ++i) {
            const float y = board->getContentSize().height / 2 + float(1 - i) * 95;
            addSprite(board, "teaminfo_pro_bg.png", Vec2(board->getContentSize().width / 2 + 20, y));
            addLabel(board, arrPropertyName[i], "Arial-BoldMT", 25, Vec2(60, y));
            if (engine::Sprite* fill = engine::Sprite::create("teaminfo_exp_top.png")) {
                engine::ProgressNode* bar = engine::ProgressNode::create(fill);
                bar->setType(engine::ProgressNode::Type::Bar);
                // Midpoint at the left and change along x only make the bar grow from left to
                // right. The left-edge anchor also makes its x the start of the bar, which
                // changeProgressBarValue relies on to place the number.
                bar->setMidpoint(Vec2(0, 0.5f));
                bar->setBarChangeRate(Vec2(1, 0));
                bar->setAnchorPoint(Vec2(0, 0.5f));
                bar->setPosition(100, y);
                bar->setPercentage(100);
                board->addChild(bar, 1, kTagFirstBar + i);
            }
            addLabel(board, "100", "Arial-BoldMT", 25, Vec2(100 + kBarWidth - 20, y), Rgb::WHITE, kTagFirstBarValue + i);
        }
    }
    if (iMode == kModeChange && board) {
        if (engine::Sprite* buttons = addSprite(layer, "career_buttonboard.png", Vec2(w, boardY - board->getContentSize().height / 2))) {
            buttons->setAnchorPoint(Vec2(0, 1));
            buttons->setTag(kTagPositionButtons);
            buttons->runAction(engine::MoveBy::create(kZoomSeconds, Vec2(-kPositionBoardSlide, 0)));
            engine::Menu* boardMenu = engine::Menu::create();
            boardMenu->setPosition(0, 0);
            buttons->addChild(boardMenu, 1, kTagMenu);
            if (MyMenuItem* fill = MyMenuItem::createWithFileName("store_btn_1.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
                fill->addString("填补空位");
                fill->setPosition(buttons->getContentSize().width / 2, buttons->getContentSize().height / 2);
                boardMenu->addChild(fill, 0, kTagFillSlot);
            }
        }
    }
    selectPosition(iPosIndex);
    if (CareerPlayerItem* item = figure()) {
        // A figure already zoomed out for a tattoo or boots is left alone; only one at full size
        // shrinks.
        if (std::fabs(item->getScale() - 1.0f) < 0.01f) item->runAction(engine::ScaleTo::create(kZoomSeconds, kZoomedOut));
        item->setPosition(w / 2, h / 2);
        if (!strNumber.empty()) item->doChangeClothesNumber(strNumber);
    }
}

// Moves the highlight to another position and runs the bars from their present values to the new
// ones. Indexes outside 0 to 4 are ignored, so a stored iPosIndex out of range leaves the bars at
// 100.
void CCCreateCareer::selectPosition(int p) {
    if (p == iLeftIndex || p < 0 || p > 4) return;
    engine::Node* layer = page();
    if (!layer) return;
    if (engine::Node* old = layer->getChildByTag(kTagFirstPosition + iLeftIndex)) {
        if (engine::Node* label = old->getChildByTag(kTagPositionLabel)) {
            label->setColor(Rgb::WHITE);
            label->runAction(engine::ScaleTo::create(kMarkSeconds, 1.0f));
        }
        // The tag after the label's holds the title picture, added to the newly picked entry
        // below.
        old->removeChildByTag(kTagPositionLabel + 1);
    }
    if (engine::Node* entry = layer->getChildByTag(kTagFirstPosition + p)) {
        if (engine::Node* label = entry->getChildByTag(kTagPositionLabel)) {
            label->setColor(kPicked);
            label->runAction(engine::ScaleTo::create(kMarkSeconds, 1.1f));
        }
        if (engine::Sprite* name = addSprite(entry, fmt("career_posname_%d.png", p), Vec2(entry->getContentSize().width / 2, 10)))
            name->setTag(kTagPositionLabel + 1);
    }
    iLeftIndex = p;
    iPosIndex = p;
    // This also runs while the page is being built, so opening the position page clears the picked
    // card even if the position stays the same.
    iCardID = -1;  // a card picked for another position no longer fits
    for (int i = 0; i < 3; ++i) {
        changeProgressBarValue(i, arrPosValue[p][i], arrBarValue[i]);
        // Remembered as the start of the next animation. It must follow the call above, which
        // still needs the old value.
        arrBarValue[i] = arrPosValue[p][i];
    }
}

// Animates one bar and moves its number along with it. Does nothing when the page has no attribute
// board.
void CCCreateCareer::changeProgressBarValue(int bar, int to, int from) {
    engine::Node* layer = page();
    engine::Node* board = layer ? layer->getChildByTag(kTagAttributeBoard) : nullptr;
    if (!board || bar < 0 || bar > 2) return;
    auto* progress = dynamic_cast<engine::ProgressNode*>(board->getChildByTag(kTagFirstBar + bar));
    if (progress) progress->runAction(engine::ProgressFromTo::create(kBarSeconds, float(from), float(to)));
    if (auto* value = dynamic_cast<engine::TextLabel*>(board->getChildByTag(kTagFirstBarValue + bar))) {
        // The text is set before x is worked out because the width of the new number is part of
        // the sum.
        value->setString(std::to_string(to));
        const float barX = progress ? progress->getPositionX() : 100;
        // Keeps the number inside the filled end of the bar. For 60 the integer product 60 * 259 /
        // 100 is 155, so with the bar at 100 the label goes to 235 less its own width.
        const float x = barX + float(to * kBarWidth / 100) - value->getContentSize().width - 20;
        value->runAction(engine::MoveTo::create(kBarSeconds, Vec2(x, value->getPositionY())));
    }
}

// ---- The logo page ----

void CCCreateCareer::createChooseLogo() {
    const Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    iRightIndex = -1;
    iLogoNowPage = 0;
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 1, kTagPage);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3, kTagMenu);
    engine::Sprite* board = addSprite(layer, "career_right_itemboard.png", Vec2(w, h / 2 + 60));
    int logos = 0;
    if (board) {
        board->setAnchorPoint(Vec2(1, 0.5f));
        board->setTag(kTagLogoBoard);
        engine::ScrollView* list = engine::ScrollView::create(Size(528, kLogoPage));
        list->setPosition(63, 58);
        list->setDirection(engine::ScrollView::Direction::None);
        list->setTouchEnabled(false);  // paged by the wizard's own taps and swipes
    list->setTouchEnabled(false);  // paged by the wizard's own taps and swipes
        list->setTouchPrority(kPriorityBlocker);
        board->addChild(list, 1, kTagLogoView);
        const engine::Value* table = PlayerAttributeUtils::sharePlist(PLIST_TEAMLOGO);
        // Rows are numbered from 1 and read until the first gap or kTeams, so logos always equals
        // the number of rows read and the frame tags have no holes. randomTeam depends on that
        // when it counts frames.
        for (int r = 1; table && logos < kTeams; ++r) {
            const engine::Value& row = table->objectForKey(std::to_string(r));
            if (!row.isDictionary()) break;
            const int k = r - 1;
            // Five logos to a row, 103 apart: the first column is at x = 53 and the fifth at 465.
            // Rows are 134 apart, and each page lies one kLogoPage below the one before.
            const Vec2 at(float(103 * (k % 5) + 3 + 50), float(kLogoPage - 60 - (k % kLogosPerPage) / 5 * 134 - k / kLogosPerPage * kLogoPage));
            if (engine::Sprite* frame = addSprite(list->getContainer(), "toolkuang.png", at)) {
                frame->setTag(kTagFirstLogo + k);
                addSprite(frame, fmt("team_slogo_%s.png", row.valueForKey("ID").c_str()),
                          Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
            }
            arrTeamLogo[k] = row.valueForKey("name");
            ++logos;
        }
        iLogoPageNum = std::max(1, (logos + kLogosPerPage - 1) / kLogosPerPage);
        setDots(board, kTagFirstLogoDot, iLogoPageNum, 0, 25);
        if (engine::Sprite* buttons = addSprite(layer, "career_buttonboard.png", Vec2(w, h / 2 + 60 - board->getContentSize().height / 2))) {
            buttons->setAnchorPoint(Vec2(1, 1));
            buttons->setTag(kTagLogoButtons);
            engine::Menu* boardMenu = engine::Menu::create();
            boardMenu->setPosition(0, 0);
            buttons->addChild(boardMenu, 1, kTagMenu);
            if (MyMenuItem* random = MyMenuItem::createWithFileName("store_btn_1.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
                random->addString("随机选队");
                random->setPosition(buttons->getContentSize().width - 80, buttons->getContentSize().height / 2);
                boardMenu->addChild(random, 0, kTagRandomTeam);
            }
            // Placeholder text; the selection at the end of this method replaces it when
            // iTeamIndex is valid.
            addLabel(buttons, arrTeamLogo[0], "Arial-BoldMT", 30, Vec2(155, buttons->getContentSize().height / 2), Rgb::WHITE, kTagTeamName);
        }
    }
    if (engine::Sprite* plate = addSprite(layer, "create_namebg.png", Vec2(w / 2, 10))) {
        plate->setAnchorPoint(Vec2(0.5f, 0));
        plate->setScale(0.8f);
        if (engine::InputBox* number = addBox(plate, Size(422, 65), 2, "输入球衣号最大99号", kTagNumberBox)) {
            number->setInputMode(engine::InputBox::InputMode::Numeric);
            number->setText(strNumber);
        }
    }
    if (CareerPlayerItem* item = figure()) {
        item->setPosition(w / 2 - 300, h / 2 + 30);
        if (!strNumber.empty()) item->doChangeClothesNumber(strNumber);
    }
    // Last, because it needs the frames, the name label and arrTeamLogo to be filled. It restores
    // the mark when the player returns to this page.
    touchRightLogoSelectItem(iTeamIndex);
}

// Picks a team: updates the name, the mark, the stored index and the shirt. Needs a page, but a
// missing list or label only skips its own step.
void CCCreateCareer::touchRightLogoSelectItem(int logo) {
    if (logo < 0 || logo >= kTeams) return;
    engine::Node* layer = page();
    if (!layer) return;
    if (engine::Node* buttons = layer->getChildByTag(kTagLogoButtons)) {
        if (auto* name = dynamic_cast<engine::TextLabel*>(buttons->getChildByTag(kTagTeamName))) name->setString(arrTeamLogo[logo]);
    }
    if (engine::ScrollView* list = view(kTagLogoView)) markOption(list->getContainer(), kTagFirstLogo + logo, kTagLogoMarker, "bg_rightitem_chose.png");
    iRightIndex = logo;
    iTeamIndex = logo;
    if (iNowStep == 3) {
        // Indexes here start at 0 and doChangeTeamLogo is given numbers from 1, like the table
        // rows: logo 0 is passed as 1.
        if (CareerPlayerItem* item = figure()) item->doChangeTeamLogo(logo + 1);
    }
}

void CCCreateCareer::randomTeam() {
    // Among the logos shown: a table of fewer rows draws among those.
    int shown = 0;
    if (engine::ScrollView* list = view(kTagLogoView)) {
        while (shown < kTeams && list->getContainer()->getChildByTag(kTagFirstLogo + shown)) ++shown;
    }
    if (shown == 0) return;
    const int k = engine::Random::nextInt(0, shown - 1);
    touchRightLogoSelectItem(k);
    // The pick may be on another page of the list, so the list turns there to show the mark.
    turnToPage(k / kLogosPerPage);
}

// Turns an absolute page number into the relative step doScroll expects: from page 2 to page 0 is
// a step of -2. The page already shown is skipped, so nothing is redrawn.
void CCCreateCareer::turnToPage(int target) {
    if (iNowStep != 3 || target == iLogoNowPage) return;
    doScroll(target - iLogoNowPage);
}

// ---- The name page ----

void CCCreateCareer::createChangeName() {
    const Size win = engine::Director::getInstance()->getWinSize();
    removeChildByTag(kTagPage, true);
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 1, kTagPage);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3, kTagMenu);
    // After the menu is in place, since the plate puts its random button into it.
    addNamePlate(layer, 380);
    if (CareerPlayerItem* item = figure()) {
        item->setPosition(win.width / 2, win.height / 2 + 30);
        if (!strNumber.empty()) item->doChangeClothesNumber(strNumber);
    }
}

// ---- Paging ----

void CCCreateCareer::doScrollFaceLeft(int delta) {
    const int target = iFaceLeftNowPage + delta;
    // A step past either end is ignored, not clamped, so a swipe on the last page does nothing.
    if (target < 0 || target >= kPartPages) return;
    iFaceLeftNowPage = target;
    if (engine::ScrollView* parts = view(kTagPartView)) parts->scrollToOffset(Vec2(0, float(target * kPartPage)), kPageSeconds);
    if (engine::Node* layer = page()) {
        if (engine::Node* menu = layer->getChildByTag(kTagMenu)) {
            // Each arrow is hidden at its own end of the list, where it would have no page to turn
            // to.
            if (engine::Node* up = menu->getChildByTag(kTagPageUp)) up->setVisible(target != 0);
            if (engine::Node* down = menu->getChildByTag(kTagPageDown)) down->setVisible(target != kPartPages - 1);
        }
    }
}

// Pages the options of the current part. The limit is iFaceRightPageNum, which selectPart sets for
// each part, so the same swipe may be refused for a part with fewer options.
void CCCreateCareer::doScrollFaceRight(int delta) {
    const int target = iFaceRightNowPage + delta;
    if (target < 0 || target >= iFaceRightPageNum) return;
    iFaceRightNowPage = target;
    if (engine::ScrollView* options = view(kTagOptionView)) options->scrollToOffset(Vec2(0, float(target * kOptionPage)), kPageSeconds);
    engine::Node* layer = page();
    engine::Node* board = layer ? layer->getChildByTag(kTagRightBoard) : nullptr;
    setDots(board, kTagFirstOptionDot, iFaceRightPageNum, target, 30);
    // setDots has just replaced all dots, so the one to animate is looked up afresh. It starts at
    // 0.7, swells to 1.1 and settles at 1.
    if (engine::Node* dot = board ? board->getChildByTag(kTagFirstOptionDot + target) : nullptr) {
        dot->setScale(0.7f);
        dot->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f)));
    }
}

void CCCreateCareer::doScroll(int delta) {
    const int target = iLogoNowPage + delta;
    // iLogoPageNum is at least 1 once the logo page is built, so page 0 is accepted there even
    // with an empty table.
    if (target < 0 || target >= iLogoPageNum) return;
    iLogoNowPage = target;
    if (engine::ScrollView* list = view(kTagLogoView)) list->scrollToOffset(Vec2(0, float(target * kLogoPage)), kPageSeconds);
    engine::Node* layer = page();
    setDots(layer ? layer->getChildByTag(kTagLogoBoard) : nullptr, kTagFirstLogoDot, iLogoPageNum, target, 25);
}

// ---- Taps ----

void CCCreateCareer::checkTouchSprite(const Vec2& location) {
    auto hit = [&location](engine::Node* node) {
        // Testing in the node's own space takes scale and scrolling into account, so the enlarged
        // current part has a larger touch area.
        const Vec2 local = node->convertToNodeSpace(location);
        const Size size = node->getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    auto scan = [&](int viewTag, int first, int last) -> engine::Node* {
        engine::ScrollView* v = view(viewTag);
        // Items on other pages remain in the container outside the visible area. Without this test
        // a tap above or below the view could pick one of them.
        if (!v || !v->getViewRect().containsPoint(location)) return nullptr;
        for (engine::Node* child : v->getContainer()->getChildren()) {
            if (child->getTag() >= first && child->getTag() <= last && hit(child)) return child;
        }
        return nullptr;
    };
    engine::Node* found = nullptr;
    if (iNowStep == 1) {
        found = scan(kTagPartView, kTagFirstPart, kTagFirstPart + 99);
        // The range stops before the marker's tag. The marker lies over the picked option and is a
        // child of the same container, so it must not count as an option.
        if (!found) found = scan(kTagOptionView, kTagFirstOption, kTagOptionMarker - 1);
    } else if (iNowStep == 2) {
        if (engine::Node* layer = page()) {
            for (int p = 0; p < 5 && !found; ++p) {
                engine::Node* entry = layer->getChildByTag(kTagFirstPosition + p);
                if (entry && hit(entry)) found = entry;
            }
        }
    } else if (iMode == kModeCreate) {
        found = scan(kTagLogoView, kTagFirstLogo, kTagFirstLogoDot - 1);
    }
    if (found) doTouchSprite(found);
}

// The tag alone decides what was tapped, and the first matching range wins, so the tag ranges of
// parts, options, positions and logos must not overlap. Tags outside them are ignored.
void CCCreateCareer::doTouchSprite(engine::Node* node) {
    const int tag = node->getTag();
    if (tag >= kTagFirstPart && tag < kTagFirstPart + kBodyParts) {
        changeRightItem(tag - kTagFirstPart);
    } else if (tag >= kTagFirstOption && tag < kTagOptionMarker) {
        touchRightFaceSelectItem(tag - kTagFirstOption);
    } else if (tag >= kTagFirstPosition && tag < kTagFirstPosition + 5) {
        changeRightItem(tag - kTagFirstPosition);
    } else if (tag >= kTagFirstLogo && tag < kTagFirstLogoDot) {
        touchRightLogoSelectItem(tag - kTagFirstLogo);
    }
}

// ---- Boxes ----

void CCCreateCareer::inputBoxEditingEnded(engine::InputBox* input) {
    // When creating, the name is taken once editing ends; in change mode inputBoxTextChanged has
    // already followed it letter by letter.
    if (input->getTag() == kTagNameBox && iMode == kModeCreate) strChoseName = input->getText();
    if (input->getTag() == kTagNumberBox) strNumber = input->getText();
}

void CCCreateCareer::inputBoxTextChanged(engine::InputBox* input, const std::string& text) {
    if (input->getTag() == kTagNumberBox) {
        // Stored before the check, so strNumber follows the box even when the text is not a shirt
        // number. Here only a valid one is passed to the figure; other text brings up the warning.
        strNumber = text;
        if (isShirtNumber(strNumber)) {
            if (CareerPlayerItem* item = figure()) item->doChangeClothesNumber(strNumber);
        } else if (CCDialog* dialog = CCDialog::creatWithModel("请输入队服号码", CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(dialog, 5);
        }
    } else if (input->getTag() == kTagNameBox && iMode == kModeChange) {
        strChoseName = text;
    }
}

// Nothing to do on the return key, as the two callbacks above already store the text.
void CCCreateCareer::inputBoxReturned(engine::InputBox*) {}
