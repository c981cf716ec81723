/*
 * Runs a reaction game: the player taps whichever of two buttons is lit while a runner covers
 * distance through timed rows that get faster. Once the career player's record is present, the
 * runner is built and a start request sent. An accepted start begins a countdown, which then sets
 * off one timer for the seconds and one for the light. A finished row leads to the next countdown;
 * a wrong tap, a missed light or the last row stops the timers and sends the tap count. Replies
 * are polled in the draw step.
 */
#include "career/CareerTrainMatch.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/GameApp.h"
#include "career/CareerPlayerItem.h"
#include "career/CareerTrainMatchReady.h"
#include "career/ChangeColorSprite.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/FrameReader.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/Armature.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"

namespace {

using engine::Vec2;
using textformat::formatted;

// The runner's bone displays: the authored picture is display 0, ours the second.
constexpr int kOwnDisplay = 1;
// Wait between an accepted tap and the burst at the star beside the distance figure.
constexpr float kStarDelay = 0.4f;
constexpr float kOneSecond = 1.0f;
const engine::Rgb kFigureColour(255, 219, 17);
const engine::Rgb kUnitColour(42, 167, 245);

// Rounds to the nearest whole number. Speeds and distances here are whole already (whole speeds
// times whole seconds), so the labels lose nothing.
std::string wholeNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// Each burst removes itself when it finishes, so repeated taps do not pile up nodes. A file that
// cannot be loaded only costs the effect.
void addParticles(engine::Node* on, const char* file, const Vec2& at, float scale) {
    engine::ParticleSystem* stars = engine::ParticleSystem::create(file);
    if (!stars) return;
    stars->setPosition(at);
    stars->setScale(scale);
    stars->setAutoRemoveOnFinish(true);
    on->addChild(stars, 5);
}

// The figures along the top: level, speed and distance.
engine::TextLabel* addFigure(engine::Node* on, const Vec2& anchor, const Vec2& at, int tag) {
    // The "0" is a placeholder: refreshLabels finds the label by its tag and writes the real
    // figure.
    engine::TextLabel* label = engine::TextLabel::create("0", GameUtil::getTTF(), 62);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(kFigureColour);
    on->addChild(label, 2, tag);
    GameUtil::createStroke(label, engine::Rgb::BLACK, false, 2);
    return label;
}

}  // namespace

// The difficulty table, built once on first use. Row 0 has speed 4, a light change each 0.70 s and
// 20 seconds; row 15 would have speed 19, 0.55 s and 15 seconds. The seconds are whole, so the
// casts to int elsewhere drop nothing.
const std::array<CareerTrainMatch::MatchRow, CareerTrainMatch::kRows>& CareerTrainMatch::matchModel() {
    static const std::array<MatchRow, kRows> rows = [] {
        std::array<MatchRow, kRows> table{};
        for (int i = 0; i < kRows; ++i) {
            const float seconds = i <= 10 ? 20.0f : i <= 20 ? 15.0f : 10.0f;
            table[size_t(i)] = {4.0f + float(i), 0.70f - 0.01f * float(i), seconds};
        }
        return table;
    }();
    return rows;
}

engine::Scene* CareerTrainMatch::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

CareerTrainMatch* CareerTrainMatch::create() { return engine::createAutoreleased<CareerTrainMatch>(); }

bool CareerTrainMatch::init() {
    if (!engine::Layer::init()) return false;
    engine::ArmatureLibrary::getInstance()->loadArmature("paobudonghua0.png", "paobudonghua0.plist",
                                                         "paobudonghua.ExportJson");
    // Must come before buildScreen, whose labels show these values at once. The tap count is
    // cleared separately because resetData leaves it alone: stopRun calls resetData before the
    // count has been sent.
    resetData();
    m_tapCount = 0;
    buildScreen();
    // With the record already held the runner appears immediately; otherwise showRunMan waits for
    // the reply in onReply. Both ways end in the start request.
    if (GameApp::getInstance()->careerPlayerInfo) {
        showRunMan();
    } else {
        getCareerPlayerInfo();
    }
    return true;
}

// Puts the run back to row 0 without touching the labels, the progress bar or the tap count. The
// figures of a stopped run therefore stay on screen.
void CareerTrainMatch::resetData() {
    const MatchRow& first = matchModel()[0];
    m_speed = first.speed;
    m_interval = first.interval;
    m_speedScale = 1;
    m_distance = 0;
    m_rowStartDistance = 0;
    m_level = 0;
    m_secondsLeft = int(first.seconds);
    m_countdown = kCountdown;
    m_misses = 0;
    m_litSide = 0;
    m_inputOn = false;
}

void CareerTrainMatch::buildScreen() {
    const engine::Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    if (engine::Sprite* back = engine::Sprite::create("career_trainmatch_bg.png")) {
        back->setPosition(W / 2 + 70, H / 2 + 30);
        addChild(back, -1);
    }
    if (engine::Sprite* meter = engine::Sprite::create("career_trainmatch_meterbg.png")) {
        meter->setAnchorPoint(Vec2(0.5f, 1));
        meter->setPosition(W / 2, H);
        addChild(meter, 1);
        // These positions are in the meter picture's own coordinates, since the labels are its
        // children; the figures added further down use the layer's.
        const struct {
            const char* text;
            Vec2 at;
        } units[] = {{"m", Vec2(267, 100)}, {"km/h", Vec2(610, 100)}};
        for (const auto& unit : units) {
            if (engine::TextLabel* label = engine::TextLabel::create(unit.text, "Arial-BoldMT", 23)) {
                label->setPosition(unit.at);
                label->setColor(kUnitColour);
                meter->addChild(label);
            }
        }
    }

    if (engine::Menu* menu = engine::Menu::create()) {
        // With the menu at the origin, the button positions below are layer coordinates. The tags
        // given to the items are what doMenu and button() tell the sides apart by.
        menu->setPosition(0, 0);
        addChild(menu, 2, kTagMenu);
        const engine::MenuHandler press = MENU_HANDLER(CareerTrainMatch::doMenu);
        const struct {
            int tag;
            Vec2 anchor;
            Vec2 at;
        } buttons[] = {{kTagLeft, Vec2(0, 0), Vec2(20, 20)}, {kTagRight, Vec2(1, 0), Vec2(W - 20, 20)}};
        for (const auto& b : buttons) {
            engine::ImageMenuItem* item = engine::ImageMenuItem::create(kNormalButton, kPressedButton, this, press);
            if (!item) continue;
            item->setAnchorPoint(b.anchor);
            item->setPosition(b.at);
            menu->addChild(item, 0, b.tag);
        }
    }

    addFigure(this, Vec2(0, 0.5f), Vec2(W / 2 + 20, H - 50), kTagLevel);
    addFigure(this, Vec2(1, 0.5f), Vec2(W / 2 + 300, H - 50), kTagSpeed);
    addFigure(this, Vec2(1, 0.5f), Vec2(W / 2 - 200, H - 50), kTagDistance);
    refreshLabels();

    if (engine::Sprite* bar = engine::Sprite::create("teaminfo_xingdong_top.png")) {
        if (engine::ProgressNode* progress = engine::ProgressNode::create(bar)) {
            progress->setType(engine::ProgressNode::Type::Bar);
            // A midpoint on the left edge and a change rate along x only make the bar grow from
            // left to right.
            progress->setMidpoint(Vec2(0, 0.5f));
            progress->setBarChangeRate(Vec2(1, 0));
            progress->setPercentage(0);
            progress->setPosition(W / 2, H - 26);
            addChild(progress, 2, kTagProgress);
        }
    }
    if (engine::Sprite* star = engine::Sprite::create("career_trainmatch_star.png")) {
        // showBoomStar repeats this position for its burst, so the two have to be moved together.
        star->setPosition(W / 2 - 440, H - 70);
        addChild(star, 2);
    }
}

// Needs the record in GameApp, which is read here for the head and the skin tone. The authored
// head and arms are replaced by attaching a second display to their bones, so the new pictures
// follow the running movement.
void CareerTrainMatch::showRunMan() {
    const engine::Size win = winSize();
    if (engine::Armature* runner = engine::Armature::create(kArmature)) {
        runner->setPosition(win.width / 2 + 5, win.height / 2 - 7);
        addChild(runner, 1, kTagRunner);
        runner->getAnimation()->playMovement(0);
        runner->getAnimation()->setSpeedScale(m_speedScale);

        const CareerPlayerInfo info =
            PlayerAttributeUtils::getCareerPlayerInfo(GameApp::getInstance()->careerPlayerInfo.get());
        if (CareerPlayerItem* head = CareerPlayerItem::createWithInfo(info, CareerPlayerItem::kModeRunnerHead)) {
            head->setPosition(40, 30);
            engine::Bone* bone = runner->getBone(kHeadBone);
            bone->addDisplay(head, kOwnDisplay);
            bone->showDisplay(kOwnDisplay, false);
        }
        // The arms take the player's skin tone (the levels clamp a tone outside the table).
        const ChangeColorLvlItem skin = CareerPlayerItem::skinLevels(info.arrLook[CareerPlayerItem::kSkinTone]);
        const struct {
            const char* picture;
            const char* bone;
            Vec2 anchor;
            float angle;
        } arms[] = {{"career_runarm_right.png", kRightArmBone, Vec2(0.8f, 0.8f), -100},
                    {"career_runarm_left.png", kLeftArmBone, Vec2(0, 0.8f), -20}};
        for (const auto& arm : arms) {
            ChangeColorSprite* picture = ChangeColorSprite::create(arm.picture, skin);
            if (!picture) continue;
            picture->setAnchorPoint(arm.anchor);
            picture->setRotation(arm.angle);
            engine::Bone* bone = runner->getBone(arm.bone);
            bone->addDisplay(picture, kOwnDisplay);
            bone->showDisplay(kOwnDisplay, false);
        }
    }
    // Sent even when the runner could not be created; the game itself needs only the buttons and
    // timers.
    requestStartGame();
}

// Stops the countdown, the seconds and the light when the layer leaves the stage. No end request
// is sent from here.
void CareerTrainMatch::onExit() {
    unscheduleAll();
    engine::Layer::onExit();
}

// ---- Requests ----

void CareerTrainMatch::getCareerPlayerInfo() {
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestPlayer);
    request->addBytes(0, 4);  // the club's own career player
    ModeRequests::send(this, std::move(request), kZWait);
}

void CareerTrainMatch::requestStartGame() { ModeRequests::send(this, ModeRequests::start(kRequestStart), kZWait); }

void CareerTrainMatch::requestEndGame() {
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestEnd);
    // A count past the field's width is sent as its largest value, never wrapped.
    request->addBytes(static_cast<unsigned int>(std::min(m_tapCount, kMostTaps)), 2);
    ModeRequests::send(this, std::move(request), kZWait);
    // Cleared only after the count is in the request, so the next run starts from zero.
    m_tapCount = 0;
}

// ---- The run ----

void CareerTrainMatch::startCountdown() { schedule(&CareerTrainMatch::downCount, kOneSecond, kCountdown, kOneSecond); }

// Called once per second, kCountdown + 1 times in all: the repeat count comes on top of the first
// call. The positive values show their number, and the last call, at zero, starts the row.
void CareerTrainMatch::downCount(float) {
    if (m_countdown > 0) {
        m_inputOn = false;
        downCountSprite(m_countdown);
    } else if (m_countdown == 0) {
        if (m_level >= kDoubleSpeedLevel) {
            m_speedScale = 2.0f;
            if (auto* runner = dynamic_cast<engine::Armature*>(getChildByTag(kTagRunner))) {
                runner->getAnimation()->setSpeedScale(m_speedScale);
            }
        }
        m_inputOn = true;
        removeChildByTag(kTagCentre, true);
        // A row of 20 seconds is scheduled with 19 repeats, giving 20 calls that bring
        // m_secondsLeft from 20 to 0. The light has no such end and runs until it is unscheduled.
        const int seconds = int(matchModel()[size_t(m_level)].seconds);
        schedule(&CareerTrainMatch::playGame, kOneSecond, unsigned(seconds - 1), kOneSecond);
        schedule(&CareerTrainMatch::changeTouch, m_interval, engine::kEndlessRepeat, m_interval);
    }
    --m_countdown;
}

// One second of a row. The distance is worked out from the row's start instead of being added up:
// in row 1 (speed 5, starting at 80 after row 0's 20 seconds at 4), three seconds in gives 3 * 5 +
// 80 = 95.
void CareerTrainMatch::playGame(float) {
    const int rowSeconds = int(matchModel()[size_t(m_level)].seconds);
    --m_secondsLeft;
    const int elapsed = rowSeconds - m_secondsLeft;
    m_distance = float(elapsed) * m_speed + m_rowStartDistance;
    refreshLabels();
    if (auto* progress = dynamic_cast<engine::ProgressNode*>(getChildByTag(kTagProgress))) {
        progress->setPercentage(float(elapsed) / float(rowSeconds) * 100.0f);
    }
    if (m_secondsLeft > 0) return;
    // This check keeps m_level below kRows, which each lookup in matchModel relies on.
    if (m_level >= kRows - 1) {
        // Every row run: the taps go to the server.
        stopRun();
        downCountSprite(kPictureAllDone);
        return;
    }
    for (int tag : {kTagLeft, kTagRight}) setPicture(button(tag), kNormalButton, nullptr);
    downCountSprite(kPictureRowDone);
    // The finished row's distance becomes the base of the next one. It has to be stored before the
    // level and speed change; the labels keep the old row's figures until the next row's first
    // second.
    m_rowStartDistance = m_distance;
    ++m_level;
    const MatchRow& next = matchModel()[size_t(m_level)];
    m_speed = next.speed;
    m_interval = next.interval;
    m_secondsLeft = int(next.seconds);
    // Without this the old light would go on through the countdown at the old interval. playGame
    // needs no unscheduling, as this was its last repeat.
    unschedule(&CareerTrainMatch::changeTouch);
    m_misses = 0;
    m_countdown = kCountdown;
    startCountdown();
}

// Moves the light to the other side. m_litSide is 0 for left and 1 for right, and m_misses is 1
// while the current light has not been answered. In row 0 the right button lights after 0.70 s;
// with no tap by 1.40 s the run fails.
void CareerTrainMatch::changeTouch(float) {
    // Kept in a local because stopRun resets m_litSide, while the code below still needs the old
    // side.
    const int before = m_litSide;
    setPicture(button(kTagLeft), before == 1 ? kActiveButton : kNormalButton, nullptr);
    setPicture(button(kTagRight), before == 1 ? kNormalButton : kActiveButton, nullptr);
    if (m_misses > 0) {
        // The light moved on twice without a tap: the button lit until now was missed.
        if (engine::SpriteMenuItem* missed = button(before == 1 ? kTagRight : kTagLeft)) {
            setPicture(missed, kWrongButton, kWrongButton);
            missed->setEnabled(false);
        }
        stopRun();
        downCountSprite(kPictureFailed);
        return;
    }
    m_misses = 1;
    m_litSide = 1 - before;
}

void CareerTrainMatch::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::SpriteMenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag != kTagLeft && tag != kTagRight) return;
    // Judged before anything else, since stopRun clears both m_inputOn and m_litSide. During a
    // countdown m_inputOn is false and no tap can be wrong.
    const bool wrong = m_inputOn && ((tag == kTagLeft && m_litSide == 1) || (tag == kTagRight && m_litSide == 0));
    if (wrong) {
        stopRun();
        downCountSprite(kPictureFailed);
        setPicture(item, nullptr, kWrongButton);
        item->setEnabled(false);
    }
    // A wrong tap has already cleared m_inputOn through stopRun, so only accepted taps get stars.
    if (m_inputOn) {
        const engine::Size win = winSize();
        addParticles(this, "ui_xl_starfly.plist", Vec2(win.width / 2 - 150, win.height / 2 - 150), 0.5f);
        scheduleOnce(&CareerTrainMatch::showBoomStar, kStarDelay);
    }
    // Every tap counts, judged or not; the one that failed the run was
    // counted after its end request went.
    m_misses = 0;
    ++m_tapCount;
}

void CareerTrainMatch::showBoomStar(float) {
    const engine::Size win = winSize();
    const Vec2 star(win.width / 2 - 440, win.height - 70);
    addParticles(this, "ui_xl_boomstar1.plist", star, 1.5f);
    addParticles(this, "ui_xl_bigstar.plist", star, 1.5f);
}

// Shows one centre picture in place of the last and also carries out what that picture means: a
// finished row closes input, and the end of a run sends the end request, even if the picture fails
// to load. Status files are numbered from kPictureAllDone, which loads career_status_0.png.
void CareerTrainMatch::downCountSprite(int kind) {
    removeChildByTag(kTagCentre, true);
    std::string file;
    if (kind >= 1 && kind <= kCountdown) {
        file = formatted("career_count_%d.png", kind);
    } else if (kind >= kPictureAllDone && kind <= kPictureFailed) {
        file = formatted("career_status_%d.png", kind - kPictureAllDone);
    } else {
        return;
    }
    if (engine::Sprite* picture = engine::Sprite::create(file)) {
        const engine::Size win = winSize();
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture, 3, kTagCentre);
    }
    if (kind == kPictureRowDone) m_inputOn = false;
    if (kind == kPictureAllDone || kind == kPictureFailed) requestEndGame();
}

// After this m_level, m_distance and m_litSide are back at their starting values, so callers must
// take what they need first. A pending star burst is cancelled with the other timers.
void CareerTrainMatch::stopRun() {
    m_inputOn = false;
    resetData();
    unscheduleAll();
}

void CareerTrainMatch::refreshLabels() {
    const struct {
        int tag;
        std::string text;
    } figures[] = {{kTagSpeed, wholeNumber(m_speed)},
                   {kTagDistance, wholeNumber(m_distance)},
                   {kTagLevel, std::to_string(m_level + 1)}};
    for (const auto& f : figures) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(f.tag))) label->setString(f.text);
    }
}

engine::SpriteMenuItem* CareerTrainMatch::button(int tag) const {
    engine::Node* menu = getChildByTag(kTagMenu);
    return menu ? dynamic_cast<engine::SpriteMenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

// A null path leaves that picture as it is, and so does a file that cannot be loaded. A null item
// is accepted, so the result of button() can be passed straight in.
void CareerTrainMatch::setPicture(engine::SpriteMenuItem* item, const char* normal, const char* pressed) {
    if (!item) return;
    if (normal) {
        if (engine::Sprite* image = engine::Sprite::create(normal)) item->setNormalImage(image);
    }
    if (pressed) {
        if (engine::Sprite* image = engine::Sprite::create(pressed)) item->setSelectedImage(image);
    }
}

// ---- Replies and messages ----

void CareerTrainMatch::draw() {
    // Takes at most one reply per frame and passes its ownership on to onReply.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestPlayer, kRequestStart, kRequestEnd}, m_pollingUi);
    if (reply) onReply(std::move(reply));
}

void CareerTrainMatch::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (reply->getMsId() == kRequestPlayer) {
        auto* player = dynamic_cast<MSG_CAREERPLAYER_INFO*>(reply.get());
        if (!player) return;
        // Ownership moves from the reply to GameApp; without the release the record would be freed
        // twice. When the cast above fails, the reply still owns the object and frees it.
        reply.release();
        GameApp* app = GameApp::getInstance();
        app->cleanCareerPlayerInfo();
        app->careerPlayerInfo.reset(player);
        showRunMan();
        return;
    }
    const auto* record = dynamic_cast<const MSG_BASE*>(reply.get());
    if (!record || !record->data) return;
    FrameReader reader = FrameReader::payload(record->data->getBuffer(), CCMutableData::kFrameBytes);
    // Both remaining replies begin with a status byte, where 0 means success. Only a successful
    // end reply is read further, for its points.
    const int status = reader.u8();
    if (reply->getMsId() == kRequestStart) {
        if (status == 0) {
            startCountdown();
        } else {
            showMessage(formatted(kOtherStatusText, status));
        }
        return;
    }
    // Only the end reply gets here, as draw polls for three ids and the other two have returned.
    if (status == 0) {
        const uint32_t points = reader.u32();
        // The points are unsigned but printed as an int, so they are capped: 3000000000 would show
        // as 2147483647 instead of a negative number.
        showMessage(formatted(kWonText, int(std::min<uint32_t>(points, INT_MAX))));
    } else if (status == 2) {
        showMessage(kRefusedText);
    } else {
        showMessage(formatted(kOtherStatusText, status));
    }
}

void CareerTrainMatch::showMessage(const std::string& text) { ModeRequests::message(this, text, kZDialog, this); }

// Goes to the lobby whatever the two arguments are. If the lobby scene cannot be made, this screen
// stays.
void CareerTrainMatch::closeDialog(int, int) {
    if (engine::Scene* lobby = CareerTrainMatchReady::scene()) engine::Director::getInstance()->replaceScene(lobby);
}
