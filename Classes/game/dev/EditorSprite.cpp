/*
 * Builds a tactic marker with its labels and circle node, and works on the codes, pauses and way
 * points stored in its public arrays. The lists are plain arrays with a count beside them: appends
 * write at the count, and readers stop at the count or at the capacity. A script is read in two
 * ways: addActionByTactics copies one zero-separated segment into the active list, while
 * getAllTime walks the whole code list and pairs moves with legs and pauses with stored delays.
 */
#include "game/dev/EditorSprite.h"

#include <cstdio>
#include <string>

#include "game/replay/PlayerSprite.h"
#include "label/TextLabel.h"
#include "widgets/ShapeNode.h"

namespace {

constexpr const char* kLabelFont = "Marker Felt";
constexpr float kLabelSize = 20;
constexpr int kEndCode = 6000;
constexpr int kPauseCode = 5000;
const char* const kPointCaptions[EditorSprite::kPoints] = {"起始点:", "第一点:", "第二点:", "第三点:"};

// Code 0 counts as a move here and so uses up a leg in getAllTime, while addActionByTactics reads
// the same 0 as a segment separator.
bool isMove(int code) {
    return code >= 0 && code <= 2;
}

}  // namespace

EditorSprite* EditorSprite::createWithSort(int sort) {
    return engine::createInitialised<EditorSprite>([sort](EditorSprite* s) { return s->initWithSort(sort, false); });
}

EditorSprite* EditorSprite::createThreeWithSort(int sort) {
    return engine::createInitialised<EditorSprite>([sort](EditorSprite* s) { return s->initWithSort(sort, true); });
}

bool EditorSprite::initWithSort(int sort, bool three) {
    if (!Sprite::init()) return false;
    iSort = sort;
    bThree = three ? 1 : 0;
    iShotSeg = -1;
    iCodeNum = iDelayNum = iTargetNum = 0;
    const engine::Size size = getContentSize();
    char text[32];
    std::snprintf(text, sizeof text, "%d号位", iSort);
    if (engine::TextLabel* label = engine::TextLabel::create(text, kLabelFont, kLabelSize)) {
        label->setPosition(size.width / 2, size.height / 2);
        addChild(label);
    }
    for (int i = 0; i < kPoints; ++i) {
        // The labels take tags 1 to 4, which chgInfo relies on to find them again; kTagCircles is
        // 5 so that it stays clear of them.
        engine::TextLabel* label = engine::TextLabel::create(kPointCaptions[i], kLabelFont, kLabelSize);
        if (label == nullptr) continue;
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(size.width, size.height - 10 - 40.0f * float(i));
        addChild(label, 0, i + 1);
    }
    circles_ = engine::ShapeNode::create();
    if (circles_ != nullptr) addChild(circles_, 0, kTagCircles);
    return true;
}

void EditorSprite::reset() {
    iActNum = 0;
    iTargetNum = 0;
    bFinish = false;
    iDelayNum = 0;
}

void EditorSprite::reSetInfo() {
    iCodeNum = 0;
    iDelayNum = 0;
    bLoaded = false;
}

void EditorSprite::addActionByTactics(int n) {
    int segment = 0;
    for (int i = 0; i < iCodeNum && i < kMaxCodes; ++i) {
        const int code = arrCode[i];
        if (code == 0) {
            // For codes 1, 100, 0, 2, 3000, n = 0 appends 1 and 100, and n = 1 appends 2 and 3000.
            // Two zeros in a row make an empty segment.
            if (++segment > n) return;
            continue;
        }
        if (segment == n) appendAct(code);
    }
}

void EditorSprite::chgInfo() {
    for (int i = 0; i < kPoints; ++i) {
        auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(i + 1));
        if (label == nullptr) continue;
        char text[48];
        std::snprintf(text, sizeof text, "X:%d Y:%d", int(arrPoint[i].x), int(arrPoint[i].y));
        label->setString(text);
    }
}

void EditorSprite::drawCircle() {
    if (circles_ == nullptr) return;
    // Without the clear, each call would add four more circles on top of the old ones.
    circles_->clear();
    for (const engine::Vec2& point : arrPoint)
        circles_->drawCircle(point, 10, 0, 200, false, engine::RgbaF(0, 0, 0, 1));
}

float EditorSprite::secondsPerPoint(int speedIndex) {
    static const float kSeconds[kLegs] = {0.006f, 0.004f, 0.002f};
    return speedIndex >= 0 && speedIndex < kLegs ? kSeconds[speedIndex] : 0;
}

float EditorSprite::getAllTime() const {
    float total = 0;
    int leg = 0;
    int pause = 0;
    for (int i = 0; i < iCodeNum && i < kMaxCodes; ++i) {
        const int code = arrCode[i];
        if (isMove(code)) {
            // A script has three legs; moves beyond them have no way point to run to.
            if (leg < kLegs) total += arrPoint[leg].distance(arrPoint[leg + 1]) * secondsPerPoint(arrSpeed[leg]);
            // The leg advances even past the third move, so the bound above keeps arrPoint[leg +
            // 1] inside the four points. A 200-point leg at speed index 1 adds 200 * 0.004 = 0.8
            // s.
            ++leg;
        } else if (code == 100 || code == 101 || code == 2003 || code == 2004) {
            total += PlayerSprite::getActionTime(code);
        } else if (code == kPauseCode) {
            if (pause < kMaxCodes) total += arrDelay[pause];
            ++pause;
        }
    }
    return total;
}

void EditorSprite::addAction(int code) {
    if (code == kEndCode) bFinish = true;
}

void EditorSprite::appendAct(int code) {
    if (iActNum < kMaxCodes) arrAct[iActNum++] = code;
}

void EditorSprite::appendTarget(int target) {
    if (iTargetNum < kMaxTargets) arrTarget[iTargetNum++] = target;
}

void EditorSprite::appendDelay(float seconds) {
    if (iDelayNum < kMaxCodes) arrDelay[iDelayNum++] = seconds;
}
