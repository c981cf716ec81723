// HomeCareerScene: touches, the button dispatcher with its tutorial gate,
// the mode wheel, the lineup slot picker and the recharge panel.

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "career/HomeCareerScene.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "node/Scene.h"
#include "platform/SettingsStore.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;

constexpr int kTutorialEnd = HomeCareerScene::kTutorialStep9;     // the last tutorial step
constexpr int kTutorialLevel = HomeCareerScene::kTutorialLevel;   // from this career level step 9 shows the 1-on-1
constexpr int kSlotPickerMode = 0;
constexpr const char* kSignInKey = "bCareerSign";
constexpr float kFadeSeconds = 0.2f;
// Shorter than the longest closing roll (3 x 0.125 = 0.375 s), so the wheel can be opened again
// while 2104 and 2105 are still rolling back. The opening branch of wheelTo resets the buttons for
// that reason.
constexpr float kCloseTurnSeconds = 0.175f;
const engine::Rgb kOutline(8, 23, 44);

// The taps that act at each career guide step below the end; from step 8
// on every tap acts but at step 9's gated sub-steps.
struct GuideGate {
    int step;
    int only;  // the one button that acts
};
// One row for each step from 0 to 7. A step without a row drops out of the loop in guideAllows and
// is judged by the rules after it.
const GuideGate kGuideGates[] = {
    {0, HomeCareerScene::kCareerMatch}, {1, HomeCareerScene::kFoster}, {2, HomeCareerScene::kCareerMatch},
    {3, HomeCareerScene::kFoster},      {4, HomeCareerScene::kFoster}, {5, HomeCareerScene::kFoster},
    {6, HomeCareerScene::kSignIn},      {7, HomeCareerScene::kCareerMatch},
};

// A turn that ends at `angle` the long way round, whole turns included (a
// turn to an angle takes the short way, which for whole turns is none).
engine::TimedAction* spinTo(const engine::Node* node, float seconds, float angle) {
    // The difference is taken from the rotation at the time of this call, so the node must already
    // stand at its starting angle. From 0 to -720 it gives -720, two full turns.
    return engine::RotateBy::create(seconds, angle - node->getRotation());
}

// The point must be in the space of the node's parent, as bounds() is. A null node is simply no
// hit, so callers can pass a getChildByTag result straight in.
bool visibleHit(engine::Node* node, const Vec2& point) {
    return node && node->isVisible() && node->bounds().containsPoint(point);
}

}  // namespace

// ---- State ------------------------------------------------------------------------

bool HomeCareerScene::inCareer() const { return app->roleInfo && app->roleInfo->iCareerModel == 1; }

// Without a career player record the level counts as 0, so step 9 is not active until the record
// is there. Step 8 is active at any level; step 9 is inactive at level 19 and active at level 20.
bool HomeCareerScene::tutorialActive() const {
    if (!app->roleInfo) return false;
    const int step = app->roleInfo->iCareerHelpStep;
    const int level = app->careerPlayerInfo ? app->careerPlayerInfo->iLevel : 0;
    return step < kTutorialEnd || (step == kTutorialEnd && level >= kTutorialLevel);
}

engine::Node* HomeCareerScene::wheelContent() const { return m_wheel ? m_wheel->getContainer() : nullptr; }
engine::Node* HomeCareerScene::barContent() const { return m_bar ? m_bar->getContainer() : nullptr; }

// There is no separate flag: the wheel counts as open while button 2103 is visible. wheelTo shows
// that button as soon as opening starts and hides it after its 0.125 s roll when closing.
bool HomeCareerScene::wheelOpen() const {
    engine::Node* content = wheelContent();
    engine::Node* first = content ? content->getChildByTag(kOneOnOne) : nullptr;
    return first && first->isVisible();
}

// ---- Touches ----------------------------------------------------------------------

bool HomeCareerScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (blocked) return false;
    m_touchStart = touch->getLocation();
    if (m_wheel) m_wheelOffsetAtTouch = m_wheel->getContentOffset();
    return true;
}

// Takes a world point and converts it into the content's own space, which allows for how far the
// view has been scrolled. The first visible child under the point is pressed through doMenu, and
// the search stops there.
void HomeCareerScene::pressFirstHit(engine::Node* content, const Vec2& location) {
    if (!content) return;
    const Vec2 point = content->convertToNodeSpace(location);
    for (engine::Node* child : content->getChildren()) {
        if (!visibleHit(child, point)) continue;
        SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
        doMenu(child);
        return;
    }
}

void HomeCareerScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Tested again because the hub may have become blocked between finger down and finger up.
    if (blocked) return;
    // Only the horizontal distance decides between tap and drag. A finger that slid straight up
    // still taps, at the place where it was lifted.
    const Vec2 end = touch->getLocation();
    // Farther is a drag of a scroll view.
    if (std::fabs(end.x - m_touchStart.x) >= kTapDistance) return;
    // Hub space, for the bounds of the hub's own children. pressFirstHit gets the world point
    // instead, since it converts for itself.
    const Vec2 local = convertToNodeSpace(end);
    // The wheel takes taps while it is open and the bar while it is closed. A tap inside the live
    // view ends here even when it hits no button, so nothing behind the view reacts.
    if (wheelOpen() && m_wheel && m_wheel->bounds().containsPoint(local)) {
        pressFirstHit(wheelContent(), end);
        return;
    }
    if (!wheelOpen() && m_bar && m_bar->bounds().containsPoint(local)) {
        pressFirstHit(barContent(), end);
        return;
    }
    // Slots, cool-down bars and the figure are off during the tutorial. The wheel and the bar
    // above stay live because doMenu filters their buttons through guideAllows.
    if (tutorialActive()) return;
    for (int position = 1; position <= 5; ++position) {
        engine::Node* slot = getChildByTag(kTagSlotBase + position);
        if (!visibleHit(slot, local)) continue;
        const MSG_CARDINFO_LIST* list = app->allCareerCardList.get();
        // Positions count from 1 and the array from 0: a tap on the node tagged 3203 is position 3
        // and reads lineCards[2]. A slot without a card ends the tap.
        const MSG_CARDINFO_RESPONSE* card = list ? list->getCard(lineCards[size_t(position - 1)]) : nullptr;
        if (!card) return;
        // Remembered before the detail panel opens, because showChooseLine hands this position to
        // the slot picker.
        selectedSlot = position;
        if (auto* detail = PlayerCardDetailListLayerNew::createInCareer(card, true)) addChild(detail, kZOverlay);
        return;
    }
    for (int index = 0; index < 4; ++index) {
        if (!visibleHit(getChildByTag(kTagCooldownBase + index), local)) continue;
        // Set before the jump, since the foster screen reads its tab from here. Bars 0 to 2 open
        // the skills tab and bar 3 the training tab.
        app->scriptParam = index < 3 ? kFosterSkills : kFosterTraining;
        jump(kFoster);
        return;
    }
    if (!visibleHit(getChildByTag(kTagFigure), local)) return;
    const MSG_CARDINFO_RESPONSE* card = app->allCardList ? app->allCardList->getCareerCard() : nullptr;
    if (!card) return;
    if (auto* detail = PlayerCardDetailListLayerNew::createCareerDetail(card, app->careerPlayerInfo.get(), true)) {
        addChild(detail, kZOverlay);
    }
}

// ---- The dispatcher ---------------------------------------------------------------

bool HomeCareerScene::guideAllows(int tag) const {
    // Step 3 lets only the foster button act. Step 8 has no row and is not the end, so every
    // button acts. At step 9 from level 20, sub-step 0 allows only the match button and sub-step 1
    // only the 1-on-1; any other sub-step allows all.
    const int step = app->roleInfo ? app->roleInfo->iCareerHelpStep : 0;
    for (const GuideGate& gate : kGuideGates) {
        if (gate.step == step) return tag == gate.only;
    }
    if (step != kTutorialEnd) return true;
    const int level = app->careerPlayerInfo ? app->careerPlayerInfo->iLevel : 0;
    if (level < kTutorialLevel) return true;
    if (helpSubStep == 0) return tag == kMatch;
    if (helpSubStep == 1) return tag == kOneOnOne;
    return true;
}

void HomeCareerScene::toast(const char* text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZOverlay);
}

void HomeCareerScene::jump(int code) {
    engine::Scene* next = JumpLayer::scene(code);
    if (!next) return;
    // Set only once there is a scene to go to. When the router gives none, the hub stays on screen
    // and keeps working as before.
    routedAway = true;
    engine::Director::getInstance()->replaceScene(next);
}

// The one place where button presses are judged, from the scroll views as well. The order matters:
// first the busy test, then missing records, then the tutorial gate, and last the button's own
// action. A sender that is null or not a node is ignored.
void HomeCareerScene::doMenu(engine::RefCounted* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // One request at a time: nothing, not even a missing record's request,
    // goes out while one is out or the slot picker is open.
    if (blocked || SocketClient::sockClient()) return;
    // A press that has to fetch a record is used up by the request; the player presses again once
    // it has loaded. Past this line the role, career player, card lists and buffs all exist, which
    // is why the cases below can use roleInfo without a test.
    if (requestMissing()) return;
    const int tag = node->getTag();
    if (!guideAllows(tag)) return;

    switch (tag) {
    case kCareerMatch:
        if (!inCareer()) return toast("球员已归队，不能进行生涯赛!");
        return jump(kCareerMatch);
    case kMatch:
        if (!inCareer()) return toast("球员已归队，不能进行比赛!");
        return showGame();
    case kOneOnOne: case kTrainingMatch: case kNational: case kNormalMode: case kPlayerInfo: case kMore:
    case kStore: case kCardLibrary: case kBag: case kWizard:
        // These tags are also router codes, so the tag goes straight to jump.
        return jump(tag);
    case kMail:
        // Cleared locally because a hub built again within the mail check's interval keeps this
        // record and does not fetch a new one.
        if (app->unreadInfo) app->unreadInfo->arrUnread[0] = 0;
        return jump(kMail);
    case kSignIn: {
        const uint32_t role = app->roleInfo->iRoleValue12;
        // The role's value is part of the key, so each role on the device has its own sign-in
        // time. A value of 12 gives the key bCareerSign12.
        engine::SettingsStore::getInstance()->setIntegerForKey(kSignInKey + std::to_string(role),
                                                               GameUtil::getNowServerTime());
        return jump(kSignIn);
    }
    case kRecharge: {
        // The factory is the one registered with HomePageScene, so both hubs share it. This hub
        // passes itself as the opener and stays on screen under the panel.
        const HomePageScene::RechargeFactory& factory = HomePageScene::rechargePanel();
        if (!factory) {
            engine::log("HomeCareerScene: no recharge panel registered");
            return;
        }
        if (engine::Node* panel = factory(this)) addChild(panel, kZOverlay, kTagRechargePanel);
        return;
    }
    case kEvent:
        if (app->unreadInfo) app->unreadInfo->arrUnread[2] = 0;
        // The seen marks are kept in GameApp because this hub is replaced by the jump. The limited
        // mark is set only when that reason was on, so a limited event that was not yet announced
        // can still raise the badge.
        app->actNewSeen = true;
        if (actLimited) {
            actLimited = false;
            app->actLimitedSeen = true;
        }
        if (engine::Node* button = barContent() ? barContent()->getChildByTag(kEvent) : nullptr) {
            button->removeChildByTag(kTagBadgeDot, true);
        }
        return jump(kEvent);
    case kFoster:
        // Tested before the career check, so the tutorial's foster step opens its own tab without
        // that check.
        if (tutorialActive()) {
            app->scriptParam = kFosterTutorial;
            return jump(kFoster);
        }
        if (!inCareer()) return toast("球员已归队，不能进行培养!");
        return jump(kFoster);
    case kGuideButton:
        openCareerGuide();
        return;
    default: return;
    }
}

// ---- The lineup slot picker -----------------------------------------------------

void HomeCareerScene::showChooseLine() {
    // Shuts off the touch handlers and doMenu while the picker is up; changeLineBack lifts it.
    blocked = true;
    const SlotPickerFactory& factory = slotPickerRef();
    if (!factory) {
        engine::log("HomeCareerScene: no lineup slot picker registered");
        return;
    }
    if (engine::Node* picker = factory(selectedSlot, kSlotPickerMode)) addChild(picker, kZSlotPicker);
}

// A null card means nothing was chosen: the hub is unblocked and the lineup shown stays as it is.
void HomeCareerScene::changeLineBack(MSG_CARDINFO_RESPONSE* card, int) {
    blocked = false;
    if (card) showLineInfo();
}

void HomeCareerScene::hidCareerGuide() {
    if (m_menu) m_menu->removeChildByTag(kGuideButton, true);
}

// ---- Mode wheel -------------------------------------------------------------------

void HomeCareerScene::showGame() {
    engine::Node* match = m_menu ? m_menu->getChildByTag(kMatch) : nullptr;
    // A tap during the turn is dropped. The opening turn lasts 0.375 s, as long as the longest
    // roll, so a close can't begin before the mode buttons have arrived. The closing moves are
    // relative and count on that to end at wheelStart.
    if (!match || match->getActionByTag(kTagTurnAction)) return;
    wheelTo(!wheelOpen());
}

// Opens or closes the wheel in place of the bottom bar. It returns before changing anything if the
// wheel, its content or the match button is missing; the red dot and the bar may be absent.
void HomeCareerScene::wheelTo(bool open) {
    engine::Node* content = wheelContent();
    auto* match = dynamic_cast<MyMenuItem*>(m_menu ? m_menu->getChildByTag(kMatch) : nullptr);
    if (!content || !m_wheel || !match) return;
    engine::Node* dot = getChildByTag(kTagMatchDot);
    engine::Node* bar = barContent();
    const int n = kWheelButtons;
    // Each mode button rolls k button widths: 2103 one, 2104 two, 2105 three.
    const struct {
        int tag;
        int k;
    } kRolls[] = {{kOneOnOne, 1}, {kTrainingMatch, 2}, {kNational, 3}};

    if (open) {
        if (dot) dot->setVisible(false);
        m_wheel->setTouchEnabled(wheelWidth > wheelViewWidth);
        // Lines up the right end of the content with the right end of the view. With a view 270
        // wide and content 360 wide the offset is -90.
        m_wheel->setContentOffset(Vec2(wheelViewWidth - wheelWidth, 0), false);
        match->changeSprite("home_game_cancel.png");
        // The caption is a child of the button and would end up upside down after the half turn.
        // Closing makes a new one.
        match->removeChildByTag(kTagMatchCaption, true);
        engine::Action* turn = engine::RotateTo::create(n * kWheelStep, -180);
        // The tag has to be on the action for showGame to find the running turn.
        turn->setTag(kTagTurnAction);
        match->runAction(turn);
        for (const auto& roll : kRolls) {
            engine::Node* button = content->getChildByTag(roll.tag);
            if (!button) continue;
            // A roll back may still be running after a quick close and reopen. Stopping it and
            // resetting place and angle gives the relative move and spinTo a known start.
            button->stopAllActions();
            button->setPosition(wheelStart);
            button->setRotation(0);
            button->setVisible(true);
            const float seconds = roll.k * kWheelStep;
            // Each button covers one width in 0.125 s, so all roll at the same speed. A 90-wide
            // 2104 moves 180 to the left in 0.25 s while turning -720 degrees.
            engine::TimedAction* move =
                engine::Parallel::create(engine::MoveBy::create(seconds, Vec2(-roll.k * button->getContentSize().width, 0)),
                                         spinTo(button, seconds, -360.0f * roll.k));
            if (roll.tag == kTrainingMatch) {
                // Hung on one button so that it runs once per opening. It fires when 2104 arrives,
                // while 2105 still has 0.125 s to roll.
                button->runAction(engine::Sequence::create(move, engine::Call::create([this] { showGameEnd(); })));
            } else {
                button->runAction(move);
            }
        }
        if (bar) {
            for (engine::Node* button : bar->getChildren()) {
                for (engine::Node* child : button->getChildren()) {
                    // The outlines are children of a button's children. They go at once, while the
                    // buttons take 0.2 s to fade.
                    if (engine::Node* outline = child->getChildByTag(GameUtil::kTagStroke)) outline->setVisible(false);
                }
                // Hiding after the fade matters, because hit tests go by visibility and not by
                // opacity.
                button->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::Hide::create()));
            }
        }
        return;
    }

    m_wheel->setTouchEnabled(false);
    // Image, caption, red dot and bar come back in the callback, once the button is upright again.
    // The callback may use match because the action runs on that very node.
    engine::Action* turn = engine::Sequence::create(
        engine::RotateTo::create(kCloseTurnSeconds, 0), engine::Call::create([this, match, bar] {
            match->changeSprite("home_game.png");
            if (engine::TextLabel* text = engine::TextLabel::create("比赛", "Arial-BoldMT", 24)) {
                text->setPosition(match->getContentSize().width / 2 + 7, 17);
                GameUtil::createStroke(text, kOutline, false, 3);
                match->addChild(text, 1, kTagMatchCaption);
            }
            // Looked up when the turn ends and not captured, so a dot removed in the meantime does
            // no harm.
            if (engine::Node* redDot = getChildByTag(kTagMatchDot)) redDot->setVisible(true);
            if (!bar) return;
            for (engine::Node* button : bar->getChildren()) {
                // Opening left the button hidden, so it has to be visible again before the fade in
                // can show.
                button->setVisible(true);
                for (engine::Node* child : button->getChildren()) {
                    if (engine::Node* outline = child->getChildByTag(GameUtil::kTagStroke)) outline->setVisible(true);
                }
                button->runAction(engine::FadeIn::create(kFadeSeconds));
            }
        }));
    turn->setTag(kTagTurnAction);
    match->runAction(turn);
    for (const auto& roll : kRolls) {
        engine::Node* button = content->getChildByTag(roll.tag);
        if (!button) continue;
        // The same speed as on opening. 2103 is hidden after 0.125 s, before the 0.175 s turn
        // ends, so wheelOpen is already false when showGame accepts the next tap.
        const float seconds = roll.k * kWheelStep;
        button->stopAllActions();
        button->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::MoveBy::create(seconds, Vec2(roll.k * button->getContentSize().width, 0)),
                                     spinTo(button, seconds, 360.0f * roll.k)),
            engine::Hide::create()));
    }
}

// Moves the tutorial on from the match button to the 1-on-1 button. The sub-step changes before
// showHelp runs, so the help and guideAllows both go by 1. At any other sub-step, such as the
// initial -1, opening the wheel changes nothing here.
void HomeCareerScene::showGameEnd() {
    if (helpSubStep != 0) return;
    helpSubStep = 1;
    showHelp();
}
