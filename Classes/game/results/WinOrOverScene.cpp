/*
 * Builds the result layer for a match or mini game and applies the outcome to the cached role,
 * team and energy records. initWithInfo picks one build method by mode and report kind. Each adds
 * the panel first, because later steps find the panel and its parts by tag, and the match layouts
 * with rewards compute new totals in addRows before updateRole stores them. The buttons along the
 * bottom report to doMenu, which tells them apart by tag, and leave chooses the next scene from
 * the report's kind.
 */
#include "game/replay/PossessionRules.h"
#include "game/results/WinOrOverScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/results/CCLevelupLayer.h"
#include "game/replay/GameClass.h"
#include "game/results/ResultPanel.h"
#include "game/results/ResultStars.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "public/cards/ModelCard.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"

using engine::Rgb;
using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
const Rgb kCaptionColor(204, 238, 251);
const Rgb kYellow(255, 255, 0);
const Rgb kScoreColor(210, 255, 0);
const Rgb kTitleOutline(41, 66, 3);

constexpr int kTrainingScreen = 1006;  // the shooting game's entry screen
constexpr int kFragmentFrom = 20000;   // iAward4 from here on is a fragment item
constexpr int kItemPictureBase = 10000;
constexpr int kZPopup = 5;
constexpr int kZBanner = 10;
constexpr int kZArrow = 5;
constexpr float kButtonsY = 65;
constexpr float kBoxesY = 180;
constexpr float kBoxSpacing = 110;

// Selects which buttons addButtons places; only the challenge layout offers a rematch.
enum Layout { kLayoutChallenge, kLayoutDungeon, kLayoutScore, kLayoutMiniGame };

// Adds the label at z 1, above the panel picture. Returns null when the label cannot be made, so
// callers that go on to outline it must check. The tag is needed only for labels looked up later,
// such as the level.
engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                            const Rgb& color, const Vec2& at, const Vec2& anchor, int tag = engine::kInvalidTag) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

using textformat::formatted;

// Item 10012 has the picture ET12.png.
std::string itemPicture(int itemId) { return formatted("ET%d.png", itemId - kItemPictureBase); }

// A won card as the reward views show it: level 1, skills at level 1, the
// model's innate skills, no training bonus.
MSG_CARDINFO_RESPONSE rewardCard(int modelId) {
    return ModelCard::preview(modelId);
}

// The card a card button shows: its picture, or the picture under a
// transparent button.
const MSG_CARDINFO_RESPONSE* cardOf(engine::RefCounted* sender) {
    // The pointer belongs to the card item on the button; nothing is copied here.
    auto* item = dynamic_cast<engine::SpriteMenuItem*>(sender);
    if (!item) return nullptr;
    if (auto* card = dynamic_cast<PlayerCardItem*>(item->getNormalImage())) return &card->getCard();
    for (engine::Node* child : item->getChildren()) {
        if (auto* card = dynamic_cast<PlayerCardItem*>(child)) return &card->getCard();
    }
    return nullptr;
}

// A null scene leaves the current one running, so a failed jump keeps the result on screen.
void replaceWith(engine::Scene* next) {
    if (next) engine::Director::getInstance()->replaceScene(next);
}

}  // namespace

WinOrOverScene::WinOrOverScene() : ui(*this) {}
WinOrOverScene::~WinOrOverScene() = default;

WinOrOverScene* WinOrOverScene::createWinOrOver(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report) {
    return engine::createInitialised<WinOrOverScene>(
        [&](WinOrOverScene* layer) { return layer->initWithInfo(score, mode, report); });
}

WinOrOverScene* WinOrOverScene::create() { return engine::createAutoreleased<WinOrOverScene>(); }

engine::Scene* WinOrOverScene::scene() {
    engine::Scene* root = engine::Scene::create();
    WinOrOverScene* layer = create();
    if (!root || !layer) return nullptr;
    root->addChild(layer);
    return root;
}

bool WinOrOverScene::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 122))) return false;
    pApp = GameApp::getInstance();
    claimTouches();
    return true;
}

// A draw counts as no win. A margin of 1 to 9 gives one star, 10 to 14 two, 15 or more three: 78
// to 66 is 12 points, so two stars.
int WinOrOverScene::starsForMargin(int margin) {
    if (margin < 1) return 0;
    if (margin < 10) return 1;
    if (margin < 15) return 2;
    return 3;
}

// Integer division gives one star below 1000 coins, two from 1000 and three from 2000: 1500 / 1000
// + 1 = 2. Even 0 coins earn one.
int WinOrOverScene::starsForCoins(int coins) { return std::min(coins / 1000 + 1, 3); }

// The meaning of `score` depends on the mode: the coins won in a mini game, both teams' points
// packed together in a match. Any other mode, or a match without a report, still succeeds but
// leaves just the dimmed layer that claims touches.
bool WinOrOverScene::initWithInfo(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    claimTouches();
    iMode = mode;
    iScore = score;
    pApp = GameApp::getInstance();
    iHelpStep = 0;
    iChipItemId = 0;
    if (mode == kModeMiniGame) {
        buildMiniGame(score);
        return true;
    }
    if (mode != kModeMatch) return true;
    pReport = report;
    // Must be read before the layouts are built, since updateTeamProgress may replace a -1 here
    // with the real team number.
    iTeamNo = pApp->lastChallengeTeam;
    const PackedScore packed = PackedScore::unpack(score);
    const int first = packed.first;
    const int second = packed.second;
    if (!pReport) return true;
    // The margin is seen from the first team, so a positive value is a win. Kinds without a layout
    // of their own get the plain score panel.
    switch (pReport->bPvp) {
    case kKindChallenge:
        buildChallenge(first - second);
        break;
    case kKindDungeon:
        buildDungeon(first - second);
        break;
    default:
        buildScore(first, second);
        break;
    }
    return true;
}

void WinOrOverScene::claimTouches() {
    ResultPanel::claimTouches(*this);
}

bool WinOrOverScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Null until addPanel has run; the methods that use it give up quietly then.
engine::Sprite* WinOrOverScene::panel() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kTagPanel)); }

// Gives each node one menu, made on first use, so the buttons and the dungeon cards share the
// board's menu while a reward box gets its own. At position 0, 0 its items use the coordinates of
// the node it sits on.
engine::Node* WinOrOverScene::menuOf(engine::Node* on) {
    if (engine::Node* menu = on->getChildByTag(kTagMenu)) return menu;
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    menu->setPosition(0, 0);
    on->addChild(menu, 2, kTagMenu);
    return menu;
}

// ---- Layouts ----

engine::Sprite* WinOrOverScene::addPanel(const char* picture) {
    return ResultPanel::add(*this, picture, kTagPanel);
}

void WinOrOverScene::addResult(engine::Sprite* board, bool won) {
    ResultPanel::addPicture(board, won ? "win.png" : "lose.png", Vec2(117, 485));
    SoundUtil::shareSoundUtil()->playEffectMusic(won ? "sound_win.mp3" : "sound_lose.mp3");
}

void WinOrOverScene::addStarRow(engine::Sprite* board, int stars, float particleDelay) {
    // The stars call back into showShake, which looks the panel up again by its tag instead of
    // holding a pointer to it.
    ResultStars::add(board, stars, particleDelay, [this] { showShake(); });
}

void WinOrOverScene::showStar(engine::Node* node) { ResultStars::show(node); }

void WinOrOverScene::showShake() {
    if (engine::Sprite* board = panel()) ResultStars::shake(board);
}

void WinOrOverScene::starSound() { ResultStars::ring(); }

void WinOrOverScene::showStarAnim(engine::Node* node) { ResultStars::sparkle(node); }

// Shows only the coins and their stars; no cached record is changed on this path.
void WinOrOverScene::buildMiniGame(int coins) {
    engine::Sprite* board = addPanel("train_rsbg.png");
    if (!board) return;
    const float w = board->getContentSize().width;
    const float h = board->getContentSize().height;
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_win.mp3");
    addStarRow(board, starsForCoins(coins), 0.3f);
    ResultPanel::addPicture(board, "img_coin_1.png", Vec2(150, h / 2));
    addLabel(board, "金币:", kFont, 30, kCaptionColor, Vec2(190, h / 2), Vec2(0, 0.5f));
    addLabel(board, formatted("+%d", coins), kFont, 30, kYellow, Vec2(350, h / 2), Vec2(0, 0.5f));
    (void)w;
    addButtons(board, "sort_btn.png", kLayoutMiniGame);
}

// Order matters here. addRows reads the old role record for the gains and the bar, so updateRole
// must follow it, and addBoxes must come before the rewards, which look for the boxes by tag. If
// the panel cannot be built, nothing is recorded either.
void WinOrOverScene::buildChallenge(int margin) {
    const bool won = margin >= 1;
    engine::Sprite* board = addPanel(won ? "train_rsbg.png" : "train_rsbg_1.png");
    if (!board) return;
    addResult(board, won);
    const int stars = starsForMargin(margin);
    if (won) {
        addStarRow(board, stars, 0.2f);
        // Only a win touches the team list, so after a loss to the newest team iTeamNo stays -1.
        updateTeamProgress(stars);
    }
    addRows(board, 465);
    addButtons(board, "game_win_btn.png", kLayoutChallenge);
    addBoxes(board);
    addChallengeRewards(board);
    // In guide step 2 the arrow goes straight to the leave button; in step 0 it starts at the box
    // score.
    if (pApp->guideStep == 2) iHelpStep = 1;
    if (pApp->guideStep == 0 || pApp->guideStep == 2) showHelp();
    updateRole();
    addTitles(pReport->sText);
}

void WinOrOverScene::buildDungeon(int margin) {
    const bool won = margin >= 1;
    engine::Sprite* board = addPanel(won ? "train_rsbg.png" : "train_rsbg_1.png");
    if (!board) return;
    addResult(board, won);
    if (won) {
        addStarRow(board, starsForMargin(margin), 0.2f);
        // Energy is charged for a win only, and before updateRole, whose level-up gain is limited
        // by the energy left after this charge.
        chargeDungeon();
    }
    addRows(board, 475);
    addButtons(board, "sort_btn.png", kLayoutDungeon);
    addBoxes(board);
    // Drops come only with a dungeon record; another report of this kind has none.
    const auto* dungeon = dynamic_cast<const MSG_DUNGEON_GAME_RESPONSE*>(pReport);
    if (dungeon) getDropList(*dungeon, board);
    if (pApp->guideStep == 2) iHelpStep = 1;
    if (pApp->guideStep == 0 || pApp->guideStep == 2) showHelp();
    updateRole();
    addTitles(dungeon ? dungeon->sDungeonText : std::string());
}

// The first score stands beside the away name on the left, the second beside the home name on the
// right. This layout has no rows and never calls updateRole, so experience and coins stay as they
// were.
void WinOrOverScene::buildScore(int first, int second) {
    engine::Sprite* board = addPanel("pvp_info.png");
    if (!board) return;
    const float w = board->getContentSize().width;
    if (engine::TextLabel* title =
            addLabel(board, "比赛结果", GameUtil::getTTF(), 38, Rgb::WHITE, Vec2(w / 2, 257), Vec2(0.5f, 0.5f))) {
        GameUtil::createStroke(title, kTitleOutline, false, 2);
    }
    addLabel(board, pReport->sAwayName, kFont, 20, kCaptionColor, Vec2(210, 175), Vec2(1, 0.5f));
    addLabel(board, formatted("%d", first), GameUtil::getTTF(), 30, kScoreColor, Vec2(w / 2 - 55, 175), Vec2(0.5f, 0.5f));
    addLabel(board, ":", kFont, 25, kCaptionColor, Vec2(w / 2, 175), Vec2(0.5f, 0.5f));
    addLabel(board, formatted("%d", second), GameUtil::getTTF(), 30, kScoreColor, Vec2(w / 2 + 55, 175), Vec2(0.5f, 0.5f));
    addLabel(board, pReport->sHomeName, kFont, 20, kCaptionColor, Vec2(420, 175), Vec2(0, 0.5f));
    addButtons(board, "sort_btn.png", kLayoutScore);
    addTitles(pReport->sText);
}

void WinOrOverScene::addTitles(const std::string& text) {
    // Titles stay hidden until the guide has reached step 7. The length test matches the one in
    // TitleGetLayer, so an empty list builds nothing.
    if (pApp->guideStep < 7 || text.size() < 3) return;
    if (TitleGetLayer* banner = TitleGetLayer::createWithID(text)) addChild(banner, kZBanner);
}

// ---- Rows, bar, buttons, boxes ----

void WinOrOverScene::addRows(engine::Sprite* board, float levelX) {
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    const int roleExp = role ? static_cast<int>(role->iRoleValue1) : 0;
    const int roleMoney = role ? role->iMoney : 0;
    const int level = role ? role->iLevel : 0;
    // The report carries new totals, not gains, and 0 means that it has none, which keeps the
    // current value. With 1200 experience in the record and 1350 in the report, the row shows
    // +150. Both totals are kept for updateRole.
    iExpTotal = pReport->iAward1 != 0 ? static_cast<int>(pReport->iAward1) : roleExp;
    iMoneyTotal = pReport->iAward2 != 0 ? static_cast<int>(pReport->iAward2) : roleMoney;

    const float w = board->getContentSize().width;
    const float h = board->getContentSize().height;
    const float expY = h / 2 + 70;
    const float coinY = h / 2;
    ResultPanel::addPicture(board, "icon_exp.png", Vec2(130, expY));
    ResultPanel::addPicture(board, "img_coin_1.png", Vec2(130, coinY));
    addLabel(board, "经验:", kFont, 30, kCaptionColor, Vec2(155, expY), Vec2(0, 0.5f));
    addLabel(board, "金币:", kFont, 30, kCaptionColor, Vec2(155, coinY), Vec2(0, 0.5f));

    if (engine::Sprite* back = engine::Sprite::create("player_up_probg.png")) {
        back->setAnchorPoint(Vec2(0, 0.5f));
        back->setPosition(235, expY);
        board->addChild(back, 1);
    }
    if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("player_up_protop.png"))) {
        // With the midpoint at the left edge and change only along x, the bar grows from left to
        // right at full height.
        bar->setType(engine::ProgressNode::Type::Bar);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setAnchorPoint(Vec2(0, 0.5f));
        bar->setPosition(235, expY);
        // The percentage covers the current level alone: a level that starts at 1000 and spans 400
        // shows 1100 experience as 25 percent.
        const int base = PlayerAttributeUtils::getBaseExpByLevel(level);
        const int span = PlayerAttributeUtils::getUpExpByLevel(level);
        // At the top level there is no span: the bar stays full.
        bar->setPercentage(span != 0 ? float(roleExp - base) / float(span) * 100 : 100);
        board->addChild(bar, 2, kTagExpBar);
    }
    addLabel(board, formatted("+%d", iExpTotal - roleExp), kFont, 20, Rgb::WHITE, Vec2(325, expY), Vec2(0.5f, 0.5f));
    addLabel(board, formatted("Lv.%d", level), kFont, 23, Rgb::WHITE, Vec2(levelX, expY), Vec2(0.5f, 0.5f), kTagLevel);
    addLabel(board, formatted("+%d", iMoneyTotal - roleMoney), kFont, 30, kYellow, Vec2(285, coinY), Vec2(0, 0.5f));
    if (engine::Sprite* line = ResultPanel::addPicture(board, "line.png", Vec2(w / 2, 240))) line->setScaleX(320);
    // Comes last because it looks up the bar by tag, and the level label must exist by the time a
    // level-up changes it.
    updateExpProgress(iExpTotal, level);
}

// Animates from the old experience to the new total, measured from the start of the old level. If
// the level starts at 1000 and spans 200, a total of 1250 gives d = 250, so the bar fills up and
// expProgressLvUp goes on with the remaining 50. updateRole may change the record meanwhile, as
// the animation works on its own copies.
void WinOrOverScene::updateExpProgress(int expTotal, int level) {
    engine::Sprite* board = panel();
    auto* bar = board ? dynamic_cast<engine::ProgressNode*>(board->getChildByTag(kTagExpBar)) : nullptr;
    if (!bar) return;
    const int d = expTotal - PlayerAttributeUtils::getBaseExpByLevel(level);
    const int s = PlayerAttributeUtils::getUpExpByLevel(level);
    if (d > s && s != 0) {
        bar->runAction(engine::Sequence::create(engine::ProgressTo::create(0.3f, 100),
                                                engine::Call::create([this, bar, d, s] { expProgressLvUp(bar, d - s); })));
    } else {
        bar->runAction(engine::ProgressTo::create(0.5f, s != 0 ? float(d) / float(s) * 100 : 100));
    }
}

// Steps the shown level up by one and spends `rest`, the experience left over, on the new level.
// It queues itself again while more than that level's span remains. With rest 350 and a span of
// 300 the bar fills once more and the next call gets 50.
void WinOrOverScene::expProgressLvUp(engine::ProgressNode* bar, int rest) {
    engine::Sprite* board = panel();
    auto* label = board ? dynamic_cast<engine::TextLabel*>(board->getChildByTag(kTagLevel)) : nullptr;
    if (!label) return;
    // The label itself holds the animated level: "Lv.12" is read from behind the dot as 12 and
    // becomes "Lv.13". Changing the caption's format would break this count.
    const std::string shown = label->getString();
    const size_t dot = shown.find('.');
    const int level = dot == std::string::npos ? 0 : std::atoi(shown.c_str() + dot + 1);
    label->setString(formatted("Lv.%d", level + 1));
    const int span = PlayerAttributeUtils::getUpExpByLevel(level + 1);
    // Empties the bar so that the new level fills from the left instead of continuing from 100.
    bar->setPercentage(0);
    if (span == 0) {
        // The top level has no span to fill: the bar ends full instead of
        // climbing levels that do not exist.
        bar->runAction(engine::ProgressTo::create(0.3f, 100));
    } else if (rest < span) {
        bar->runAction(engine::ProgressTo::create(0.3f, float(rest) / float(span) * 100));
    } else {
        // A rest equal to the span also takes this path, so the next level opens with 0 left over.
        bar->runAction(engine::Sequence::create(
            engine::ProgressTo::create(0.3f, 100),
            engine::Call::create([this, bar, rest, span] { expProgressLvUp(bar, rest - span); })));
    }
}

void WinOrOverScene::addButtons(engine::Sprite* board, const char* picture, int layout) {
    engine::Node* menu = menuOf(board);
    if (!menu) return;
    const float w = board->getContentSize().width;
    // The buttons differ only in place, caption and tag. A button that cannot be made is left out
    // and the others still appear.
    auto button = [&](float x, int tag, const char* caption) {
        MyMenuItem* item = MyMenuItem::createWithFileName(picture, this, MENU_HANDLER(WinOrOverScene::doMenu));
        if (!item) return;
        item->setPosition(x, kButtonsY);
        item->addString(caption, 30);
        menu->addChild(item, 0, tag);
    };
    switch (layout) {
    case kLayoutChallenge:
        button(w / 2 - 170, kTagBoxScore, "技术统计");
        button(w / 2, kTagAgain, "再来一次");
        button(w / 2 + 170, kTagLeave, "领取奖励");
        break;
    case kLayoutDungeon:
        button(w / 2 - 130, kTagBoxScore, "技术统计");
        button(w / 2 + 130, kTagLeave, "领取奖励");
        break;
    case kLayoutScore:
        button(w / 2 - 130, kTagBoxScore, "技术统计");
        button(w / 2 + 130, kTagLeave, "确定");
        break;
    default:
        // Needs no tag, since doMenu answers a mini game by its mode before it looks at tags.
        button(w / 2, engine::kInvalidTag, "领取奖励");
        break;
    }
}

void WinOrOverScene::addBoxes(engine::Sprite* board) {
    const float w = board->getContentSize().width;
    for (int k = 0; k < 3; ++k) {
        // The centres lie at w/2 - 110, w/2 and w/2 + 110, and the tags rise from left to right,
        // the order in which rewards are filled in.
        ResultPanel::addPicture(board, "toolkuang.png", Vec2(w / 2 - kBoxSpacing + kBoxSpacing * k, kBoxesY), 1, kTagFirstBox + k);
    }
}

void WinOrOverScene::addChallengeRewards(engine::Sprite* board) {
    // Index of the next empty box. It moves on only when something was really placed, so rewards
    // close up to the left: with no item but a card, the card takes the first box.
    int next = 0;
    auto freeBox = [&]() -> engine::Node* { return next < 3 ? board->getChildByTag(kTagFirstBox + next) : nullptr; };

    if (pReport->iAward3 != 0) {
        if (engine::Node* box = freeBox()) {
            if (ResultPanel::addPicture(box, itemPicture(int(pReport->iAward3)), ResultPanel::centreOf(box))) ++next;
        }
        // The cached list is cleared even if no picture could be shown, because the award was won
        // either way; the same holds for the other awards below.
        pApp->cleanPropsList();
    }
    if (pReport->iAward4 != 0) {
        const int award = static_cast<int>(pReport->iAward4);
        // From 20000 on the award is a fragment item, and the card to show comes from that item's
        // `effects`; below that the award is the model id itself.
        const bool fragment = award >= kFragmentFrom;
        const int model = fragment ? PlayerAttributeUtils::getToolInfoById(award).effects : award;
        // Kept for doMenu, which opens the fragment's detail by item id and not by card.
        if (fragment) iChipItemId = award;
        const MSG_CARDINFO_RESPONSE card = rewardCard(model);
        // Every step depends on the one before, so a missing box, face or button ends with a null
        // menu and nothing is placed.
        engine::Node* box = freeBox();
        PlayerCardItem* face = box ? PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML) : nullptr;
        engine::SpriteMenuItem* item =
            face ? engine::SpriteMenuItem::create(face, nullptr, this, MENU_HANDLER(WinOrOverScene::doMenu)) : nullptr;
        engine::Node* menu = item ? menuOf(box) : nullptr;
        if (menu) {
            item->setPosition(ResultPanel::centreOf(box));
            // The mark is a child of the button, so it moves and disappears with it.
            if (fragment) ResultPanel::addPicture(item, "player_chip.png", ResultPanel::centreOf(item), 1);
            menu->addChild(item, 0, fragment ? kTagChip : kTagCard);
            ++next;
        }
        if (fragment) {
            pApp->cleanJokerList();
        } else {
            pApp->cleanCardList();
        }
    }
    if (pReport->iAward5 != 0) {
        if (engine::Node* box = freeBox()) {
            const ToolInfo skill = PlayerAttributeUtils::getToolInfoById(int(pReport->iAward5));
            // A skill without a picture name takes up no box.
            if (!skill.sImg.empty() && ResultPanel::addPicture(box, skill.sImg, ResultPanel::centreOf(box))) ++next;
        }
        pApp->cleanSkillList();
    }
}

// ---- Dungeon drops ----

void WinOrOverScene::getDropList(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* board) {
    // Kinds 1 and 4 show item pictures with counts, 2 and 3 show cards, with counts for 3 only.
    // For another value the boxes stay empty.
    switch (report.iDungeonValue2) {
    case 1:
        getGoldBox(report, board);
        break;
    case 2:
        getPlayerCard(report, board, false);
        break;
    case 3:
        getTrainer(report, board);
        break;
    case 4:
        getJoker(report, board);
        break;
    default:
        break;
    }
}

void WinOrOverScene::getGoldBox(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* board) {
    const float w = board->getContentSize().width;
    for (size_t k = 0; k < report.arrDrop.size(); ++k) {
        const MSG_DUNGEON_DROP& drop = report.arrDrop[k];
        // Uses the same spacing as addBoxes: drop 0 lands on the left box at w/2 - 110 and drop 2
        // on the right one. The pictures go on the board at z 2, above the boxes at z 1, instead
        // of into them.
        const Vec2 at(w / 2 - kBoxSpacing + kBoxSpacing * float(k), kBoxesY);
        if (ResultPanel::addPicture(board, itemPicture(drop.iModelId), at, 2)) {
            if (engine::TextLabel* count = addLabel(board, formatted("%d", drop.iDropValue), kFont, 25, Rgb::WHITE,
                                                    Vec2(at.x + 30, at.y - 30), Vec2(0.5f, 0.5f))) {
                GameUtil::createStroke(count, Rgb::BLACK, false, 1);
            }
        }
        // Runs once per drop, so a report without drops leaves the cached list alone.
        pApp->cleanPropsList();
    }
}

void WinOrOverScene::getJoker(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* board) {
    getGoldBox(report, board);
}

void WinOrOverScene::getTrainer(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* board) {
    getPlayerCard(report, board, true);
}

void WinOrOverScene::getPlayerCard(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* board, bool withCount) {
    const float w = board->getContentSize().width;
    // Returns the menu that addButtons already made on the board, so the cards join the ordinary
    // buttons there.
    engine::Node* menu = menuOf(board);
    for (size_t k = 0; k < report.arrDrop.size(); ++k) {
        const MSG_DUNGEON_DROP& drop = report.arrDrop[k];
        const Vec2 at(w / 2 - kBoxSpacing + kBoxSpacing * float(k), kBoxesY);
        const MSG_CARDINFO_RESPONSE card = rewardCard(drop.iModelId);
        PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML);
        engine::Sprite* cover = face ? engine::Sprite::create() : nullptr;
        if (cover && menu) {
            // The cover takes the size of the card, so the button can be touched over the whole
            // face although it is invisible itself.
            cover->setContentSize(face->getContentSize());
            cover->setOpacity(0);
            if (engine::SpriteMenuItem* button =
                    engine::SpriteMenuItem::create(cover, nullptr, this, MENU_HANDLER(WinOrOverScene::doShow))) {
                face->setPosition(ResultPanel::centreOf(button));
                // At z -1 the face lies behind the invisible cover. cardOf finds it there among
                // the button's children.
                button->addChild(face, -1);
                button->setPosition(at);
                // The tags give each drop card its own number, but taps go to doShow, which
                // identifies the card through the sender.
                menu->addChild(button, 0, kTagDropCard + int(k));
                if (withCount) {
                    if (engine::TextLabel* count =
                            addLabel(button, formatted("%d", drop.iDropValue), kFont, 25, Rgb::WHITE,
                                     Vec2(button->getContentSize().width - 20, 20), Vec2(0.5f, 0.5f))) {
                        GameUtil::createStroke(count, Rgb::BLACK, false, 1);
                    }
                }
            }
        }
        pApp->cleanCardList();
    }
}

// The detail goes on the running scene, while doMenu puts its own on this layer. Taps on drop
// cards do not pass the guide check in doMenu.
void WinOrOverScene::doShow(engine::RefCounted* sender) {
    const MSG_CARDINFO_RESPONSE* card = cardOf(sender);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!card || !running) return;
    if (auto* detail = PlayerCardDetailListLayerNew::createWithList(card, false, false)) running->addChild(detail, kZPopup);
}

// ---- Consequences ----

void WinOrOverScene::updateTeamProgress(int stars) {
    // Records the stars of a win. Team numbers start at 1 and arrStar at 0, so team n is kept at n
    // - 1. For -1 the newest team was beaten, which also unlocks the next: with 5 teams in the
    // list, slot 5 is cleared for team 6, iNum becomes 6, and the stars go to team 5.
    MSG_TEAMLIST_RESPONSE* teams = pApp->teamInfo.get();
    int n = pApp->lastChallengeTeam;
    if (n == -1) {
        const int count = teams ? teams->iNum : 0;
        // A full list gets no further slot, but the stars of the last team are still recorded
        // below.
        if (teams && count < MSG_TEAMLIST_RESPONSE::kClubSlots) {
            teams->arrStar[count] = 0;
            teams->iNum = static_cast<uint16_t>(count + 1);
            // Lets a rematch name the team just beaten, now that the length of the list points to
            // the one after it.
            iTeamNo = count;
        }
        pApp->newTeamFlag = true;
        n = count;
    }
    // Without the list (or with an empty one) there is nothing to update;
    // the challenge map fetches it when it opens.
    if (!teams || n < 1 || n > teams->iNum || n > MSG_TEAMLIST_RESPONSE::kClubSlots) return;
    uint8_t& best = teams->arrStar[n - 1];
    // Stars never go down: a one-star win over a team that already has two changes nothing. The
    // clearing below therefore happens just once per team, when it first reaches three.
    if (best < stars) {
        best = static_cast<uint8_t>(stars);
        if (stars == 3) pApp->cleanActInfo();
    }
}

void WinOrOverScene::chargeDungeon() {
    const auto* dungeon = dynamic_cast<const MSG_DUNGEON_GAME_RESPONSE*>(pReport);
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    if (!dungeon || !role) return;
    const engine::Value table = engine::PlistReader::readDictionaryFromFile("Dungeon.plist");
    // The dungeon's number, written as text, is the key of its entry in the table.
    const int cost = table.objectForKey(formatted("%d", dungeon->iDungeonValue1)).objectForKey("cost").intValue();
    // Bounded twice: a negative cost counts as 0, and energy stops at 0, so 4 energy with a cost
    // of 6 leaves 0.
    role->iEnergy = std::max(0, role->iEnergy - std::max(0, cost));
}

void WinOrOverScene::updateRole() {
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    if (!role) return;
    // Stores what addRows worked out and is valid only after it. Where the report had no total,
    // this writes back the old value.
    role->iRoleValue1 = static_cast<uint32_t>(iExpTotal);
    role->iMoney = iMoneyTotal;
    const int old = role->iLevel;
    // The level follows from total experience, so one match can raise it by several steps.
    const int level = PlayerAttributeUtils::getClubLvByExp(iExpTotal);
    role->iLevel = static_cast<uint8_t>(level);
    if (level <= old) return;
    int gain = 0;
    // Each level gained gives energy equal to its number: going from 4 to 6 gives 5 + 6 = 11.
    for (int l = old + 1; l <= level; ++l) gain += l;
    // The gain fills up to the cap; energy already above it (bought or
    // given) is the club's and stays.
    const int max = GameUtil::getMaxEnergy();
    // With a maximum of 100, a gain of 11 at 95 energy becomes 5. At 130 the room is -30, and the
    // outer bound turns that into 0 instead of taking energy away.
    gain = std::max(0, std::min(gain, max - role->iEnergy));
    role->iEnergy += gain;
    // The popup waits for the same point in the guide as the title banner, but the level and
    // energy above are stored regardless.
    if (pApp->guideStep > 6) {
        if (CCLevelupLayer* popup = CCLevelupLayer::createWithLv(old, gain)) addChild(popup, kZBanner);
    }
}

// ---- Guide and buttons ----

void WinOrOverScene::showHelp() {
    engine::Sprite* board = panel();
    if (!board) return;
    // Called again when the guide moves on, so the old arrow has to go first or two would show
    // under one tag.
    board->removeChildByTag(kTagArrow);
    const float w = board->getContentSize().width;
    // The offsets of 170 are those of the box score and leave buttons in the challenge layout.
    engine::Sprite* arrow = ResultPanel::addPicture(board, "help_dir.png", Vec2(iHelpStep == 0 ? w / 2 - 170 : w / 2 + 170, 105),
                                       kZArrow, kTagArrow);
    if (!arrow) return;
    // The moves are relative and add up to 5 - 10 + 5 = 0, so the arrow bobs without drifting
    // however long it repeats.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(0.1f, Vec2(0, 5)), engine::MoveBy::create(0.1f, Vec2(0, -10)),
        engine::MoveBy::create(0.1f, Vec2(0, 5)))));
}

// Handles the button taps in order of precedence: a mini game leaves at once whatever was tapped,
// modes other than a match do nothing, and the guide may block the tap before tags are compared.
void WinOrOverScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (iMode == kModeMiniGame) {
        replaceWith(JumpTable::createScene(kTrainingScreen, false));
        return;
    }
    if (iMode != kModeMatch) return;
    const int tag = item->getTag();
    const int step = pApp->guideStep;
    if (step == 0 || step == 2) {
        // During guide steps 0 and 2 only the button under the arrow works, so a rematch and the
        // reward cards are blocked too. iHelpStep must change together with the arrow.
        const int arrowed = iHelpStep == 0 ? kTagBoxScore : kTagLeave;
        if (tag != arrowed) return;
    }
    switch (tag) {
    case kTagBoxScore:
        // The match scene that this layer covers shows its own box score.
        for (engine::Node* up = getParent(); up; up = up->getParent()) {
            // The search climbs the parents and stops at the first match scene; without one the
            // tap opens nothing.
            if (auto* match = dynamic_cast<GameClass*>(up)) {
                match->showGameInfo();
                break;
            }
        }
        if (pApp->guideStep == 0) {
            // Moves both the arrow and the permitted button on to leaving, now that the box score
            // has been opened.
            iHelpStep = 1;
            showHelp();
        }
        break;
    case kTagLeave:
        leave();
        break;
    case kTagCard:
        if (const MSG_CARDINFO_RESPONSE* card = cardOf(sender)) {
            if (auto* detail = PlayerCardDetailListLayerNew::createWithList(card, false, false)) addChild(detail, kZPopup);
        }
        break;
    case kTagChip:
        // A fragment is looked up by the item id saved in addChallengeRewards, so the card on the
        // button is not needed.
        if (SkillDetailLayer* detail = SkillDetailLayer::createWithPlayerCard(iChipItemId)) addChild(detail, kZPopup);
        break;
    case kTagAgain:
        matchAgain();
        break;
    default:
        break;
    }
}

void WinOrOverScene::leave() {
    // Without a report the screen leaves as a club challenge does, to the challenge map.
    const int kind = pReport ? pReport->bPvp : kKindChallenge;
    engine::Director* director = engine::Director::getInstance();
    switch (kind) {
    case kKindRanked:
        replaceWith(JumpLayer::scene(JumpTable::kRankedMatches));
        break;
    case kKindLeague:
        replaceWith(JumpLayer::scene(1015));
        break;
    case kKindDungeon:
        replaceWith(JumpLayer::scene(JumpTable::kDungeon));
        break;
    case kKindScriptFlag:
        // The script kinds return to the scene below on the stack instead of replacing this one.
        // The value is stored before the pop, so it is in place when that scene resumes.
        pApp->setBoolValue(1, true);
        director->popScene();
        break;
    case kKindScriptInt:
        pApp->setIntValue(9, 1);
        director->popScene();
        break;
    case kKindScriptPop:
    case kKindScriptPop2:
        director->popScene();
        break;
    default:
        // Finishing step 0 or 2 moves the guide to 1 or 3. This comes before the map is created,
        // so the map is built with the new step in place.
        if (pApp->guideStep == 0 || pApp->guideStep == 2) ++pApp->guideStep;
        replaceWith(JumpLayer::scene(JumpTable::kChallengeMap));
        break;
    }
}
