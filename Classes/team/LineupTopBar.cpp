/*
 * Draws the strip into whatever parent it is given, keeping no state of its own: the bar is found
 * again by its tag, emptied and refilled on each call.
 */
#include "team/LineupTopBar.h"

#include <string>

#include "director/Director.h"
#include "label/TextLabel.h"
#include "node/ColorLayer.h"
#include "public/cards/CardViewSupport.h"

namespace {

constexpr float kHeight = 35;
constexpr float kBelowTop = 20;
constexpr float kRightInset = 10;
constexpr float kPowerGap = 30;
const engine::Rgb kCaption(166, 220, 254);
const engine::Rgb kOver(255, 0, 0);

}  // namespace

void LineupTopBar::draw(engine::Node* parent, int power, int salary, int salaryCap, bool withSalary) {
    if (!parent) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* bar = dynamic_cast<engine::ColorLayer*>(parent->getChildByTag(kTag));
    if (!bar) {
        bar = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 255));
        bar->setContentSize(engine::Size(win.width, kHeight));
        bar->setPosition(0, win.height - kBelowTop - kHeight);
        parent->addChild(bar, kZ, kTag);
    }
    // Empties the bar but keeps the bar itself, so repeated draws do not pile up labels.
    bar->removeAllChildren();
    // Right-aligned pieces, laid from the right edge leftwards.
    float x = win.width - kRightInset;
    const float y = kHeight / 2;
    // Each piece ends at x and then moves x left by its own width: with a 960 wide window the
    // first ends at 950, and if it is 24 wide the next ends at 926. Calls therefore run in reverse
    // reading order.
    auto piece = [&](const std::string& text, int size, const engine::Rgb& colour) {
        engine::TextLabel* label = cardview::addLabel(bar, text, "Arial-BoldMT", size, engine::Vec2(x, y), colour);
        if (!label) return;
        label->setAnchorPoint(engine::Vec2(1, 0.5f));
        x -= label->getContentSize().width;
    };
    if (withSalary) {
        piece("万", 24, kCaption);
        piece(cardview::fmt("/%d", salaryCap), 28, engine::Rgb::WHITE);
        // Red needs a salary strictly above the cap; one equal to it stays white.
        piece(cardview::fmt("%d", salary), 28, salary > salaryCap ? kOver : engine::Rgb::WHITE);
        piece("工资帽", 24, kCaption);
        x -= kPowerGap;
    }
    piece(cardview::fmt("%d", power), 28, engine::Rgb::WHITE);
    piece("实力", 24, kCaption);
}
