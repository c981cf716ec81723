// HomePageScene: taps, the button dispatcher with its level gates, and the
// newbie guide.

#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "input/Touch.h"
#include "menu/Menu.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "node/Scene.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

// The level each gated lesson waits for (steps 7 to 13).
constexpr int kLessonLevel[] = {20, 25, 30, 40, 50, 60, 70};

// The card hit box on the lineup pages, before the card's scale.
constexpr float kCardHitWidth = 307;
// onTouchEnded multiplies both sides by the card's scale, so a card at scale 0.5 takes taps in a
// box of 153.5 by 229.5.
constexpr float kCardHitHeight = 459;

// One row of the guide table. showHelpStep takes the first row whose step equals the stored guide
// step and whose phase fits, shows its text and puts the arrow at its button.
struct GuideText {
    int step;
    int phase;  // for steps 7-9: 0 the match button, 1 the mode inside the wheel; -1 any
    const char* text;  // null: no message
    // Looked up inside the wheel for a phase 1 row, otherwise by findButton.
    int button;
    bool namesClub;
};

// What each lesson says and where its arrow points.
const GuideText kGuideTexts[] = {
    {0, -1, "欢迎来到Dunkvale的世界,来场挑战赛检验一下您的阵容吧!", 1007, false},
    {1, -1, nullptr, 1001, false},
    {2, -1, "您的招牌球员已经提升了等级，现在去挑战下一个对手吧!", 1007, false},
    {3, -1, nullptr, 1002, false},
    {4, -1, "恭喜你获得100钻石,如何获得更多好球员呢,现在去商城试一下!", 1003, false},
    {5, -1, "恭喜您获得球星卡,现在可以进化球员了！", 1001, false},
    {6, -1, "现在踏上王朝之路吧!", 1007, false},
    {7, 0, "亲爱的%s经理，恭喜您的俱乐部等级到达20级，排位赛已经开放。", 1013, true},
    {7, 1, nullptr, 1014, false},
    {8, 0, "亲爱的%s经理，恭喜您的俱乐部等级到达25级，联赛已经开放。", 1013, true},
    {8, 1, nullptr, 1015, false},
    {9, 0,
     "亲爱的%s经理，恭喜你的俱乐部等级到达30级，抢夺赛已经开放。进行抢夺赛可以获得额外的碎片哦，快去试试看吧!",
     1013, true},
    {9, 1, nullptr, 1022, false},
    {10, -1,
     "亲爱的%s经理，恭喜您的俱乐部等级到达40级，教练系统已经开放。\n您可以在商城内购买初级教练包来获得教练。"
     "不同的教练可以为球队制定不同的战术。",
     1018, true},
    {11, -1,
     "亲爱的%s经理，恭喜您的俱乐部等级到达50级，球员合成已经开放。\n通过合成，您有机会将5个球员合成成为更加强大的球员。"
     "并且，珍贵的传奇球员也会通过每日配方合成得到。",
     1001, true},
    {12, -1, "亲爱的%s经理，恭喜你的俱乐部等级到达60级，球员强化已经开放。", 1001, true},
    {13, -1, "亲爱的%s经理，恭喜你的俱乐部等级到达70级，球会系统已经开放，选择一只您喜欢的球队加入吧。", 1019, true},
};

// The first lessons' messages are found again by this tag (the gated ones carry none).
constexpr int kLastTaggedMessageStep = 6;

// Splices the club name in place of the first %s with plain string operations, so a percent sign
// inside the name stays ordinary text. A pattern without %s comes back unchanged.
std::string withClubName(const char* text, const std::string& club) {
    const std::string pattern(text);
    const size_t at = pattern.find("%s");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + club + pattern.substr(at + 2);
}

}  // namespace

// ---- Touches ------------------------------------------------------------------

bool HomePageScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // m_touchStart serves the tap test in onTouchEnded; the inherited members keep the same start,
    // and the scroll offset, for the page scrolling.
    m_touchStart = touch->getLocation();
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

// Settles the pages first, then decides whether the touch was a tap and who gets it: the open
// wheel, the menu bar while the wheel is closed, or a card on the lineup pages. Top menu buttons
// are not looked up here; they reach doMenu through their own handlers.
void HomePageScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->getLocation();
    const int pageBefore = iCurPage;
    if (pScrollView) adjustScrollView();
    // The title and the strips depend on the page number, so they are redrawn when settling the
    // pages changed it.
    if (iCurPage != pageBefore) showPageState();
    // Horizontal travel alone decides: a finger that drifts up or down still taps, one that moved
    // kTapDistance or more sideways was scrolling.
    if (std::fabs(end.x - m_touchStart.x) >= kTapDistance) return;

    // Finds the first child under the finger. The point is converted into the content's own space,
    // so the current scroll offset is already accounted for.
    auto firstHit = [&](engine::Node* content, bool skipReminds) -> engine::Node* {
        if (!content) return nullptr;
        const engine::Vec2 point = content->convertToNodeSpace(end);
        for (engine::Node* child : content->getChildren()) {
            // The reminders are children of the wheel content too; a hit on one would hide the
            // button beneath it from the tap.
            if (skipReminds && (child->getTag() == kTagCrossRemind || child->getTag() == kTagCrossRemindOther)) {
                continue;
            }
            if (child->bounds().containsPoint(point)) return child;
        }
        return nullptr;
    };
    // The open wheel shares the bottom of the screen with the menu bar, so it is asked first. A
    // tap that misses its buttons still ends here and does not fall through to what lies behind.
    if (wheelOpen() && m_wheel->bounds().containsPoint(convertToNodeSpace(end))) {
        if (engine::Node* hit = firstHit(wheelContent(), true)) {
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
            doMenu(hit);
        }
        return;
    }
    if (!wheelOpen() && m_bar && m_bar->bounds().containsPoint(convertToNodeSpace(end))) {
        if (engine::Node* hit = firstHit(barContent(), false)) {
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
            doMenu(hit);
        }
        return;
    }
    // The lineup pages: a card's box is its picture's standard size.
    if (!pScrollView || !pScrollView->bounds().containsPoint(convertToNodeSpace(end))) return;
    engine::Node* content = pagesContent();
    const engine::Vec2 point = content->convertToNodeSpace(end);
    for (engine::Node* card : content->getChildren()) {
        const int tag = card->getTag();
        if (tag < kFirstCellTag || tag > kLastCellTag) continue;
        const float w = kCardHitWidth * card->getScaleX();
        const float h = kCardHitHeight * card->getScaleY();
        // A card's position is its centre, so the box reaches half its scaled size to each side.
        const engine::Rect box(card->getPositionX() - w / 2, card->getPositionY() - h / 2, w, h);
        if (!box.containsPoint(point)) continue;
        SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
        doTouchSprite(card);
        return;
    }
}

// Card details stay closed while a guide lesson is running, so the user can't wander off from the
// button the arrow shows.
void HomePageScene::doTouchSprite(engine::Node* cell) {
    if (showHelping(app)) return;
    auto* item = dynamic_cast<PlayerCardItem*>(cell);
    if (!item) return;
    if (auto* detail = PlayerCardDetailListLayerNew::createWithList(&item->getCard(), true, true)) addChild(detail, 5);
}

// ---- The dispatcher ----------------------------------------------------------

bool HomePageScene::showHelping(GameApp* game) {
    if (!game) return false;
    const int step = game->guideStep;
    if (step >= 0 && step <= 6) return true;
    // Steps 7 to 13 index the level table from 0: step 8 reads entry 1, so it runs from level 25
    // on.
    if (step >= 7 && step <= 13) return game->getLv() >= kLessonLevel[step - 7];
    return false;
}

// While a lesson runs, its own button is the one that answers; below the lesson's level every
// button does. The level gates repeat kLessonLevel, so the two must change together.
bool HomePageScene::guideAllows(int tag) const {
    const int step = app->guideStep;
    const int level = app->getLv();
    auto phased = [&](int gate, int phase1Tag) {
        if (level < gate) return true;
        // Steps 7 to 9 take two presses: the match button opens the wheel in phase 0, then the
        // mode itself is pressed in phase 1. Another phase, such as the -1 set by showHelp, blocks
        // nothing.
        if (helpPhase == 0) return tag == kMatch;
        if (helpPhase == 1) return tag == phase1Tag;
        return true;
    };
    switch (step) {
    case 0: return tag == kChallenge;
    case 1: return tag == kFoster;
    case 2: return tag == kChallenge;
    case 3: return tag == kLineup;
    case 4: return tag == kStore;
    case 5: return tag == kFoster;
    case 6: return tag == kChallenge;
    case 7: return phased(20, kLadder);
    case 8: return phased(25, kLeague);
    case 9: return phased(30, kRob);
    case 10: return level < 40 || tag == kCoach;
    case 11: return level < 50 || tag == kFoster;
    case 12: return level < 60 || tag == kFoster;
    case 13: return level < 70 || tag == kDivision;
    default: return true;
    }
}

void HomePageScene::toast(const char* text, int z) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, z);
}

void HomePageScene::jump(int code) {
    // A code that yields no scene leaves the user on the hub.
    if (engine::Scene* next = JumpLayer::scene(code)) engine::Director::getInstance()->replaceScene(next);
}

// Common entry for menu items and for the sprites onTouchEnded hits; the node's tag picks the
// action. A press is dropped while sockClient() returns a client, while cached records are
// missing, or when the guide wants another button.
void HomePageScene::doMenu(engine::RefCounted* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (SocketClient::sockClient()) return;
    if (recordsMissing()) return;
    const int tag = node->getTag();
    if (!guideAllows(tag)) return;
    // Has to come after guideAllows: with step 7 already set, a level 20 club in phase 0 would be
    // held to the match button and this press refused.
    if (app->guideStep == 6 && tag == kChallenge) app->guideStep = 7;

    const int level = app->getLv();
    switch (tag) {
    case kBag: case kFoster: case kLineup: case kStore: case kMore: case kTraining: case kChallenge:
    case kClubLogo: case kDungeon: case kLegendary: case kTask1: case kTask2: case kTask3:
        jump(tag);
        return;
    case kEvent: case kEvent2:
        if (app->unreadInfo) app->unreadInfo->arrUnread[2] = 0;
        app->actNewSeen = true;
        if (actLimited) {
            actLimited = false;
            app->actLimitedSeen = true;
        }
        // Either event button clears the badge, which sits on the one in the menu bar.
        if (engine::Node* button = barContent() ? barContent()->getChildByTag(kEvent) : nullptr) {
            button->removeChildByTag(kTagBadge, true);
        }
        jump(tag);
        return;
    case kMail:
        if (app->unreadInfo) app->unreadInfo->arrUnread[0] = 0;
        jump(kMail);
        return;
    case kMatch:
        // In phase 0 the arrow points at this button; showGameEnd later asks for the next one,
        // inside the wheel.
        removeChildByTag(kTagArrow, true);
        showGame();
        return;
    case kLadder:
        if (level < 20) { toast("排位赛20级开放!"); return; }
        jump(kLadder);
        return;
    case kLeague:
        if (level < 25) { toast("联赛25级开放!"); return; }
        jump(kLeague);
        return;
    case kDiamondButton: {
        const RechargeFactory& factory = rechargeFactoryRef();
        if (!factory) return;
        if (engine::Node* panel = factory(this)) addChild(panel, 5, kTagRechargePanel);
        return;
    }
    case kCoach:
        if (level < 40) { toast("教练40级开放!"); return; }
        // The arrow on the hub shows that lesson 10 is on display. The press then goes into the
        // guide advance and does not jump to the coach screen.
        if (app->guideStep == 10 && getChildByTag(kTagArrow)) {
            app->guideStep = 11;
            setHelp(this);
            return;
        }
        jump(kCoach);
        return;
    case kDivision:
        if (level < 70) { toast("球会70级开放!"); return; }
        if (app->guideStep == 13 && getChildByTag(kTagArrow)) {
            app->guideStep = 14;
            setHelp(this);
            return;
        }
        jump(kDivision);
        return;
    case kCross:
        app->crossSeen = true;
        jump(kCross);
        return;
    case kRob:
        if (level < 30) { toast("抢夺赛30级开放!"); return; }
        // In phase 1 the lesson's arrow is on this button inside the wheel, so the press advances
        // the guide first.
        if (app->guideStep == 9 && helpPhase == 1) {
            setHelp(this);  // the reply's step opens the rob screen
            return;
        }
        jump(kRob);
        return;
    case kTitleButton: {
        const ProfileFactory& factory = profileFactoryRef();
        if (!factory) return;
        if (engine::Scene* next = factory(2)) engine::Director::getInstance()->replaceScene(next);
        return;
    }
    case kCamp:
        toast("敬请期待!");
        return;
    case GameUtil::kTagEnergyDrink:
    case GameUtil::kTagEnergyTouch:
        if (AddEnergyLayer* refill = AddEnergyLayer::createLayer()) {
            // Makes the hub the receiver of the refill's dialog results, through closeDialog.
            refill->pDelegate = this;
            addChild(refill, 10);
        }
        return;
    default: return;
    }
}

// ---- The guide display ---------------------------------------------------------

void HomePageScene::showHelp() {
    if (showHelping(app)) {
        showHelpStep();
    } else {
        // Marks that no lesson is running, which also makes showGameEnd do nothing.
        helpPhase = -1;
    }
}

void HomePageScene::showGameEnd() {
    // Only phase 0 moves on, so a second call can't repeat the step. showRoleInfo sets the phase
    // back to 0.
    if (helpPhase != 0) return;
    helpPhase = 1;
    showHelp();
}

void HomePageScene::showHelpStep() {
    removeChildByTag(kTagArrow, true);
    // A lesson's arrow for a bar button hangs on the hub, not in the bar. If the bar could scroll,
    // the button would slide away from under it.
    if (m_bar) m_bar->setTouchEnabled(false);
    const int step = app->guideStep;
    const GuideText* entry = nullptr;
    for (const GuideText& g : kGuideTexts) {
        if (g.step != step) continue;
        // Any helpPhase other than 1 counts as 0 here; rows with phase -1 fit both.
        if (g.phase != -1 && g.phase != (helpPhase == 1 ? 1 : 0)) continue;
        entry = &g;
        break;
    }
    if (!entry) return;
    if (entry->text) {
        const std::string club = app->roleInfo ? app->roleInfo->sName : std::string();
        const std::string text = entry->namesClub ? withClubName(entry->text, club) : std::string(entry->text);
        if (CCMessageDialog* message = CCMessageDialog::creatWithModel(text, 0)) {
            if (step <= kLastTaggedMessageStep) {
                addChild(message, 5, kTagGuideMessage);
            } else {
                addChild(message, 5);
            }
        }
    }
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return;
    const bool inWheel = entry->phase == 1;
    engine::Node* button = inWheel ? (wheelContent() ? wheelContent()->getChildByTag(entry->button) : nullptr)
                                   : findButton(entry->button);
    if (inWheel) {
        if (m_wheel) m_wheel->setTouchEnabled(false);
        // Arrow and button share the wheel content as parent, so the button's position can be used
        // directly.
        if (button) arrow->setPosition(button->getPositionX(), button->getPositionY() + 48);
        if (wheelContent()) wheelContent()->addChild(arrow, 1, kTagArrow);
    } else {
        if (button && button->getParent()) {
            // The button may sit in a scrolled container, so its position goes through world space
            // before it is used on the hub.
            const engine::Vec2 at = convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
            arrow->setPosition(at.x, at.y + 50);
        }
        addChild(arrow, 2, kTagArrow);
    }
    // The moves add up to 5 - 10 + 5 = 0, so the arrow bobs without drifting however often the
    // cycle repeats.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)), engine::MoveBy::create(0.1f, engine::Vec2(0, -10)),
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)))));
}

// Searches the menu bar before the top menu and gives null when neither holds the tag, for example
// for the modes inside the wheel.
engine::Node* HomePageScene::findButton(int tag) const {
    if (engine::Node* content = barContent()) {
        if (engine::Node* button = content->getChildByTag(tag)) return button;
    }
    if (m_topMenu) {
        if (engine::Node* button = m_topMenu->getChildByTag(tag)) return button;
    }
    return nullptr;
}
