/*
 * Shows the result of a match for two kinds of report, kKindTasks and kKindCard. initWithInfo
 * unpacks the score, builds the winning or losing panel and sets iOutcome, then adds rewards and
 * buttons; the leave button stores the outcome for the kind and pops the scene. Building the panel
 * also changes shared state: it clears the stored task ids, adds the gold to the role record and
 * cleans the props and card lists. The reward frames must exist before addRewards, which finds
 * them by tag.
 */
#include "game/replay/PossessionRules.h"
#include "game/results/ThreeWinOrOverScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/replay/GameClass.h"
#include "game/results/ResultPanel.h"
#include "game/results/ResultStars.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "public/cards/ModelCard.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

using engine::Rgb;
using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
const Rgb kGrey(106, 106, 106);
const Rgb kCountOutline(0, 37, 88);
constexpr int kItemPictureBase = 10000;
constexpr int kFrames = 3;
constexpr int kTasks = 3;

using textformat::formatted;

engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                            const Vec2& anchor, int tag = engine::kInvalidTag) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// Anchored at its lower right corner, the number keeps its distance from the frame's edge and
// grows leftwards.
void addCount(engine::Node* frame, int count) {
    engine::TextLabel* label = engine::TextLabel::create(formatted("%d", count), "Helvetica", 20);
    if (!label) return;
    label->setAnchorPoint(Vec2(1, 0));
    label->setPosition(frame->getContentSize().width - 10, 5);
    frame->addChild(label, 2);
    GameUtil::createStroke(label, kCountOutline, false, 2);
}

}  // namespace

ThreeWinOrOverScene* ThreeWinOrOverScene::createWinOrOver(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report) {
    return engine::createInitialised<ThreeWinOrOverScene>(
        [&](ThreeWinOrOverScene* layer) { return layer->initWithInfo(score, mode, report); });
}

// Another mode, a null report, another kind or a board that cannot be created still returns true;
// the layer then only dims the screen and holds the touches, without buttons.
bool ThreeWinOrOverScene::initWithInfo(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    ResultPanel::claimTouches(*this);
    iOutcome = 0;
    iKind = 0;
    iMode = mode;
    iScore = score;
    pApp = GameApp::getInstance();
    // The report is borrowed and read only while the panel is being built; the button handler
    // works from iKind and iOutcome instead.
    pReport = report;
    if (mode != kModeMatch || !pReport) return true;
    iKind = pReport->bPvp;
    const PackedScore packed = PackedScore::unpack(score);
    const int first = packed.first;
    const int second = packed.second;
    // A draw counts as lost: 21 to 21 gives a difference of 0.
    const bool won = first - second >= 1;
    engine::Sprite* board = nullptr;
    if (iKind == kKindTasks) {
        board = addPanel(won ? "train_rsbg.png" : "train_rsbg_1.png");
        if (!board) return true;
        const float w = board->getContentSize().width;
        const float h = board->getContentSize().height;
        ResultPanel::addPicture(board, won ? "win.png" : "lose.png", Vec2(117, 485));
        if (won) {
            iOutcome = 1;
            if (engine::Sprite* line = ResultPanel::addPicture(board, "line.png", Vec2(w / 2, h / 2 - 20))) line->setScaleX(295);
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_win.mp3");
            // The cap matches the three star slots; 0 or less leaves them empty.
            addStars(board, std::min<int>(pReport->iExtraFlag, 3));
            addTasks(board);
            addFrames(board, 192);
        } else {
            addLabel(board, "比赛失败不扣除比赛次数，", 26, Vec2(w / 2, h / 2 + 20), Vec2(0.5f, 0.5f));
            addLabel(board, "寻找更优秀的球员上场吧！", 26, Vec2(w / 2, h / 2 - 20), Vec2(0.5f, 0.5f));
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_lose.mp3");
        }
    } else if (iKind == kKindCard) {
        board = addPanel(won ? "train_rsbg.png" : "train_rsbg_lose.png");
        if (!board) return true;
        if (won) {
            // For this kind iOutcome is the very value doMenu stores: the report's flag after a
            // win, 100 after a loss.
            iOutcome = pReport->iExtraFlag;
            ResultPanel::addPicture(board, "win.png", Vec2(117, 485));
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_win.mp3");
            addFrames(board, board->getContentSize().height / 2);
        } else {
            iOutcome = 100;
            addLabel(board, "调整战力，重新来过！", 30, ResultPanel::centreOf(board), Vec2(0.5f, 0.5f));
            SoundUtil::shareSoundUtil()->playEffectMusic("sound_lose.mp3");
        }
    } else {
        return true;
    }
    // Only the winning branches added frames, so a lost match has no place for rewards and skips
    // them.
    if (won) addRewards(board);
    addButtons(board);
    return true;
}

bool ThreeWinOrOverScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

engine::Sprite* ThreeWinOrOverScene::panel() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kTagPanel));
}

engine::Sprite* ThreeWinOrOverScene::addPanel(const char* picture) {
    return ResultPanel::add(*this, picture, kTagPanel);
}

void ThreeWinOrOverScene::addStars(engine::Sprite* board, int stars) {
    // The callback goes through showShake, which looks the panel up by tag when the star lands
    // rather than holding a pointer to it.
    ResultStars::add(board, stars, 0.3f, [this] { showShake(); });
}

void ThreeWinOrOverScene::showStar(engine::Node* node) { ResultStars::show(node); }

void ThreeWinOrOverScene::showShake() {
    if (engine::Sprite* board = panel()) ResultStars::shake(board);
}

void ThreeWinOrOverScene::starSound() { ResultStars::ring(); }

void ThreeWinOrOverScene::showStarAnim(engine::Node* node) { ResultStars::sparkle(node); }

// The task ids are the script's, left in the stored ints (getInt answers
// other values under these ids); each is used once.
void ThreeWinOrOverScene::addTasks(engine::Sprite* board) {
    // The rows stand at y 370, 335 and 300, above the reward frames at 192.
    for (int i = 0; i < kTasks; ++i) {
        const float y = 370 - 35.0f * i;
        engine::Sprite* back = ResultPanel::addPicture(board, "team_star_bg_2.png", Vec2(147, y));
        if (back) back->setScale(0.75f);
        const int task = pApp->storedInt(kFirstTaskValue + i);
        engine::TextLabel* text =
            addLabel(board, GameUtil::getTaskDesByID(task), 26, Vec2(171, y), Vec2(0, 0.5f), kTagTaskText + i);
        // Clearing must follow the read above, or the row would lose its task id.
        pApp->setIntValue(kFirstTaskValue + i, 0);
        // arrExtra[0] is the second item's count in addRewards, so the task results start at index
        // 1 and the third task reads arrExtra[3].
        const bool done = pReport->arrExtra[1 + i] > 0;
        if (done) {
            ResultPanel::addPicture(board, "team_star_2.png", Vec2(147, y), 1);
        } else if (text) {
            text->setColor(kGrey);
        }
    }
}

// Three frames 100 points apart around the middle, with consecutive tags so that addRewards can
// fill them from left to right.
void ThreeWinOrOverScene::addFrames(engine::Sprite* board, float y) {
    const float w = board->getContentSize().width;
    for (int k = 0; k < kFrames; ++k) ResultPanel::addPicture(board, "toolkuang.png", Vec2(w / 2 - 100 + 100.0f * k, y), 1, kTagFirstFrame + k);
}

// Fills the frames in the order gold, items, card. `next` moves on only after something was really
// added, so a missing picture leaves its frame to the following reward. The role record and the
// lists are updated even when nothing could be drawn.
void ThreeWinOrOverScene::addRewards(engine::Sprite* board) {
    int next = 0;
    auto freeFrame = [&]() -> engine::Node* {
        return next < kFrames ? board->getChildByTag(kTagFirstFrame + next) : nullptr;
    };
    const MSG_GAMEINFO_RESPONSE_LIST& r = *pReport;
    const bool tasks = iKind == kKindTasks;

    if (r.iAward2 != 0) {
        if (engine::Node* frame = freeFrame()) {
            if (engine::Sprite* gold = ResultPanel::addPicture(frame, "home_gold.png", ResultPanel::centreOf(frame))) {
                gold->setScale(1.5f);
                addCount(frame, int(r.iAward2));
                ++next;
            }
        }
        // This adds to the balance instead of setting it, so it must run once per report.
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) role->iMoney += int(r.iAward2);
    }

    int firstId = int(r.iAward3);
    // The kind decides where the counts come from: the tasks kind uses iExtraKind and arrExtra[0],
    // the other the first two entries of arrAwardNum.
    int firstCount = tasks ? r.iExtraKind : int(r.arrAwardNum[0]);
    int secondId = int(r.iAward6);
    const int secondCount = tasks ? r.arrExtra[0] : int(r.arrAwardNum[1]);
    int secondShown = secondCount;
    // The same item in both places shares one frame: 2 and 3 of id 10005 show as a single picture
    // with 5. Two empty ids also meet here, and the loop skips them as 0.
    if (firstId == secondId) {
        firstCount += secondCount;
        secondId = 0;
        secondShown = 0;
    }
    const std::pair<int, int> items[2] = {{firstId, firstCount}, {secondId, secondShown}};
    for (const auto& [id, count] : items) {
        if (id <= 0) continue;
        if (engine::Node* frame = freeFrame()) {
            // The picture number is the id less the base, so id 10012 uses ET12.png.
            if (ResultPanel::addPicture(frame, formatted("ET%d.png", id - kItemPictureBase), ResultPanel::centreOf(frame))) {
                addCount(frame, count);
                ++next;
            }
        }
        pApp->cleanPropsList();
    }

    if (!tasks && r.iAward4 != 0) {
        if (engine::Node* frame = freeFrame()) {
            // Only the low eight bits of the number are passed on: 0x0103 gives 3.
            MSG_CARDINFO_RESPONSE card = ModelCard::create(static_cast<uint16_t>(r.iAward4), r.arrAwardNum[2] & 0xff);
            if (PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML)) {
                face->setPosition(ResultPanel::centreOf(frame));
                frame->addChild(face, 1);
                ++next;
            }
        }
        pApp->cleanCardList();
    }
}

// With the menu at the board's origin, the buttons are placed in board coordinates, 130 points
// either side of the middle. Their tags are what doMenu tells them apart by.
void ThreeWinOrOverScene::addButtons(engine::Sprite* board) {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    board->addChild(menu, 2, kTagMenu);
    const float w = board->getContentSize().width;
    const std::pair<int, const char*> buttons[2] = {{kTagBoxScore, "技术统计"}, {kTagLeave, "确定"}};
    for (int i = 0; i < 2; ++i) {
        MyMenuItem* item =
            MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(ThreeWinOrOverScene::doMenu));
        if (!item) continue;
        item->setPosition(i == 0 ? w / 2 - 130 : w / 2 + 130, 65);
        item->addString(buttons[i].second, 30);
        menu->addChild(item, 0, buttons[i].first);
    }
}

void ThreeWinOrOverScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagBoxScore) {
        // The match scene that this layer covers shows its own box score.
        for (engine::Node* up = getParent(); up; up = up->getParent()) {
            // Takes the nearest GameClass above this layer; if there is none, the tap does
            // nothing.
            if (auto* match = dynamic_cast<GameClass*>(up)) {
                match->showGameInfo();
                break;
            }
        }
        return;
    }
    if (item->getTag() != kTagLeave) return;
    if (iKind == kKindTasks) {
        // A loss is held as 0 in iOutcome but stored as 2, so this kind stores either 1 or 2.
        pApp->setIntValue(kResultValue, iOutcome == 1 ? 1 : 2);
    } else if (iKind == kKindCard) {
        pApp->setIntValue(kResultValue, iOutcome);
    } else {
        return;
    }
    // The result is stored before the scene goes, so it is already in place when the scene below
    // resumes.
    engine::Director::getInstance()->popScene();
}
