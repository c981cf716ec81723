/*
 * Records tactic scripts by touch: a row of markers stands for the players, and touches and
 * buttons fill the selected marker's EditorSprite with points, speeds, codes, passes and delays.
 * iEditStep drives the flow: negative steps take the leg times, step 1 takes the start position
 * and later steps the points after it. build() creates the markers and labels on the owner node,
 * which the other methods then find by tag. refresh() turns the current state into hint and
 * command texts.
 */
#include "game/dev/EditorRecorder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "public/toolkit/TouchPriorities.h"

namespace {

constexpr int kPauseCode = 5000;
constexpr float kMarkerSpacing = 90;
constexpr float kMarkerRowDrop = 70;
constexpr float kLabelSize = 20;

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

const char* commandName(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2: return "->移动";
    case 100: return "->传球";
    case 101: return "->击地传球";
    case 2003: return "->胯下运球";
    case 2004: return "->背后运球";
    case kPauseCode: return "->延时";
    default: return "->end";
    }
}

}  // namespace

EditorRecorder::EditorRecorder(engine::Node* owner, int firstStep, bool passModes)
    : iEditStep(firstStep), owner_(owner), passModes_(passModes) {}

void EditorRecorder::build() {
    const engine::Size size = winSize();
    for (int i = 0; i < kMarkers; ++i) {
        EditorSprite* marker = EditorSprite::createWithSort(i + 1);
        if (marker == nullptr) continue;
        marker->setScale(kMarkerScale);
        // Offsets run from -4.5 spacings, so marker 0 is 405 + 30 = 435 left of the middle, which
        // is x 45 in a window 960 wide.
        marker->setPosition(size.width / 2 + (float(i) - 4.5f) * kMarkerSpacing - 30, size.height - kMarkerRowDrop);
        owner_->addChild(marker, 0, kTagFirstMarker + i);
    }
    struct LabelSpec {
        int tag;
        const char* text;
        float x, y;
    };
    const LabelSpec labels[] = {
        {kTagHint, "提示", size.width / 2, size.height - 130},
        {kTagCommands, "这里显示命令信息", size.width / 2, size.height - 160},
        {kTagDelay, "延时:0", size.width - 100, 120},
    };
    for (const LabelSpec& spec : labels) {
        engine::TextLabel* label = engine::TextLabel::create(spec.text, kFont, kLabelSize);
        if (label == nullptr) continue;
        label->setPosition(spec.x, spec.y);
        owner_->addChild(label, 1, spec.tag);
    }
}

EditorSprite* EditorRecorder::marker(int index) const {
    if (index < 0 || index >= kMarkers) return nullptr;
    return dynamic_cast<EditorSprite*>(owner_->getChildByTag(kTagFirstMarker + index));
}

void EditorRecorder::select(EditorSprite* chosen) {
    // The previous marker returns to normal size and order before the new one is raised, so at
    // most one stands out. Null just clears the selection.
    if (pSelected != nullptr && pSelected != chosen) {
        pSelected->setScale(kMarkerScale);
        owner_->reorderChild(pSelected, 0);
    }
    pSelected = chosen;
    if (pSelected != nullptr) {
        pSelected->setScale(kSelectedScale);
        owner_->reorderChild(pSelected, 1);
    }
}

engine::Vec2 EditorRecorder::designPoint(const engine::Vec2& windowPoint) const {
    // Tactic files hold points of the 960 x 640 court; the match maps them
    // back by the same offset, so a recorded script plays where it was drawn.
    const engine::Size size = winSize();
    // In a window of 1136 x 640 the offset is 88 across and 0 up, so a touch at x 588 is stored as
    // 500.
    return engine::Vec2(windowPoint.x - (size.width / 2 - 480), windowPoint.y - (size.height / 2 - 320));
}

void EditorRecorder::touchAt(const engine::Vec2& point) {
    // Touches count only once the leg times have been stored.
    if (iEditStep < 0) return;
    // A marker has no picture of its own: its slot in the row is what a
    // touch hits.
    for (int i = 0; i < kMarkers; ++i) {
        EditorSprite* m = marker(i);
        if (m == nullptr) continue;
        const engine::Vec2 at = m->getPosition();
        if (std::fabs(point.x - at.x) < kMarkerSpacing / 2 && std::fabs(point.y - at.y) < kMarkerSpacing / 2) {
            select(m);
            // Choosing a marker starts again at its start position and drops a pass still waiting
            // for its destination.
            iEditStep = 1;
            bPassMode = false;
            return;
        }
    }
    if (pSelected == nullptr || point.y < kCourtBottom || point.y > kCourtTop) return;
    EditorSprite& script = *pSelected;
    if (bPassMode) {
        // The point goes into the slot where appendPass put the target, and only then does the
        // count move on, which keeps targets and points paired.
        if (script.iTargetNum < EditorSprite::kMaxTargets) script.arrPassPoint[script.iTargetNum++] = point;
        bPassMode = false;
        return;
    }
    if (iEditStep < 1 || iEditStep > EditorSprite::kPoints) return;
    const int index = iEditStep - 1;
    // The first point of a finished script clears the old recording, so new points don't mix with
    // it.
    if (index == 0 && script.bLoaded) script.reSetInfo();
    script.arrPoint[index] = designPoint(point);
    script.arrScreenPoint[index] = point;
    if (index > 0) {
        // A speed belongs to the stretch between two points: point 2 stores its speed at index 1.
        // It also goes into the code list, so moves keep their place among passes and pauses.
        script.arrSpeed[index - 1] = iSpeed;
        appendCode(iSpeed);
    }
    ++iEditStep;
}

void EditorRecorder::appendCode(int code) {
    if (pSelected == nullptr) return;
    EditorSprite& script = *pSelected;
    if (script.iCodeNum >= EditorSprite::kMaxCodes) return;
    script.arrCode[script.iCodeNum++] = code;
    // Delays have a list of their own, in the order of the pause codes.
    if (code == kPauseCode && script.iDelayNum < EditorSprite::kMaxCodes)
        script.arrDelay[script.iDelayNum++] = delay();
}

void EditorRecorder::appendPass(int code, int target) {
    if (pSelected == nullptr || pSelected->iCodeNum >= EditorSprite::kMaxCodes) return;
    appendCode(code);
    EditorSprite& script = *pSelected;
    if (script.iTargetNum >= EditorSprite::kMaxTargets) return;
    script.arrTarget[script.iTargetNum] = target;
    // The recorder waits for the pass's destination before the target
    // counts; the match bench's passes go to a player, so they count now.
    if (passModes_)
        bPassMode = true;
    else
        ++script.iTargetNum;
}

void EditorRecorder::changeDelay(float step) {
    // The delay is counted in whole tenths, so repeated steps don't drift; rounding turns 0.1f *
    // 10 into exactly 1.
    iDelayTenths += int(std::lround(step * 10));
    char text[32];
    std::snprintf(text, sizeof text, "延时:%.2f", delay());
    setLabel(kTagDelay, text);
}

void EditorRecorder::storeDelay() {
    if (iEditStep < 0) {
        // Steps -3, -2 and -1 fill slots 0, 1 and 2. From step 0 on the same button records a
        // pause.
        fLegTimes[iEditStep + 3] = delay();
        ++iEditStep;
        return;
    }
    appendCode(kPauseCode);
}

void EditorRecorder::finishMarker() {
    if (pSelected == nullptr) return;
    setLabel(kTagHint, "录入结束");
    pSelected->chgInfo();
    // Marks the script as complete, so the next first point on this marker starts it afresh.
    pSelected->bLoaded = true;
    select(nullptr);
    if (iEditStep < kLastStep) ++iEditStep;
}

void EditorRecorder::setLabel(int tag, const char* text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(owner_->getChildByTag(tag))) label->setString(text);
}

void EditorRecorder::refresh() {
    static const char* const kLegHints[3] = {"请录入第一个时间段时间", "请录入第二个时间段时间",
                                             "请录入第三个时间段时间"};
    static const char* const kPointHints[EditorSprite::kPoints] = {"请录入输入起始位置", "请录入第一个点位置",
                                                                   "请录入第二个点位置", "请录入第三个点位置"};
    // A waiting pass takes precedence over the step's own hint. Step 1 shows the first point hint,
    // and steps past the last point leave the text alone.
    if (bPassMode)
        setLabel(kTagHint, "点击要传到的位置");
    else if (iEditStep < 0)
        setLabel(kTagHint, kLegHints[iEditStep + 3]);
    else if (iEditStep == 0)
        setLabel(kTagHint, "提示");
    else if (iEditStep <= EditorSprite::kPoints && pSelected != nullptr)
        setLabel(kTagHint, kPointHints[iEditStep - 1]);

    if (pSelected == nullptr) return;
    std::string commands;
    for (int i = 0; i < pSelected->iCodeNum && i < EditorSprite::kMaxCodes; ++i)
        commands += commandName(pSelected->arrCode[i]);
    char total[64];
    std::snprintf(total, sizeof total, "             总共费时%.3f", pSelected->getAllTime());
    commands += total;
    setLabel(kTagCommands, commands.c_str());
    pSelected->drawCircle();
}

bool EditorRecorder::press(int tag) {
    switch (tag) {
    case kFinish: finishMarker(); return true;
    case kCrossover: appendCode(2003); return true;
    case kBehindBack: appendCode(2004); return true;
    case kDelayUp: changeDelay(0.1f); return true;
    case kDelayDown: changeDelay(-0.1f); return true;
    case kSetDelay: storeDelay(); return true;
    // False tells the caller that the button is not one of the shared ones.
    default: return false;
    }
}

engine::Menu* EditorRecorder::addMenu(int tag) {
    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return nullptr;
    menu->setPosition(0, 0);
    owner_->addChild(menu, 2, tag);
    return menu;
}

void EditorRecorder::placeButton(engine::Node* menu, engine::MenuItem* item, int tag, float x, float y) {
    if (item == nullptr) return;
    item->setTag(tag);
    item->setPosition(x, y);
    menu->addChild(item);
}

void EditorRecorder::listenUnderMenus(engine::Layer& editor) {
    editor.setTouchMode(engine::Layer::TouchMode::OneByOne);
    editor.setTouchPriority(kPriorityBlocker);
    // Touches are not swallowed, so they still reach listeners that come after the editor.
    editor.setSwallowsTouches(false);
    editor.setTouchEnabled(true);
}
