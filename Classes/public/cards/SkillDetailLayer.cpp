/*
 * Builds the item pop-up around one frame sprite: picture, dividers, name and description are all
 * children of it, so the opening scale and the outside-touch test act on a single node. The
 * factories differ only in how they fill the item record and in the fragment flag. init then looks
 * the item up by id, chooses one of four ways to picture it and places the rest at fixed points.
 * The frame carries a tag because onTouchBegan has to find it again.
 */
#include "public/cards/SkillDetailLayer.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// Item ids by what the pop-up shows for them.
constexpr int kCountedItemFirst = 10125;
// Both ends belong to the range, as with the fragment range below.
constexpr int kCountedItemLast = 10129;
constexpr int kFragmentFirst = 20000;
constexpr int kFragmentLast = 29999;
constexpr int kTypePictured = 2;  // items drawn from their own picture
constexpr int kItemPictureBase = 10000;  // "ET%d.png" of id - 10000
constexpr float kLargePicture = 1.7f;

bool isFragment(int toolId) {
    return toolId >= kFragmentFirst && toolId <= kFragmentLast;
}

// Item 10125 gives "ET125.png". Any int fits the 32 bytes, so the name is not cut.
std::string itemPicture(int toolId) {
    char name[32];
    std::snprintf(name, sizeof name, "ET%d.png", toolId - kItemPictureBase);
    return name;
}

// The quality's text colour; white for a quality outside the table.
engine::Rgb qualityColor(int quality) {
    // Qualities count from 1 and the table from 0: quality 1 reads entry 0, and the highest valid
    // quality equals the number of entries.
    const int count = int(sizeof arrQualityRGB / sizeof arrQualityRGB[0]);
    return quality >= 1 && quality <= count ? arrQualityRGB[quality - 1] : engine::Rgb::WHITE;
}

// The label hangs on the picture and so takes its scale; init leaves every counted picture at
// scale 1, which keeps the number at its set size.
void addCount(engine::Node* picture, int count) {
    engine::TextLabel* label = engine::TextLabel::create(std::to_string(count), "Arial-BoldMT", 25);
    if (!label) return;
    label->setPosition(picture->getContentSize().width - 10, 10);
    picture->addChild(label);
    GameUtil::createStroke(label, engine::Rgb::BLACK, false, 1);
}

// A fragment stands for its player: the small card of the model in the
// item's effects, coloured by the model's quality, under the fragment mark.
engine::Sprite* fragmentCard(int modelId) {
    // A local record whose address goes to createWithInfo; it is valid only until this function
    // returns.
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<uint16_t>(modelId);
    const int quality = PlayerAttributeUtils::getQualityByModleId(modelId);
    // Quality 1 becomes colour 1 and quality 4 colour 3; anything else, an unknown quality
    // included, becomes colour 2.
    card.color = quality == 1 ? 1 : quality == 4 ? 3 : 2;
    card.sk[0] = 1;
    card.sk[1] = 1;
    PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML);
    if (!item) return nullptr;
    // A missing mark picture only leaves the card unmarked; the card is still returned.
    if (engine::Sprite* mark = engine::Sprite::create("player_chip.png")) {
        const engine::Size size = item->getContentSize();
        mark->setPosition(size.width / 2, size.height / 2);
        item->addChild(mark);
    }
    return item;
}

engine::Sprite* divider(float x, float y) {
    engine::Sprite* line = engine::Sprite::create("line.png");
    if (line) {
        line->setPosition(x, y);
        line->setScaleX(245);
    }
    return line;
}

}  // namespace

SkillDetailLayer* SkillDetailLayer::createWithCard(const MSG_TOOLINFO_RESPONSE& item) {
    return engine::createAutoreleased<SkillDetailLayer>(item, false);
}

SkillDetailLayer* SkillDetailLayer::createWithPlayerCard(int toolId) {
    MSG_TOOLINFO_RESPONSE item;
    // The id is enough here, since the fragment form draws no count.
    item.toolId = static_cast<uint32_t>(toolId);
    return engine::createAutoreleased<SkillDetailLayer>(item, true);
}

// Goes the way of an owned item, so a fragment id given here still gets a count label and the
// opening animation, unlike in createWithPlayerCard.
SkillDetailLayer* SkillDetailLayer::createByLua(int toolId) {
    MSG_TOOLINFO_RESPONSE item;
    item.toolId = static_cast<uint32_t>(toolId);
    return createWithCard(item);
}

// The fragment form does not release GameApp's list of all cards: card
// views and pickers elsewhere may still point into it, and its owner
// fetches it again when it needs a fresh one.
bool SkillDetailLayer::init(const MSG_TOOLINFO_RESPONSE& item, bool fragmentOnly) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 190))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityWaitLayer);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const int toolId = static_cast<int>(item.toolId);
    const ToolInfo info = PlayerAttributeUtils::getToolInfoById(toolId);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    char name[48];
    std::snprintf(name, sizeof name, "skill_detail_bg%d.png", info.quality);
    engine::Sprite* back = engine::Sprite::create(name);
    // A quality without a frame picture falls back to an empty sprite, so the contents still have
    // a parent and the tag still finds a node.
    if (!back) back = engine::Sprite::create();
    if (!back) return false;
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back, 0, kTagBackground);
    const float w = back->getContentSize().width;

    engine::Sprite* picture = nullptr;
    bool counted = false;
    float scale = 1.0f;
    // The order of these tests decides overlaps. A fragment id wins over the item's type, and the
    // type wins over the counted range: an item of type 2 with id 10126 shows its own picture,
    // enlarged and without a count.
    if (fragmentOnly || isFragment(toolId)) {
        picture = fragmentCard(info.effects);
        counted = !fragmentOnly;
    } else if (info.type == kTypePictured) {
        picture = engine::Sprite::create(info.sImg);
        scale = kLargePicture;
    } else if (toolId >= kCountedItemFirst && toolId <= kCountedItemLast) {
        picture = engine::Sprite::create(itemPicture(toolId));
        counted = true;
    } else {
        picture = engine::Sprite::create(itemPicture(toolId));
        scale = kLargePicture;
    }
    // Without a picture the count is dropped too, as it has nothing to hang on; the rest of the
    // frame is still built.
    if (picture) {
        picture->setScale(scale);
        picture->setPosition(w / 2, 345);
        back->addChild(picture);
        if (counted) addCount(picture, item.toolNum);
    }
    if (engine::Sprite* line = divider(w / 2, 265)) back->addChild(line);
    if (engine::Sprite* line = divider(w / 2, 190)) back->addChild(line);

    if (engine::TextLabel* title = engine::TextLabel::create(info.sName, GameUtil::getTTF(), 25)) {
        title->setColor(qualityColor(info.quality));
        title->setPosition(w / 2, 230);
        back->addChild(title);
    }
    if (engine::TextLabel* text = engine::TextLabel::create(info.sDes, "Helvetica", 24, engine::Size(235, 135),
                                                            engine::TextHAlignment::Left)) {
        text->setColor(engine::Rgb(233, 233, 233));
        // Anchored at its top left corner, the 235 x 135 box reaches from y = 165 down to y = 30.
        text->setAnchorPoint(engine::Vec2(0, 1));
        text->setPosition(42, 165);
        back->addChild(text);
    }
    if (!fragmentOnly) {
        back->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.25f),
                                                 engine::ScaleTo::create(0.05f, 1.0f)));
    }
    return true;
}

bool SkillDetailLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* back = getChildByTag(kTagBackground);
    // The frame's bounds are in the coordinates of this layer, its parent, so the touch is
    // converted to the same space before the test.
    if (back && !back->bounds().containsPoint(convertTouchToNodeSpace(touch->getLocation()))) {
        // This can release the last reference to the layer, so no member may be used after it.
        removeFromParent(true);
    }
    return true;
}
