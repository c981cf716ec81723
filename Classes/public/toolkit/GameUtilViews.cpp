// GameUtil's view services: layout mapping, outlined and shadowed labels, the
// game font and the small effects. The clock, text and design-table services
// are in GameUtil.cpp.
#include <cmath>

#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "platform/PlatformInfo.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"
#include "sprite/Sprite.h"
#include "widgets/OffscreenCanvas.h"
#include "widgets/ParticleSystem.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kDesignHalfWidth = 480;
constexpr float kDesignHalfHeight = 320;
// The design canvas is 960 by 640, so the two halves above are also the coordinates of its centre.
constexpr int kStrokeSteps = 12;           // one copy of the glyphs every 30 degrees
constexpr uint8_t kHalfStrokeOpacity = 122;
constexpr uint8_t kShadeOpacity = 180;

}  // namespace

// Keeps a point's distance from the centre of the design and applies it to the centre of the
// window, with no scaling. In a window of 1136 by 640, the design point (100, 50) becomes 568 -
// (480 - 100) = 188 and 320 - (320 - 50) = 50.
Vec2 GameUtil::getPointByMid(const Vec2& designPoint) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return Vec2(win.width / 2 - (kDesignHalfWidth - designPoint.x), win.height / 2 - (kDesignHalfHeight - designPoint.y));
}

// Draws the label repeatedly around a circle of radius `width` into a canvas and hangs that
// picture behind the label. It is a snapshot: after the text changes, the outline stays as it was
// until this is called again.
void GameUtil::createStroke(engine::TextLabel* label, const engine::Rgb& color, bool halfTransparent, float width) {
    if (label == nullptr) return;
    // The old outline is a child of the label, so it has to go before visit() runs, or it would be
    // drawn into the new picture.
    label->removeChildByTag(kTagStroke, true);

    const engine::Size size = label->getContentSize();
    // Room for the shifted copies on each side. With width 2, a label of 100 by 30 gets a margin
    // of 8 and a canvas of 116 by 46.
    const float margin = 4 * width;
    engine::OffscreenCanvas* canvas = engine::OffscreenCanvas::create(int(size.width + 2 * margin),
                                                                      int(size.height + 2 * margin));
    // Nothing on the label has been changed yet, so leaving here needs no restoring.
    if (canvas == nullptr) return;

    // The label itself is drawn into the picture in the outline's colour, so
    // the outline follows its glyphs; what the label was is put back after.
    const Vec2 position = label->getPosition();
    const engine::Rgb labelColor = label->getColor();
    const bool visible = label->isVisible();
    label->setColor(color);
    // visit() draws nothing for a hidden node, so a hidden label is shown while it is being
    // copied.
    label->setVisible(true);

    // A position places the anchor point, so the anchor's offset inside the box is added to the
    // margin. For a centred anchor, size 100 by 30 and margin 8 this is (58, 23).
    const Vec2 centre(size.width * label->getAnchorPoint().x + margin, size.height * label->getAnchorPoint().y + margin);
    canvas->begin();
    for (int step = 0; step < kStrokeSteps; ++step) {
        // The angle starts at straight up and turns to the right: step 0 shifts by (0, width),
        // step 3 by (width, 0).
        const double radians = step * (2 * M_PI / kStrokeSteps);
        label->setPosition(centre.x + float(std::sin(radians)) * width, centre.y + float(std::cos(radians)) * width);
        label->visit();
    }
    canvas->end();

    label->setPosition(position);
    label->setColor(labelColor);
    label->setVisible(visible);

    // Child coordinates count from the label's lower left corner, so half the size is the middle
    // of the box whatever the anchor is.
    canvas->setPosition(size.width / 2, size.height / 2);
    if (halfTransparent) canvas->getSprite()->setOpacity(kHalfStrokeOpacity);
    // The label's own transform skews its children once already.
    if (label->getSkewX() != 0) canvas->setSkewX(-label->getSkewX());
    label->addChild(canvas, -1, kTagStroke);
}

// Puts a second label behind the first as its shadow. Text, font and size are copied at the time
// of the call, so a change of text needs another call. `keepBox` also hands over the dimensions,
// so that wrapped text breaks in the same box.
void GameUtil::createFontShade(engine::TextLabel* label, const engine::Rgb& color, float offset, bool keepBox) {
    if (label == nullptr) return;
    label->removeChildByTag(kTagFontShade, true);

    engine::TextLabel* shade =
        keepBox ? engine::TextLabel::create(label->getString(), label->getFontName(), label->getFontSize(),
                                            label->getDimensions(), label->getHorizontalAlignment())
                : engine::TextLabel::create(label->getString(), label->getFontName(), label->getFontSize());
    if (shade == nullptr) return;
    if (!keepBox) shade->setHorizontalAlignment(label->getHorizontalAlignment());
    shade->setColor(color);
    const engine::Size size = label->getContentSize();
    // Right and down, since y grows upwards: an offset of 2 on a 100 by 30 label gives (52, 13).
    shade->setPosition(size.width / 2 + offset, size.height / 2 - offset);
    shade->setRotation(label->getRotation());
    shade->setOpacity(kShadeOpacity);
    // Depth -2 keeps the shadow beneath an outline from createStroke, which sits at -1.
    label->addChild(shade, -2, kTagFontShade);
}

void GameUtil::createShade(engine::Sprite* sprite) {
    if (sprite == nullptr) return;
    const engine::Size size = sprite->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    engine::Sprite* shade = engine::Sprite::createWithTexture(sprite->getTexture());
    if (shade == nullptr) return;
    shade->setPosition(size.width / 2, size.height / 2);
    shade->setOpacity(kShadeOpacity);
    shade->setColor(engine::Rgb::BLACK);
    sprite->addChild(shade);
}

const char* GameUtil::getTTF() {
    return engine::PlatformInfo::isAndroid() ? "FZPWJW.ttf" : "FZPWJW--GB1-0";
}

// Gives every node of the subtree its own fade, so it does not depend on opacity passing from
// parent to child. The target is absolute: a font shade that started at kShadeOpacity also ends at
// `opacity`.
void GameUtil::fadeAnim(Node* node, uint8_t opacity, float duration) {
    if (node == nullptr) return;
    for (Node* child : node->getChildren()) fadeAnim(child, opacity, duration);
    node->runAction(engine::FadeTo::create(duration, opacity));
}

void GameUtil::showGetCardEff(Node* node) {
    if (node == nullptr || !engine::SettingsStore::getInstance()->getBoolForKey("bEffShow")) return;
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("stars_burst.plist");
    if (sparkle == nullptr) return;
    const engine::Size size = node->getContentSize();
    sparkle->setPosition(size.width / 2, size.height / 2);
    sparkle->setScale(1.5f);
    node->addChild(sparkle, 2);
    // The effect removes itself after two seconds, so the caller has nothing to clean up.
    sparkle->runAction(engine::Sequence::create(engine::Delay::create(2), engine::RemoveFromParent::create()));
}

void GameUtil::createShowCardBlink(Node* /*node*/, int /*kind*/) {}

void GameUtil::showRotateLightEff(Node* node, const Vec2& point, float scale, const engine::Rgb& color, int zOrder) {
    if (node == nullptr) return;
    engine::ParticleSystem* light = engine::ParticleSystem::create("kf_cup_par.plist");
    if (light == nullptr) return;
    light->setPosition(point);
    light->setPositionType(engine::ParticleSystem::PositionType::Relative);
    light->setScale(scale);
    const float r = color.r / 255.0f;
    const float g = color.g / 255.0f;
    const float b = color.b / 255.0f;
    // Alpha runs from 0 to 1 over a particle's life, so each one fades in while its colour stays
    // the same.
    light->setStartColor(engine::RgbaF(r, g, b, 0));
    light->setEndColor(engine::RgbaF(r, g, b, 1));
    node->addChild(light, zOrder);
}
