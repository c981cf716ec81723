// HomeCareerScene: the parts that run beside the load chain and the
// buttons: cool-downs with their report, the mail and event badges, the
// daily sign-in, the career tutorial, the red dots and the return-to-team
// guide.

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "career/CareerGuideLayer.h"
#include "career/HomeCareerScene.h"
#include "director/Director.h"
#include "game/results/CCLevelupLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/FrameReader.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/BadgeCycle.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/HubRequests.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;

constexpr int kSkillQueues = 3;
// The training cool-down follows the three skill queues, so this must stay the place of
// iStrengthTime in showCD's list of end times.
constexpr int kTrainingIndex = 3;
constexpr float kBarStep = 40;
constexpr const char* kSkillName = "技能升级";
constexpr const char* kTrainingName = "特　　训";
// The role's iRoleValue12 is appended, so one device keeps a separate sign-in time for each value.
constexpr const char* kSignInKey = "bCareerSign";
// A role that never signed in counts as signed this long ago.
constexpr int kNeverSigned = 90000;
constexpr int kMessageModel = 1;
constexpr int kZArrow = 2;
constexpr float kBadgeWordFade = 0.2f;
const engine::Rgb kYellow(255, 255, 0);

// Indexed by badgeKind, so the order must match the flag lists in startBadge and runBadge: reward,
// limited, new.
const char* const kBadgeWords[] = {"奖", "限", "新"};

// What the tutorial shows at a step: its message (null none) and where its
// arrow points (tag 0: none) from that button's position.
struct TutorialStep {
    int step;
    const char* message;
    int button;
    float dx, dy;
};
// Step 8 has no row because buildPanel turns a stored 8 into 9, and showHelp deals with
// kTutorialStep9 outside the table.
const TutorialStep kTutorial[] = {
    {0, "请进入生涯比赛，来开启一场与众不同的旅程吧。请点击屏幕右下方的生涯赛。", HomeCareerScene::kCareerMatch, 0, 50},
    {1, nullptr, HomeCareerScene::kFoster, 0, 50},
    {2, "在生涯比赛中，球员的进化需要一枚总冠军戒指，总冠军戒指需要在每30轮比赛之后的总决赛中才能获得。",
     HomeCareerScene::kCareerMatch, 0, 50},
    {3, "拿到总冠军戒指，就可以去进化球员啦！", HomeCareerScene::kFoster, 0, 50},
    {4, nullptr, HomeCareerScene::kFoster, 0, 50},
    {5, nullptr, HomeCareerScene::kFoster, 0, 50},
    {6, "每天签到会获得不少好东西，签到天数越多东西也越好，请每天登录吧！", HomeCareerScene::kSignIn, -10, -80},
    {7, nullptr, HomeCareerScene::kCareerMatch, 0, 50},
};
constexpr const char* kTutorialEndText =
    "新手引导到此结束，球员的发展方向，就完全交给全能的您喽！友情提示，完全成长的自创球员，实力可以比肩任何一个神兽！"
    "我在前方等着你！";
constexpr const char* kOneOnOneText = "恭喜您升到20级，可以跟球星进行1V1单挑，成功的话可以夺取他们身上的称号哦！";

engine::Sprite* bobbingArrow() {
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return nullptr;
    // The moves add up to zero (5 - 10 + 5), so the endless loop swings the arrow without letting
    // it drift from where placeArrow put it.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, 5)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, -10)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, 5)))));
    return arrow;
}

// The local calendar day of a time: its year and day of the year.
std::pair<int, int> localDay(int64_t seconds) {
    const std::tm day = engine::Clock::localTime(seconds);
    // Pairs compare the year first, so 31 December still sorts before 1 January, whose day of the
    // year is 0.
    return {day.tm_year, day.tm_yday};
}

}  // namespace

// ---- Cool-downs -------------------------------------------------------------------

void HomeCareerScene::showCD() {
    // Everything is rebuilt from the role record: the old bars go, the order and the counts are
    // reset and the timer stops before the role is even looked at, so without a role nothing is
    // left ticking.
    for (int i = 0; i < kCooldowns; ++i) removeChildByTag(kTagCooldownBase + i, true);
    std::iota(cdOrder.begin(), cdOrder.end(), 0);
    // -1 marks a cool-down that is not running. It must not be 0, which runningCD takes as one
    // that has just ended.
    cdRemaining.fill(-1);
    unschedule(&HomeCareerScene::runningCD);
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    const uint32_t ends[kCooldowns] = {role->iSkillUpTime1, role->iSkillUpTime2, role->iSkillUpTime3,
                                       role->iStrengthTime};
    const int64_t now = GameUtil::getNowServerTime();
    for (int i = 0; i < kCooldowns; ++i) {
        // An end time of 1000 at server time 940 leaves 60 seconds. One already past raises its
        // ended flag for reportEndedCooldowns, and an end time of 0 means no cool-down and raises
        // nothing.
        if (now < int64_t(ends[i])) {
            cdRemaining[size_t(i)] = int(int64_t(ends[i]) - now);
        } else if (ends[i] != 0) {
            (i == kTrainingIndex ? trainingEnded : skillEnded) = true;
        }
    }
    // The shortest wait comes first. The sort is stable over a freshly numbered order, so equal
    // waits keep their queue order; idle entries (-1) land in front and the loop below skips them.
    std::stable_sort(cdOrder.begin(), cdOrder.end(),
                     [this](int a, int b) { return cdRemaining[size_t(a)] < cdRemaining[size_t(b)]; });
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    int shown = 0;
    for (int index : cdOrder) {
        if (cdRemaining[size_t(index)] <= 0) continue;
        engine::Sprite* bar = engine::Sprite::create("homecareer_cdbg.png");
        if (!bar) continue;
        bar->setAnchorPoint(Vec2(0, 1));
        // Rows are counted only for bars that exist, so the stack has no gaps: the first top edge
        // is 60 below the window's top, the second 100.
        bar->setPosition(0, win.height - 60 - kBarStep * float(shown++));
        addChild(bar, 2, kTagCooldownBase + index);
        if (engine::TextLabel* text = engine::TextLabel::create("", "Arial-BoldMT", 24)) {
            text->setAnchorPoint(Vec2(0, 0.5f));
            text->setPosition(30, bar->getContentSize().height / 2);
            bar->addChild(text, 1, kTagCooldownText);
        }
        writeCooldown(index);
    }
    if (shown > 0) schedule(&HomeCareerScene::runningCD, 1.0f);
}

void HomeCareerScene::writeCooldown(int index) {
    engine::Node* bar = getChildByTag(kTagCooldownBase + index);
    auto* text = dynamic_cast<engine::TextLabel*>(bar ? bar->getChildByTag(kTagCooldownText) : nullptr);
    if (!text) return;
    const std::string name = index == kTrainingIndex ? kTrainingName : kSkillName;
    text->setString(name + "：" + GameUtil::getTimeStrBySec(cdRemaining[size_t(index)]));
}

// Counts down locally once a second without asking the server clock; showCD measures the waits
// afresh whenever one ends.
void HomeCareerScene::runningCD(float) {
    bool ended = false;
    for (int i = 0; i < kCooldowns; ++i) {
        int& remaining = cdRemaining[size_t(i)];
        if (remaining > 0) {
            --remaining;
            writeCooldown(i);
        }
        if (remaining == 0) {
            (i == kTrainingIndex ? trainingEnded : skillEnded) = true;
            ended = true;
        }
    }
    // The rebuild waits until the loop is over because it resets the very array the loop walks.
    if (ended) showCD();
}

// One hub request at a time: a due report waits for the wait layer and for
// any request out, and none goes out once the hub has routed away (its
// reply would find no hub; the next hub reports what has ended).
void HomeCareerScene::reportEndedCooldowns() {
    if (reportInFlight || routedAway || !isRunning() || getChildByTag(LoadingLayer::kTag) ||
        SocketClient::sockClient()) {
        return;
    }
    // Skills go first; a training end that is also due keeps its flag and goes out on a later
    // call, once the skill reply has cleared reportInFlight.
    if (skillEnded) {
        sendCDEnd(0);
    } else if (trainingEnded) {
        sendCDEnd(1);
    }
}

void HomeCareerScene::sendCDEnd(int kind) {
    // The ended flag is lowered before sending, so a cool-down that ends while the report is out
    // raises it again and gets a report of its own.
    reportInFlight = true;
    (kind == 0 ? skillEnded : trainingEnded) = false;
    sendKeyOnly(kind == 0 ? kSkillEndRequest : kTrainingEndRequest);
}

// The reports' replies patch the player record, the career card (when the
// card list holds one) and the role record: only what exists.
void HomeCareerScene::onCooldownReport(const MSG_HEAD& reply) {
    // Cleared before the result is read, so that a refused report does not block the later ones.
    reportInFlight = false;
    FrameReader reader = HubRequests::payloadOf(reply);
    if (reader.u8() != 0) return;
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    MSG_CAREERPLAYER_INFO* player = app->careerPlayerInfo.get();
    MSG_CARDINFO_RESPONSE* card = app->allCardList ? app->allCardList->getCareerCard() : nullptr;
    if (reply.getMsId() == kTrainingEndRequest) {
        if (role) {
            role->iStrengthTime = 0;
            role->iSpecialTraining = 0;
        }
        if (player) {
            // The count is not read from the reply: the player record goes up by one here and the
            // card copies it, so the two agree.
            ++player->iStrengthenNum;
            if (card) card->iStrengthenNum = player->iStrengthenNum;
        }
        return;
    }
    uint32_t* ends[kSkillQueues] = {};
    if (role) {
        ends[0] = &role->iSkillUpTime1;
        ends[1] = &role->iSkillUpTime2;
        ends[2] = &role->iSkillUpTime3;
    }
    // After the result byte comes one byte per queue. It is read even when no record exists, to
    // keep the reader in step. Bytes 0, 1, 0 raise sk[1] alone and clear iSkillUpTime2.
    for (int q = 0; q < kSkillQueues; ++q) {
        if (reader.u8() != 1 || reader.cut()) continue;
        if (player) {
            ++player->sk[q];
            if (card) card->sk[q] = player->sk[q];
        }
        if (ends[q]) *ends[q] = 0;
    }
}

// ---- Badges and the sign-in -------------------------------------------------------

void HomeCareerScene::showUnRead() {
    const MSG_UNREADMAIL_RESPONSE* unread = app->unreadInfo.get();
    if (unread) {
        engine::Node* mail = m_menu ? m_menu->getChildByTag(kMail) : nullptr;
        if (mail) {
            mail->removeChildByTag(kTagBadgeDot, true);
            const engine::Size size = mail->getContentSize();
            if (unread->arrUnread[0] > 0) {
                const bool reward = unread->arrUnread[1] != 0;
                if (engine::Sprite* dot = engine::Sprite::create("home_mail_2.png")) {
                    dot->setPosition(reward ? Vec2(size.width - 10, size.height - 30) : Vec2(size.width - 5, 5));
                    if (reward) dot->setScale(1.5f);
                    mail->addChild(dot, 1, kTagBadgeDot);
                    const engine::Size d = dot->getContentSize();
                    engine::TextLabel* word =
                        reward ? engine::TextLabel::create("奖", GameUtil::getTTF(), 16)
                               : engine::TextLabel::create(textformat::formatted("%d", unread->arrUnread[0]),
                                                           "Arial-BoldMT", 18);
                    if (word) {
                        if (reward) word->setColor(kYellow);
                        word->setPosition(d.width / 2, d.height / 2 + (reward ? 1 : 0));
                        dot->addChild(word);
                    }
                }
            }
        }
        actReward = unread->arrUnread[2] == 1 || unread->arrUnread[5] == 1;
        if (actReward) startBadge();
    }
    // The sign-in must not open over the tutorial, which has its own step for it.
    if (tutorialActive()) return;
    showSignLayer();
}

void HomeCareerScene::showActivityStatus() {
    if (!app->actNewSeen) actNew = app->getBool(2);
    if (!app->actLimitedSeen) actLimited = app->getBool(3);
    startBadge();
}

void HomeCareerScene::startBadge() {
    // One cycle at a time: a flag raised while it runs is picked up when runBadge chooses its next
    // word.
    if (badgeRunning) return;
    const bool set[3] = {actReward, actLimited, actNew};
    for (int kind = 0; kind < 3; ++kind) {
        if (!set[kind]) continue;
        badgeKind = kind;
        badgeRunning = true;
        runBadge();
        return;
    }
}

void HomeCareerScene::runBadge() {
    engine::Node* event = barContent() ? barContent()->getChildByTag(kEvent) : nullptr;
    if (!event) {
        badgeRunning = false;
        return;
    }
    BadgeCycle::run(event, kBadgeWords[badgeKind], kTagBadgeDot, kTagBadgeWord, kBadgeWordFade, [this] {
        // The next reason that is set, in the order after the one shown; the
        // one shown again when it is the only one.
        const bool set[3] = {actReward, actLimited, actNew};
        int next = -1;
        // With the limited word (1) showing and only reward and limited set, step 1 tries 2 and
        // fails, and step 2 wraps to 0, the reward. Step 3 comes back to the word just shown.
        for (int step = 1; step <= 3 && next < 0; ++step) {
            const int kind = (badgeKind + step) % 3;
            if (set[kind]) next = kind;
        }
        if (next < 0) {
            badgeRunning = false;
            return;
        }
        badgeKind = next;
        runBadge();
    });
}

void HomeCareerScene::showSignLayer() {
    if (!app->roleInfo || !m_menu) return;
    const std::string key = kSignInKey + std::to_string(app->roleInfo->iRoleValue12);
    const int64_t now = GameUtil::getNowServerTime();
    int64_t last = engine::SettingsStore::getInstance()->getIntegerForKey(key);
    // 25 hours back falls on an earlier day, so a role without a stored time gets the sign-in.
    if (last == 0) last = now - kNeverSigned;
    // Calendar days count, not elapsed time: 23:50 against 00:10 is a new day after 20 minutes. A
    // stored day later than today opens nothing.
    if (localDay(last) >= localDay(now)) return;
    if (engine::Node* signIn = m_menu->getChildByTag(kSignIn)) doMenu(signIn);
}

// ---- Tutorial ---------------------------------------------------------------------

engine::Vec2 HomeCareerScene::buttonPoint(int tag) const {
    // Answers in the hub's own coordinates. The bottom bar is tried first, and going through its
    // content node takes the scroll offset into account; a button found nowhere gives (0, 0).
    engine::Node* content = barContent();
    if (engine::Node* inBar = content ? content->getChildByTag(tag) : nullptr) {
        return convertToNodeSpace(content->convertToWorldSpace(inBar->getPosition()));
    }
    engine::Node* button = m_menu ? m_menu->getChildByTag(tag) : nullptr;
    return button ? convertToNodeSpace(m_menu->convertToWorldSpace(button->getPosition())) : Vec2();
}

// `at` is in the parent's coordinates: the wheel content's for the hint on the one-on-one button,
// the hub's for the others.
void HomeCareerScene::placeArrow(engine::Node* parent, const engine::Vec2& at, int z, bool upsideDown) {
    engine::Sprite* arrow = bobbingArrow();
    if (!arrow || !parent) return;
    arrow->setPosition(at);
    if (upsideDown) arrow->setRotation(180);
    parent->addChild(arrow, z, kTagArrow);
    m_arrow.reset(arrow);
}

void HomeCareerScene::showHelp() {
    const int trigger = app->careerGuideTrigger;
    if (!app->roleInfo || (!tutorialActive() && trigger == 0)) {
        // -1 matches neither of the level hints below, so both stay off while it holds.
        helpSubStep = -1;
        return;
    }
    // Tag 10000 is also the recharge panel's: only the arrow this hub placed goes.
    if (engine::Node* old = m_arrow.get()) {
        if (old->getParent()) old->removeFromParent(true);
        m_arrow.reset();
    }
    // The bar must not scroll under the arrow, which hangs on the hub at a fixed point.
    if (m_bar) m_bar->setTouchEnabled(false);
    const int step = app->roleInfo->iCareerHelpStep;
    const int level = app->careerPlayerInfo ? app->careerPlayerInfo->iLevel : 0;
    const auto message = [this](const char* text) {
        if (CCMessageDialog* dialog = CCMessageDialog::creatWithModel(text, kMessageModel)) {
            addChild(dialog, kZOverlay, kTagGuideMessage);
        }
    };
    const TutorialStep* entry = nullptr;
    for (const TutorialStep& t : kTutorial) {
        if (t.step == step) entry = &t;
    }
    if (entry) {
        if (entry->message) message(entry->message);
        // The sign-in button sits near the top edge, so its arrow stands 80 below it and is turned
        // by 180 degrees.
        placeArrow(this, buttonPoint(entry->button) + Vec2(entry->dx, entry->dy), kZArrow, entry->button == kSignIn);
        if (step == 1 && trigger != 0) {
            if (CCLevelupLayer* banner = CCLevelupLayer::createCareerGuild()) addChild(banner, kZOverlay);
        }
    } else if (step == kTutorialStep9 && trigger != 0) {
        message(kTutorialEndText);
    } else if (step == kTutorialStep9 && level >= kTutorialLevel && helpSubStep == 0) {
        message(kOneOnOneText);
        placeArrow(this, buttonPoint(kMatch) + Vec2(0, 70), kZArrow, false);
    } else if (step == kTutorialStep9 && level >= kTutorialLevel && helpSubStep == 1) {
        // The arrow becomes a child of the wheel's content, so it shares the coordinates of the
        // buttons there; scrolling the wheel is switched off while it points.
        engine::Node* content = wheelContent();
        engine::Node* first = content ? content->getChildByTag(kOneOnOne) : nullptr;
        if (first) placeArrow(content, first->getPosition() + Vec2(0, 48), 1, false);
        if (m_wheel) m_wheel->setTouchEnabled(false);
    }
    // Used up here, so a later call does not repeat the one-time parts. The early return above
    // keeps it, which lets a trigger set before the role record exists wait for it.
    app->careerGuideTrigger = 0;
}

// Only lights dots: a group with no entry equal to 1 leaves its buttons as they are.
void HomeCareerScene::showRedPoint() {
    const auto lit = [this](int from, int to) {
        for (int j = from; j <= to; ++j) {
            if (app->freeInts[size_t(j)] == 1) return true;
        }
        return false;
    };
    const auto dotOn = [](engine::Node* button) {
        if (!button) return;
        button->removeChildByTag(kTagRedPoint, true);
        if (engine::Sprite* dot = engine::Sprite::create("home_mail_2.png")) {
            dot->setPosition(button->getContentSize().width - 20, button->getContentSize().height - 20);
            button->addChild(dot, 3, kTagRedPoint);
        }
    };
    if (lit(0, 5)) dotOn(barContent() ? barContent()->getChildByTag(kFoster) : nullptr);
    if (lit(6, 9)) {
        // This dot hangs on the hub, not on the button, so rebuilding the match button does not
        // remove it and it is replaced by its own tag.
        removeChildByTag(kTagMatchDot, true);
        if (engine::Sprite* dot = engine::Sprite::create("home_mail_2.png")) {
            dot->setPosition(buttonPoint(kMatch) + Vec2(25, 30));
            addChild(dot, 1, kTagMatchDot);
        }
        dotOn(wheelContent() ? wheelContent()->getChildByTag(kOneOnOne) : nullptr);
    }
    if (lit(10, 10)) dotOn(m_menu ? m_menu->getChildByTag(kCareerMatch) : nullptr);
}

// ---- The return-to-team guide -------------------------------------------------------

void HomeCareerScene::openCareerGuide() {
    if (CareerGuideLayer* guide = CareerGuideLayer::create()) addChild(guide, kZWaitLayer);
}
