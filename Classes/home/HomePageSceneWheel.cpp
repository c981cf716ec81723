// HomePageScene: the mode wheel, the news ticker, the badges and the energy
// purchase with diamonds.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/Random.h"
#include "platform/Value.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/BadgeCycle.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

constexpr const char* kCaptionFont = "Arial-BoldMT";
// Also the distance of a ticker slide: a new line starts one height below the view and both lines
// move up by this much, so the new one ends where the old one stood.
constexpr float kLineHeight = 30;
constexpr float kLineSlide = 0.2f;

// Mode buttons from the left end of the open wheel; each rolls k slots from
// where the hidden buttons wait. The camp's arrival ends the opening.
struct WheelRoll {
    int tag;
    // A whole number of turns, so the button stands upright when it stops: -360 is one turn, -1800
    // five and -2160 six. The final angle does not depend on how many slots the button rolls.
    float angle;
};
const WheelRoll kRollOrder[] = {
    {HomePageScene::kCross, -1800}, {HomePageScene::kCamp, -2160},    {HomePageScene::kRob, -2160},
    {HomePageScene::kLegendary, -1800}, {HomePageScene::kDungeon, -1440}, {HomePageScene::kLadder, -1080},
    {HomePageScene::kTraining, -720},   {HomePageScene::kLeague, -360},
};

const engine::Rgb kYellow(255, 255, 0);

// A colour grade from the server picks the nearest end of the table when it
// lies outside 1-7.
const engine::Rgb& gradeColor(int grade) { return arrQualityRGB[std::clamp(grade, 1, 7) - 1]; }

// The names of the sources a player comes from, by the normalised value.
const char* const kSourceNames[] = {"活动", "商城抽卡", "碎片合成", "球员合成", "球员副本"};

using textformat::formatted;

// The texts of one list of the tips table ("notice" in element 0, "tips" in 1).
const engine::Value& tipsList(int element, const char* key) {
    // A missing table, a subtitle that is not an array or an element beyond its end gives the null
    // value. Callers test isArray() on the result, so all of these count as a list with no texts.
    const engine::Value* table = PlayerAttributeUtils::sharePlist(9);
    if (!table) return engine::Value::null();
    const engine::Value& subtitle = table->objectForKey("subtitle");
    if (!subtitle.isArray() || subtitle.count() <= static_cast<size_t>(element)) return engine::Value::null();
    return subtitle.objectAtIndex(static_cast<size_t>(element)).objectForKey(key);
}

}  // namespace

// ---- Mode wheel -------------------------------------------------------------------

bool HomePageScene::wheelOpen() const {
    // The training button stands for the whole wheel: wheelTo() shows it on opening and hides it
    // once it has rolled back. While the wheel is closing it is still visible, so this still
    // answers true.
    engine::Node* content = wheelContent();
    engine::Node* training = content ? content->getChildByTag(kTraining) : nullptr;
    return training && training->isVisible();
}

// Toggles the wheel. The tagged turn of the match button serves as a lock: wheelTo() starts one
// for either direction, and a tap during it is dropped, so a half-rolled wheel is not sent the
// other way.
void HomePageScene::showGame() {
    engine::Node* match = m_topMenu ? m_topMenu->getChildByTag(kMatch) : nullptr;
    if (match && match->getActionByTag(kTagTurnAction)) return;
    wheelTo(!wheelOpen());
}

// Opens or closes the wheel from the buttons present at the time of the call. Camp, legendary,
// dungeon, ladder and training are counted as fixed; league, rob and cross are looked up again
// each time, since addCrossButton() can add one between two calls.
void HomePageScene::wheelTo(bool open) {
    engine::Node* content = wheelContent();
    if (!content || !m_wheel) return;
    auto* match = dynamic_cast<MyMenuItem*>(m_topMenu ? m_topMenu->getChildByTag(kMatch) : nullptr);
    const bool hasLeague = content->getChildByTag(kLeague) != nullptr;
    const bool hasRob = content->getChildByTag(kRob) != nullptr;
    const bool hasCross = content->getChildByTag(kCross) != nullptr;
    const int n = 5 + (hasLeague ? 1 : 0) + (hasRob ? 1 : 0) + (hasCross ? 1 : 0);

    // Slot of each present button counted from the right end.
    const int m = hasCross ? n - 1 : n;
    // Without the rob button, legendary and the buttons after it move up one slot to close the
    // gap. With all eight present, n is 8, m is 7 and j is 5: cross 8, camp 7, rob 6, legendary 5,
    // dungeon 4, ladder 3, training 2, league 1. With only the fixed five, camp is 5 and training
    // 1.
    const int j = hasRob ? m - 2 : m - 1;
    // The slot is both the distance in button widths and the time in wheel steps. A new mode
    // button needs a case here, an entry in kRollOrder and a share in n; the default slot 0 would
    // leave it at the start position.
    auto slotOf = [&](int tag) {
        switch (tag) {
        case kCross: return n;
        case kCamp: return m;
        case kRob: return m - 1;
        case kLegendary: return j;
        case kDungeon: return j - 1;
        case kLadder: return j - 2;
        case kTraining: return j - 3;
        case kLeague: return j - 4;
        default: return 0;
        }
    };
    engine::Node* hubRemind = getChildByTag(kTagCrossRemind);
    engine::Node* barNode = barContent();

    if (open) {
        // Scrolls to the right end of the content without animation before the buttons start to
        // roll. The bar's touches go off at the same time, so that it does not scroll while its
        // buttons fade out.
        m_wheel->setContentOffset(engine::Vec2(wheelViewWidth - wheelWidth, 0), false);
        if (m_bar) m_bar->setTouchEnabled(false);
        // Scrolling needs both content wider than the view and more than six buttons, so at least
        // two of the three optional ones must be present.
        m_wheel->setTouchEnabled(wheelWidth > wheelViewWidth && n > 6);
        if (match) {
            match->changeSprite("home_game_cancel.png");
            match->removeChildByTag(kMatchCaption, true);
            engine::Action* turn = engine::RotateTo::create(n * kWheelStep, -180);
            // showGame() looks for this tag, so the lock lasts as long as the turn: n steps here,
            // the time the farthest button needs.
            turn->setTag(kTagTurnAction);
            match->runAction(turn);
        }
        for (const WheelRoll& roll : kRollOrder) {
            engine::Node* button = content->getChildByTag(roll.tag);
            if (!button) continue;
            const int k = slotOf(roll.tag);
            // Clears what is left of an earlier roll and puts the button back at the start. MoveBy
            // is relative, so any leftover offset would carry over into the final slot.
            button->stopAllActions();
            button->setPosition(wheelStart);
            button->setRotation(0);
            button->setVisible(true);
            // Distance and time both grow with k, so buttons of equal width roll at the same
            // speed. The button in slot 3 covers three widths in three steps.
            const engine::Vec2 delta(-k * button->getContentSize().width, 0);
            const float seconds = k * kWheelStep;
            engine::Action* move = engine::Parallel::create(engine::MoveBy::create(seconds, delta),
                                                            engine::RotateTo::create(seconds, roll.angle));
            // The camp is one of the fixed buttons, so showGameEnd() hangs on its roll and runs
            // after m steps. With the cross button present, that one is still rolling for one more
            // step.
            if (roll.tag == kCamp) {
                move = engine::Sequence::create(static_cast<engine::TimedAction*>(move),
                                                engine::Call::create([this] { showGameEnd(); }));
            }
            button->runAction(move);
            // The reminder on the scene cannot travel with the wheel's content, so it is hidden
            // and a copy inside the content rolls beside the cross button. Both carry the same tag
            // and are told apart by their parent.
            if (roll.tag == kCross && hubRemind && hubRemind->isVisible()) {
                hubRemind->setVisible(false);
                engine::Node* copy = content->getChildByTag(kTagCrossRemind);
                if (!copy) {
                    if ((copy = engine::Sprite::create("home_kf_remind.png"))) {
                        content->addChild(copy, 1, kTagCrossRemind);
                        // The endless bounce starts only when the copy is created. A copy that is
                        // found again already has it, and a second one would add to the movement.
                        copy->runAction(engine::Forever::create(
                            engine::Sequence::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 10)),
                                                     engine::MoveBy::create(0.3f, engine::Vec2(0, -10)))));
                    }
                }
                if (copy) {
                    copy->setVisible(true);
                    copy->setPosition(wheelStart.x - button->getContentSize().width / 2, wheelStart.y + 50);
                    copy->runAction(engine::MoveBy::create(seconds, delta));
                }
            }
        }
        if (barNode) {
            for (engine::Node* button : barNode->getChildren()) {
                // A bar button's caption has the button's own tag plus 100. The caption's outline
                // is switched off at once while the button fades; itemGameCallback() finds it by
                // the same rule and switches it on again.
                if (engine::Node* caption = button->getChildByTag(button->getTag() + 100)) {
                    if (engine::Node* outline = caption->getChildByTag(GameUtil::kTagStroke)) outline->setVisible(false);
                }
                button->runAction(engine::Sequence::create(
                    engine::FadeOut::create(0.2f), engine::Call::create([this, button] { setVisableFalse(button); })));
            }
        }
        return;
    }

    // Closing: the mirror image; every button arrives after l steps.
    if (m_bar) m_bar->setTouchEnabled(barWidth > barViewWidth);
    m_wheel->setTouchEnabled(false);
    const int l = 7 - (hasLeague ? 0 : 1) - (hasCross ? 0 : 1);
    if (match) {
        // The extra 0.05 s puts the callback just after step l, so buttons landing on that step
        // are hidden before the bar comes back. The tag keeps showGame() locked until then.
        engine::Action* turn = engine::Sequence::create(engine::RotateTo::create(l * kWheelStep + 0.05f, 0),
                                                        engine::Call::create([this] { itemGameCallback(); }));
        turn->setTag(kTagTurnAction);
        match->runAction(turn);
    }
    for (const WheelRoll& roll : kRollOrder) {
        engine::Node* button = content->getChildByTag(roll.tag);
        if (!button) continue;
        const int k = slotOf(roll.tag);
        const float seconds = k * kWheelStep;
        // Near buttons wait so that they land together with the far ones. With l at 7, the button
        // in slot 3 waits four steps and rolls for three. The lower bound keeps the delay from
        // going negative when k is greater than l.
        const float wait = std::max(0.0f, (l - k) * kWheelStep);
        button->stopAllActions();
        button->runAction(engine::Sequence::create(
            engine::Delay::create(wait),
            engine::Parallel::create(engine::MoveTo::create(seconds, wheelStart), engine::RotateTo::create(seconds, 0)),
            engine::Call::create([this, button] { setVisableFalse(button); })));
        if (roll.tag == kCross) {
            // The copy keeps the cross button's delay and duration, so the two stay side by side
            // on the way back. setVisableFalse() then swaps it for the reminder on the scene.
            if (engine::Node* copy = content->getChildByTag(kTagCrossRemind)) {
                copy->runAction(engine::Sequence::create(
                    engine::Delay::create(wait),
                    engine::MoveTo::create(seconds, engine::Vec2(wheelStart.x - button->getContentSize().width / 2,
                                                                 wheelStart.y + 50)),
                    engine::Call::create([this, copy] { setVisableFalse(copy); })));
            }
        }
    }
}

// Ends the closing: it runs from the match button's turn, puts the normal picture and caption back
// on that button and fades the bar in. The old caption is removed first, so a repeated call does
// not stack two.
void HomePageScene::itemGameCallback() {
    if (auto* match = dynamic_cast<MyMenuItem*>(m_topMenu ? m_topMenu->getChildByTag(kMatch) : nullptr)) {
        match->changeSprite("home_game.png");
        match->removeChildByTag(kMatchCaption, true);
        if (engine::TextLabel* caption = engine::TextLabel::create("比赛", kCaptionFont, 24)) {
            caption->setPosition(match->getContentSize().width / 2, 12 + caption->getContentSize().height / 2);
            GameUtil::createStroke(caption, engine::Rgb(8, 23, 44), false, 3);
            match->addChild(caption, 1, kMatchCaption);
        }
    }
    if (engine::Node* content = barContent()) {
        for (engine::Node* button : content->getChildren()) {
            button->setVisible(true);
            // Drops a fade-out that may still be running. Its last step is setVisableFalse(),
            // which would hide the button again after the fade-in.
            button->stopAllActions();
            button->runAction(engine::FadeIn::create(0.2f));
            if (engine::Node* caption = button->getChildByTag(button->getTag() + 100)) {
                if (engine::Node* outline = caption->getChildByTag(GameUtil::kTagStroke)) outline->setVisible(true);
            }
        }
    }
}

// Last step of the fade and roll sequences. For the wheel's copy of the cross reminder it does
// more: the copy is removed and the scene's own reminder returns. The parent check matters because
// both share a tag. The node is not touched after its removal.
void HomePageScene::setVisableFalse(engine::Node* node) {
    if (!node) return;
    node->setVisible(false);
    if (node->getTag() == kTagCrossRemind && node->getParent() == wheelContent()) {
        node->removeFromParent(true);
        if (engine::Node* hubRemind = getChildByTag(kTagCrossRemind)) hubRemind->setVisible(true);
    }
}

// ---- News ticker -----------------------------------------------------------------

std::vector<HomePageScene::Piece> HomePageScene::newsRow(MSG_HOMEINFO_INFO& item) {
    std::vector<Piece> row;
    row.push_back({item.sClubName, gradeColor(3)});
    const engine::Rgb white(255, 255, 255);
    const engine::Rgb& player = gradeColor(item.iColor);
    switch (item.iKind) {
    case 1: {
        // The new number is written back into the record, and the mapping must run only once per
        // record: 10 becomes 4, but a second pass would turn that 4 into 0. showNotice() moves its
        // cursor on after each call.
        switch (item.iValue2) {
        case 4: item.iValue2 = 0; break;
        case 6: item.iValue2 = 1; break;
        case 7: item.iValue2 = 2; break;
        case 8: item.iValue2 = 3; break;
        case 10: item.iValue2 = 4; break;
        default: break;
        }
        // A source the table does not know shows no name.
        const char* source = item.iValue2 < 5 ? kSourceNames[item.iValue2] : "";
        row.push_back({std::string("通过") + source + "获得了球员: ", white});
        row.push_back({item.sPlayerName, player});
        break;
    }
    case 2:
        row.push_back({"的球员", white});
        row.push_back({item.sPlayerName, player});
        row.push_back({formatted("达到%d级", item.iValue2), white});
        break;
    case 3:
        row.push_back({"进化了球员", white});
        row.push_back({item.sPlayerName, player});
        break;
    case 4:
        row.push_back({"的", white});
        row.push_back({item.sPlayerName, player});
        row.push_back({"升级", white});
        row.push_back({item.sText, white});
        row.push_back({formatted("到%d级", item.iValue2), white});
        break;
    case 5:
        row.push_back({"通关了挑战赛: ", white});
        // Stages count from 1 and the name table from 0. The colour is one grade above the stage:
        // stage 1 gets grade 2, stage 6 gets grade 7, and stages 7 to 10 stay at 7 through the
        // clamp in gradeColor(). Any other stage adds no name.
        if (item.iValue2 >= 1 && item.iValue2 <= 10) {
            row.push_back({arrMatchStageName[item.iValue2 - 1], gradeColor(item.iValue2 + 1)});
        }
        break;
    default: break;  // an unknown kind: the club name alone
    }
    return row;
}

// Puts the next line on the ticker. The source is chosen in strict order: first each notice of the
// tips table once, then the server's news from its cursor on, and after that a random tip on every
// call. Until the news list exists, nothing is shown, not even the notices.
void HomePageScene::showNotice(float) {
    MSG_HOMEINFO_LIST* news = app->homeInfoList.get();
    if (!news || !m_ticker) return;
    std::vector<Piece> row;
    const engine::Value& notices = tipsList(0, "notice");
    const int noticeCount = notices.isArray() ? static_cast<int>(notices.count()) : 0;
    if (noticeIndex < noticeCount) {
        row.push_back({notices.objectAtIndex(static_cast<size_t>(noticeIndex)).stringValue(), engine::Rgb(255, 255, 255)});
        ++noticeIndex;
    } else if (news->iCursor < news->arrInfo.size()) {
        row = newsRow(news->arrInfo[news->iCursor]);
        ++news->iCursor;
    } else {
        const engine::Value& tips = tipsList(1, "tips");
        const int tipCount = tips.isArray() ? static_cast<int>(tips.count()) : 0;
        if (tipCount == 0) return;  // nothing to say: the current line stays
        // The cast to unsigned comes before the remainder because a negative random number would
        // otherwise give a negative index. With 5 tips, -3 would stay -3, while as a 32-bit
        // unsigned value it gives 3.
        const int pick = static_cast<int>(static_cast<unsigned>(engine::Random::next()) % static_cast<unsigned>(tipCount));
        row.push_back({tips.objectAtIndex(static_cast<size_t>(pick)).stringValue(), engine::Rgb(255, 255, 255)});
    }

    engine::Node* content = m_ticker->getContainer();
    engine::Node* old = content->getChildByTag(kTagTickerLine);
    if (old) {
        // The old line gives up its tag, so the next call finds the new line under it and not the
        // one still sliding out. The old line removes itself at the end of its slide.
        old->setTag(0);
        old->runAction(engine::Sequence::create(engine::MoveBy::create(kLineSlide, engine::Vec2(0, kLineHeight)),
                                                engine::RemoveFromParent::create(true)));
    }
    engine::Node* line = engine::Node::create();
    if (!line) return;
    line->setContentSize(engine::Size(600, kLineHeight));
    line->setPosition(0, -kLineHeight);
    // The pieces are separate labels because each has its own colour. They are anchored at their
    // left edge, and x grows by each label's width, so they read as one sentence. A label that
    // cannot be created takes no space.
    float x = 0;
    for (const Piece& piece : row) {
        engine::TextLabel* label = engine::TextLabel::create(piece.text, kCaptionFont, 24);
        if (!label) continue;
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(x, 15);
        label->setColor(piece.color);
        line->addChild(label);
        x += label->getContentSize().width;
    }
    content->addChild(line, 0, kTagTickerLine);
    line->runAction(engine::MoveBy::create(kLineSlide, engine::Vec2(0, kLineHeight)));
}

// ---- Badges ----------------------------------------------------------------------

void HomePageScene::showUnRead() {
    // Spreads the server's unread flags over the home page. It can run for each new answer: the
    // mail badge is removed before it is drawn again, and the cross button is added only if it is
    // not there yet.
    MSG_UNREADMAIL_RESPONSE* unread = app->unreadInfo.get();
    if (!unread) return;
    if (engine::Node* mail = m_topMenu ? m_topMenu->getChildByTag(kMail) : nullptr) {
        mail->removeChildByTag(kTagBadge, true);
        if (unread->arrUnread[0] != 0) {
            if (engine::Sprite* badge = engine::Sprite::create("home_mail_2.png")) {
                const engine::Size size = mail->getContentSize();
                engine::TextLabel* caption = nullptr;
                // Element 0 decides whether there is a badge at all, element 1 which one: zero
                // shows the number from element 0, anything else the larger reward mark in yellow.
                if (unread->arrUnread[1] == 0) {
                    badge->setPosition(size.width - 5, 5);
                    caption = engine::TextLabel::create(formatted("%d", unread->arrUnread[0]), kCaptionFont, 18);
                } else {
                    badge->setPosition(size.width - 10, size.height - 30);
                    badge->setScale(1.5f);
                    caption = engine::TextLabel::create("奖", GameUtil::getTTF(), 16);
                    if (caption) caption->setColor(kYellow);
                }
                if (caption) {
                    caption->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
                    badge->addChild(caption);
                }
                mail->addChild(badge, 1, kTagBadge);
            }
        }
    }
    actReward = unread->arrUnread[2] == 1 || unread->arrUnread[5] == 1;
    if (actReward) showActivityStatus();
    if (unread->arrUnread[3] == 1 && wheelContent() && !wheelContent()->getChildByTag(kCross)) addCrossButton();
}

// Adds the button hidden at the start position, where the next opening of the wheel picks it up
// and gives it the outermost slot. The caller must have checked that wheelContent() exists,
// because it is used here without a test.
void HomePageScene::addCrossButton() {
    engine::Sprite* cross = engine::Sprite::create("home_kf.png");
    if (!cross) return;
    cross->setPosition(wheelStart);
    cross->setVisible(false);
    if (engine::TextLabel* caption = engine::TextLabel::create("跨服战", kCaptionFont, 21)) {
        caption->setPosition(cross->getContentSize().width / 2, 16 + caption->getContentSize().height / 2);
        GameUtil::createStroke(caption, engine::Rgb(8, 23, 44), false, 3);
        cross->addChild(caption, 1, 1120);
    }
    wheelContent()->addChild(cross, 0, kCross);
    // The reminder is left out once the cross mode has been seen, and it is not added twice. The
    // button itself is in place by then in either case.
    if (app->crossSeen || getChildByTag(kTagCrossRemind)) return;
    engine::Sprite* remind = engine::Sprite::create("home_kf_remind.png");
    if (!remind) return;
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    engine::Node* challenge = m_topMenu ? m_topMenu->getChildByTag(kChallenge) : nullptr;
    const float challengeWidth = challenge ? challenge->getContentSize().width : 0;
    remind->setPosition(winWidth - challengeWidth - cross->getContentSize().width / 2 - 50,
                        cross->getContentSize().height / 2 + 62);
    addChild(remind, 1, kTagCrossRemind);
    remind->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, engine::Vec2(0, 10)), engine::MoveBy::create(0.3f, engine::Vec2(0, -10)))));
}

// Refreshes the two flags kept by the app, unless their kind has been seen already, and starts the
// badge cycle with the first kind that is on: reward, then limited, then new. With none on, no
// cycle is started.
void HomePageScene::showActivityStatus() {
    if (!app->actNewSeen) actNew = app->getBool(2);
    if (!app->actLimitedSeen) actLimited = app->getBool(3);
    if (!actReward && !actLimited && !actNew) return;
    actKind = actReward ? 0 : (actLimited ? 1 : 2);
    actTagActionCallback();
}

// Steps through the kinds 0, 1, 2 and round again, skipping those that are off. With reward and
// new on but limited off, it goes 0, 2, 0. If no other kind is on, the current one stays.
void HomePageScene::nextActKind() {
    switch (actKind) {
    case 0: actKind = actLimited ? 1 : (actNew ? 2 : 0); break;
    case 1: actKind = actNew ? 2 : (actReward ? 0 : 1); break;
    default: actKind = actReward ? 0 : (actLimited ? 1 : 2); break;
    }
}

void HomePageScene::runBadgeCycle(engine::Node* button) {
    static const char* const kKindCaption[] = {"奖", "限", "新"};
    // Only the event button's own badge drives the cycle on.
    std::function<void()> next;
    // The event button and its twin in the top menu show the same kind. If both called back, the
    // kind would move on twice per round. The other button passes an empty function.
    if (button->getTag() == kEvent) next = [this] { actTagActionCallback(); };
    BadgeCycle::run(button, kKindCaption[std::clamp(actKind, 0, 2)], kTagBadge, kTagBadgeCaption, 0.1f,
                    std::move(next));
}

// One round of the badge cycle: draws the current kind on both buttons and only then picks the
// next, so the two agree. The event button's badge calls this again, which keeps the cycle going.
// Without the event button the round ends before the second button gets a badge.
void HomePageScene::actTagActionCallback() {
    engine::Node* event = barContent() ? barContent()->getChildByTag(kEvent) : nullptr;
    if (!event) return;
    runBadgeCycle(event);
    if (engine::Node* second = m_topMenu ? m_topMenu->getChildByTag(kEvent2) : nullptr) runBadgeCycle(second);
    nextActKind();
}

// ---- Energy purchase -------------------------------------------------------------

void HomePageScene::closeDialog(int button, int source) {
    // Any close of a warning dialog, and any button but 0 of another dialog, ends here without
    // buying. The error number is set by onEnergyBought(), so only a refused purchase leads to the
    // reload of the page.
    if (source == CCDialog::kSourceWarn || button != 0) {
        if (buyEnergyError == 0) return;
        // The server refused: fetch the role record again so both balances agree.
        app->cleanRoleInfo();
        engine::Director::getInstance()->replaceScene(HomePageScene::scene());
        return;
    }
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    // The price grows with the purchase counter: at a count of 3 a refill costs three times the
    // base price, and the next one four times. onEnergyBought() takes off the same product, so the
    // two formulas must change together.
    const int cost = AddEnergyLayer::kRefillPricePerBuy * role->iEnergyBuyCount;
    // These checks use the local role record and only save a pointless request. The balance
    // changes when the server's answer arrives, not here.
    if (role->iDiamond < cost) {
        toast("钻石不足!");
        return;
    }
    if (role->iEnergy >= GameUtil::getMaxEnergy()) {
        toast("您的体力已满!");
        return;
    }
    showWaitLayer(10);
    SocketClient::sendInfoById(kEnergyBuyRequest);
}

// Handles the server's answer to the energy request. The method owns the reply, and result points
// into it, so nothing may keep that pointer after the return. An empty reply or one of another
// type is ignored.
void HomePageScene::onEnergyBought(std::unique_ptr<MSG_HEAD> reply) {
    auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    if (!result) return;
    if (result->ival == 0) {
        toast("购买成功！", 10);
        if (MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get()) {
            // The diamonds must be taken off before the counter goes up, since the price is based
            // on the count at the time of the request. With a count of 2, two base prices go and
            // the counter becomes 3.
            role->iDiamond -= AddEnergyLayer::kRefillPricePerBuy * role->iEnergyBuyCount;
            role->iEnergy = GameUtil::getMaxEnergy();
            role->iEnergyBuyCount = static_cast<uint16_t>(role->iEnergyBuyCount + 1);
        }
        updateMoney();
        updateEnergy();
    } else {
        // Kept for closeDialog(): the dialog below has this scene as its delegate, and when it is
        // closed a number other than 0 makes the scene fetch the role record again.
        buyEnergyError = result->ival;
        std::string text;
        switch (result->ival) {
        case 1: text = "验证失败:钻石不足"; break;
        case 2: text = "行动力已满"; break;
        default: text = formatted("数据验证错误%d", result->ival); break;
        }
        if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = this;
            addChild(dialog, 10);
        }
    }
    if (result->sText.size() > 2) {
        // Copied first, because the next line empties the text in the reply. This part runs after
        // a refusal as well as after a success.
        const std::string titles = result->sText;
        result->sText.clear();
        result->iTextLen = 0;
        if (TitleGetLayer* banner = TitleGetLayer::createWithID(titles)) addChild(banner, 10);
    }
}
