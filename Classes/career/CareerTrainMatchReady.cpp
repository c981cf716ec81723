/*
 * Builds the lobby layer, asks the server for the day's numbers and shows them once they arrive.
 * init() draws the whole screen first, with placeholder numbers, and then sends the request. The
 * answer does not come back through that call: draw() polls for it on each frame, stores both
 * numbers and hands them to showMatchInfo(), which finds the labels by tag. The stored points also
 * decide in doMenu() whether the start button opens a run, so until a reply is read that check
 * works with 0.
 */
#include "career/CareerTrainMatchReady.h"

#include "career/CareerLabel.h"
#include "career/CareerTrainMatch.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/ReplyPoller.h"
#include "net/records/MSG_BASE.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

namespace {

using engine::Vec2;

// What the labels show until the day's numbers come.
constexpr int kPointsUnknown = 999;
// A reply carries each number in one byte, so 999 can never come from the server, while 100 is
// also a value a reply can hold.
constexpr int kPercentUnknown = 100;
constexpr const char* kValueFont = "Arial-BoldMT";
constexpr float kValueSize = 25;
constexpr const char* kHelpText =
    "欢迎来到训练室，在这里，您可以通过跑步训练获得属性点。当按钮变为橙色时进行点击，成功会变为绿色，失败为红色。"
    "随着难度的提升，跑步机的速度会越来越快，获得的训练点也会越来越多哦~";

// Gives back nullptr and adds nothing when the picture cannot be made, so one missing file leaves
// a gap and the rest of the screen still builds. The result belongs to its parent node; callers
// use it only to adjust it further.
engine::Sprite* addPicture(engine::Node* on, const char* file, const Vec2& anchor, const Vec2& at, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    on->addChild(sprite, z);
    return sprite;
}

// Gives the captions and numbers along the top one font and size, so a value can follow its
// caption on the same line. Only the numbers get a tag, since only they change later.
engine::TextLabel* addValue(engine::Node* on, const std::string& text, const Vec2& anchor, const Vec2& at,
                            int tag = engine::kInvalidTag) {
    return CareerLabel::add(on, text, kValueFont, kValueSize, at, anchor, tag);
}

}  // namespace

engine::Scene* CareerTrainMatchReady::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

CareerTrainMatchReady* CareerTrainMatchReady::create() { return engine::createAutoreleased<CareerTrainMatchReady>(); }

// The labels must exist before the numbers are asked for, because showMatchInfo() only changes
// labels that are already there. The members start at 0 while the labels show their placeholders,
// so the two agree only after the first reply.
bool CareerTrainMatchReady::init() {
    if (!engine::Layer::init()) return false;
    m_points = 0;
    m_percent = 0;
    buildScreen();
    getMatchInfo();
    return true;
}

// Pictures without a z share z 0 and cover each other in the order they are added, so the
// background comes first and the corner plates last. The title and the help text lie above them at
// 1, the menu at 2, and the wait and dialog layers at 3 and 4. Moving a line here can hide a
// picture.
void CareerTrainMatchReady::buildScreen() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const Vec2 centre(0.5f, 0.5f);

    addPicture(this, "career_trainmatch_bg.png", centre, Vec2(W / 2 + 70, H / 2 + 28));
    addPicture(this, "train_top.png", Vec2(0.5f, 1), Vec2(W / 2, H));
    addPicture(this, "career_trainmatch_gril.png", centre, Vec2(W / 6, H / 2));
    addPicture(this, "train_down.png", Vec2(0.5f, 0), Vec2(W / 2, 0));
    addPicture(this, "train_line.png", Vec2(0.5f, 0), Vec2(W / 2, 0));
    addPicture(this, "btn_rbtn_bg.png", Vec2(1, 0), Vec2(W, 0));
    addPicture(this, "btn_lbtn_bg.png", Vec2(0, 0), Vec2(0, 0));

    if (engine::Menu* menu = engine::Menu::create()) {
        menu->setPosition(0, 0);
        addChild(menu, 2, kTagMenu);
        // Both buttons share this handler, which tells them apart by the tags given when they are
        // added to the menu.
        const engine::MenuHandler press = MENU_HANDLER(CareerTrainMatchReady::doMenu);
        if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green_1.png", this, press)) {
            back->setAnchorPoint(Vec2(0, 0));
            back->setPosition(7, 5);
            menu->addChild(back, 0, kTagBack);
        }
        if (MyMenuItem* start = MyMenuItem::createWithFileName("btn_yellow_1.png", this, press)) {
            start->addString("挑战");
            start->setAnchorPoint(Vec2(1, 0));
            start->setPosition(W - 7, 5);
            menu->addChild(start, 0, kTagStart);
        }
    }

    if (engine::TextLabel* title = engine::TextLabel::create("体能训练", GameUtil::getTTF(), 40)) {
        title->setPosition(W / 2, H - 30);
        addChild(title, 1);
        GameUtil::createStroke(title, engine::Rgb(37, 62, 119), false, 2);
    }

    // Today's numbers along the top, each value right after its caption.
    const float top = H - 30;
    // The value starts where the caption ends, so the caption's width has to be measured: a
    // caption 90 wide puts the number at x 100. Without a caption there is no number label either,
    // and showMatchInfo() then skips it.
    if (engine::TextLabel* caption = addValue(this, "属性点 ", Vec2(0, 0.5f), Vec2(10, top))) {
        engine::TextLabel* points = addValue(this, std::to_string(kPointsUnknown), Vec2(0, 0.5f),
                                             Vec2(10 + caption->getContentSize().width, top), kTagPoints);
        if (points) points->setColor(engine::Rgb::YELLOW);
    }
    // Here nothing is measured: the caption is anchored by its right edge and the number by its
    // left edge, both at W - 70, so they meet there whatever the caption's width.
    if (addValue(this, "今日训练课程完成 ", Vec2(1, 0.5f), Vec2(W - 70, top))) {
        engine::TextLabel* percent = addValue(this, textformat::formatted("%d%%", kPercentUnknown), Vec2(0, 0.5f),
                                              Vec2(W - 70, top), kTagPercent);
        if (percent) percent->setColor(engine::Rgb::YELLOW);
    }

    // Added after the other pictures at the same z, so the board covers them, while the help text
    // at z 1 stays readable on it.
    if (engine::Sprite* board = addPicture(this, "sort_bg2.png", centre, Vec2(W / 2, H / 2))) board->setScale(0.7f);
    if (engine::TextLabel* help = engine::TextLabel::create(kHelpText, "Helvetica", 30, engine::Size(435, 370),
                                                            engine::TextHAlignment::Left)) {
        help->setPosition(W / 2 + 5, H / 2 - 50);
        addChild(help, 1);
    }
}

void CareerTrainMatchReady::onExit() {
    unscheduleAll();
    engine::Layer::onExit();
}

void CareerTrainMatchReady::getMatchInfo() {
    ModeRequests::send(this, ModeRequests::start(kRequestInfo), kZWait);
}

// Replaces the text of the tagged labels and leaves their place and colour alone. A label that was
// not built is skipped. The doubled percent sign prints a single one, so 40 shows as "40%".
void CareerTrainMatchReady::showMatchInfo(int points, int percent) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPoints))) {
        label->setString(textformat::formatted("%d", points));
    }
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPercent))) {
        label->setString(textformat::formatted("%d%%", percent));
    }
}

// A tap leaves the lobby only if the next scene could be made; otherwise the current one stays on
// screen.
void CareerTrainMatchReady::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    engine::Director* director = engine::Director::getInstance();
    switch (item->getTag()) {
    case kTagBack:
        if (engine::Scene* hub = JumpLayer::scene(kCareerHub)) director->replaceScene(hub);
        break;
    case kTagStart:
        // Compares the points of the last reply: 249 opens a run, 250 shows the message and stays
        // in the lobby.
        if (m_points == kDailyPoints) {
            ModeRequests::message(this, kFullText, kZDialog, nullptr);
        } else if (engine::Scene* game = CareerTrainMatch::scene()) {
            director->replaceScene(game);
        }
        break;
    default:
        break;
    }
}

// Most frames may bring no reply. The cast of an empty pointer is empty too, so the one check
// below covers no reply, a reply of another type and a record without data. The record is only
// borrowed from the reply and must not be used after this function.
void CareerTrainMatchReady::draw() {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestInfo});
    const auto* record = dynamic_cast<const MSG_BASE*>(reply.get());
    if (!record || !record->data) return;
    // No status byte: the day's points, then the day's share of the limit.
    FrameReader reader = FrameReader::payload(record->data->getBuffer(), CCMutableData::kFrameBytes);
    // The reader moves on with each call, so the two reads must keep this order. Bytes 120 and 48
    // give 120 points and "48%".
    m_points = reader.u8();
    m_percent = reader.u8();
    showMatchInfo(m_points, m_percent);
}
