// The card backs and the three trainer faces of PlayerCardItem.
#include <algorithm>
#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "platform/PlatformInfo.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/TacticBars.h"
#include "sprite/FrameCache.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

// The mode passed to the attribute lookup for types 2006 to 2008. createPlayerBack also compares
// against it to keep title, trainer and buff percentages out of the bonus.
constexpr int kBareMode = 255;
const Rgb kBonusColour(240, 240, 0);

// The two moves cancel out, 5 up and 5 down, so the arrow never drifts from its place however long
// it repeats.
void bobArrow(engine::Node* node) {
    node->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.2f, Vec2(0, 5)),
                                                                     engine::MoveBy::create(0.2f, Vec2(0, -5)))));
}

// The picture is looked up by frame name, so the sheet holding it has to be loaded first; both
// trainer callers load trainer_tactics.plist before they come here. Null means nothing was added,
// and callers test for it before scaling.
engine::Sprite* frameSprite(engine::Node* parent, const std::string& name, const Vec2& at) {
    engine::Sprite* s = engine::Sprite::createWithFrameName(name);
    if (s) {
        s->setPosition(at);
        parent->addChild(s);
    }
    return s;
}

}  // namespace

// Builds the back from the item's own card copy: background, three attribute rows with their
// bonus, wage, skills, and for type 1001 arrows against compareCard. The result has no parent yet.
// Percentages from tags, title, trainer and buff are all gathered before the rows are drawn,
// because each row prints one combined bonus.
engine::Sprite* PlayerCardItem::createPlayerBack() {
    const int c = card.color;
    const bool careerCard = isCareerCard();
    engine::Sprite* back = nullptr;
    // The career picture is used from colour 4 up. A career card of colour 1 to 3 falls through to
    // the limited or plain background.
    if (careerCard && c > 3) {
        back = engine::Sprite::create(fmt("card_career_bg_%d.png", c));
        if (back) back->setFlipX(true);
    } else if (bLimited) {
        back = engine::Sprite::create(fmt("card_limit_bg_%d.png", c));
    } else {
        back = engine::Sprite::create(fmt("cardbg_bg_%d.png", c));
    }
    // Without a background there is no size to lay out by, so the caller gets an empty sprite with
    // no rows instead of a null.
    if (!back) return engine::Sprite::create();
    const engine::Size size = back->getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;
    if ((careerCard && c > 3) || bLimited) addSprite(back, "card_limit_back_top.png", Vec2(cx, cy));

    const int mode = (iType == 2006 || iType == 2007 || iType == 2008) ? kBareMode : 1;
    const PlayerAttribute at = PlayerAttributeUtils::getAttributeUtilsByModel(
        modelEntry(card.modelId), c, card.iLevel, card.iStrengthenNum, card.modelId, mode, card.iBuffAdd);
    const int values[3] = {at.iAttack, at.iDefence, at.iAssist};

    int percent[3] = {0, 0, 0};
    // The tag count is held to the slots of tagId so the loop can't read past the array; a slot
    // holding 0 is empty and adds nothing.
    const int tagSlots = std::min<int>(card.tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < tagSlots; ++i) {
        if (card.tagId[i] == 0) continue;
        const TagInfo t = PlayerAttributeUtils::getPlayerTagById(card.tagId[i]);
        // Percentages are summed, not compounded: tags of 5 and 10 give 15 percent of the base
        // value.
        percent[0] += t.att_add;
        percent[1] += t.def_add;
        percent[2] += t.ass_add;
    }
    const int tagPercent[3] = {percent[0], percent[1], percent[2]};
    // The title share is kept apart as well as being added to the total, because the comparison
    // arrows further down take it out again while the printed bonus includes it.
    int titlePercent[3] = {0, 0, 0};
    if (mode != kBareMode) {
        const PlayerAttribute title = GameUtil::getPlayerTitleAddByPos(card.bUsed, -1);
        const PlayerAttribute trainer = GameUtil::getPlayerTrainerAddByPos(card.bUsed, -1, 0);
        // The buff is a single percentage that counts equally for all three attributes.
        const int buff = at.iBuffAdd;
        titlePercent[0] = title.iAttack;
        titlePercent[1] = title.iDefence;
        titlePercent[2] = title.iAssist;
        percent[0] += title.iAttack + trainer.iAttack + buff;
        percent[1] += title.iDefence + trainer.iDefence + buff;
        percent[2] += title.iAssist + trainer.iAssist + buff;
    }
    // Free points enlarge the base of the bonus but not the printed value. With a value of 200, 50
    // free points and 10 percent, the row reads 200 and +25. Models outside 3001 to 3005, or an
    // app without a career record, keep zeros.
    int freePoints[3] = {0, 0, 0};
    if (card.modelId >= 3001 && card.modelId <= 3005 && GameApp::getInstance()->careerPlayerInfo) {
        const MSG_CAREERPLAYER_INFO& cp = *GameApp::getInstance()->careerPlayerInfo;
        freePoints[0] = cp.iFreeatt;
        freePoints[1] = cp.iFreedef;
        freePoints[2] = cp.iFreeass;
    }

    const char* captions[3] = {"进攻", "防守", "组织"};
    // Everything in the left column hangs from this point: the attribute rows 48 apart, the wage
    // row 153 below, and the skill plates by its x.
    const Vec2 first(cx - 115, cy + 175);
    const Rgb valueColour = qualityColor(c);
    // Right edge of the longest row so far, bonus included. The arrows are placed by it so that
    // they stand in one column and never cover a number.
    float widest = 0;
    float rowY[3];
    for (int k = 0; k < 3; ++k) {
        rowY[k] = first.y - 48.0f * k;
        if (engine::TextLabel* cap = addLabel(back, captions[k], "Helvetica", 22, Vec2(first.x, rowY[k])))
            cap->setAnchorPoint(Vec2(0, 0.5f));
        engine::TextLabel* value = addLabel(back, fmt("%d", values[k]), "Helvetica", 26, Vec2(first.x + 55, rowY[k]), valueColour);
        if (!value) continue;
        value->setAnchorPoint(Vec2(0, 0.5f));
        float right = value->getPositionX() + value->getContentSize().width;
        if (percent[k] > 0) {
            // The fraction is cut off, not rounded: a value of 187 at 15 percent is 28.05 and
            // shows as +28.
            const int bonus = int(float(values[k] + freePoints[k]) * (float(percent[k]) / 100));
            if (engine::TextLabel* plus = addLabel(back, fmt("+%d", bonus), "Helvetica", 26, Vec2(right, rowY[k]), kBonusColour)) {
                plus->setAnchorPoint(Vec2(0, 0.5f));
                right += plus->getContentSize().width;
            }
        }
        widest = std::max(widest, right);
    }
    if (engine::TextLabel* cap = addLabel(back, "工资", "Helvetica", 22, Vec2(first.x, first.y - 153)))
        cap->setAnchorPoint(Vec2(0, 0.5f));
    if (engine::TextLabel* v = addLabel(back, fmt("%dw", PlayerAttributeUtils::getSalaryByColor(c)), "Helvetica", 26,
                                        Vec2(first.x + 55, first.y - 153), kBonusColour))
        v->setAnchorPoint(Vec2(0, 0.5f));

    // The skill count is held to the record's slots, since it indexes both skId and sk.
    const int skills = std::clamp<int>(card.iSkNum, 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
    for (int i = 0; i < skills; ++i) {
        // Plates run down from just below the centre: cy - 50, cy - 110, cy - 170.
        const Vec2 plateAt(first.x + 15, cy - 50 - 60.0f * i);
        engine::Sprite* plate = addSprite(back, "cardbg_skill_bg.png", plateAt);
        const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(card.skId[i], card.sk[i]);
        if (plate) {
            const engine::Size p = plate->getContentSize();
            if (engine::Sprite* icon = addSprite(plate, des.sImg, Vec2(p.width / 2, p.height / 2))) icon->setScale(0.5f);
        }
        const Vec2 nameAt(plateAt.x + 32, plateAt.y + 10);
        if (engine::TextLabel* n = addLabel(back, des.sName + ":", "Helvetica", 18, nameAt, qualityColor(des.iQuailty)))
            n->setAnchorPoint(Vec2(0, 0.5f));
        if (engine::TextLabel* lv = addLabel(back, fmt("%d", card.sk[i]), "Arial-BoldMT", 24,
                                             Vec2(plateAt.x + 15, plateAt.y - 15)))
            GameUtil::createStroke(lv, Rgb(51, 51, 51), false, 2);
        // Android gets one unwrapped line in a smaller font under the name. Elsewhere the text
        // wraps in a 185 by 45 box whose left edge is the name's own x, so sixteen leading spaces
        // push its first line to the right of the name.
        if (engine::PlatformInfo::isAndroid()) {
            if (engine::TextLabel* d = addLabel(back, des.sDes, "Helvetica", 12, Vec2(nameAt.x, nameAt.y - 22)))
                d->setAnchorPoint(Vec2(0, 0.5f));
        } else if (engine::TextLabel* d = engine::TextLabel::create(std::string(16, ' ') + des.sDes, "Helvetica", 18,
                                                                    engine::Size(185, 45), engine::TextHAlignment::Left)) {
            d->setAnchorPoint(Vec2(0, 1));
            d->setPosition(nameAt.x, nameAt.y + 11);
            back->addChild(d);
        }
    }

    if (iType == PLAYERITEM_MODEL_SELECTMAIN) {
        // With no card to compare, these stay 0 and any positive attribute earns an up arrow.
        int other[3] = {0, 0, 0};
        if (compareCard) {
            const PlayerAttribute base = PlayerAttributeUtils::getAttributeUtils(
                compareCard->modelId, compareCard->color, compareCard->iLevel, compareCard->iStrengthenNum);
            int sum[3] = {0, 0, 0};
            const int slots = std::min<int>(compareCard->tag, MSG_CARDINFO_RESPONSE::kTagSlots);
            for (int i = 0; i < slots; ++i) {
                if (compareCard->tagId[i] == 0) continue;
                const TagInfo t = PlayerAttributeUtils::getPlayerTagById(compareCard->tagId[i]);
                sum[0] += t.att_add;
                sum[1] += t.def_add;
                sum[2] += t.ass_add;
            }
            const int b[3] = {base.iAttack, base.iDefence, base.iAssist};
            // The other card's value with its tag percentages, cut to a whole number: a base of
            // 150 with 12 percent gives 168.
            for (int k = 0; k < 3; ++k) other[k] = b[k] + int(float(b[k] * sum[k]) / 100);
        }
        (void)tagPercent;
        for (int k = 0; k < 3; ++k) {
            // This card's value without the title share. A value of 200 with 25 percent in total,
            // 5 of it from the title, counts as 240. Equal values draw no arrow.
            const int mine = values[k] + int(float(values[k] * (percent[k] - titlePercent[k])) / 100);
            if (mine == other[k]) continue;
            if (engine::Sprite* arrow = addSprite(back, mine > other[k] ? "line_larr_up.png" : "line_larr_down.png",
                                                  Vec2(widest + 20, rowY[k] - 2)))
                bobArrow(arrow);
        }
    }
    // The back may be built after the card was ticked, so its frame starts from the current
    // selection. It has a tag of its own, apart from kTagCheck.
    if (bSelectable) addSelectFrame(back, kTagBackCheck, bSelected);
    return back;
}

// Trainer counterpart of the player back: name, level and one plate per tactic. The tactics sheet
// must be loaded before the loop, which takes its icons by frame name.
engine::Sprite* PlayerCardItem::createTrainerBack() {
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
    engine::Sprite* back = engine::Sprite::create(fmt("trainer_cardback_%d.png", card.color));
    if (!back) return engine::Sprite::create();
    const float w = back->getContentSize().width;
    if (engine::TextLabel* n = addLabel(back, PlayerAttributeUtils::getTrainerNameByModelId(card.modelId),
                                        GameUtil::getTTF(), 30, Vec2(30, 410))) {
        n->setAnchorPoint(Vec2(0, 0.5f));
        GameUtil::createStroke(n, Rgb(48, 48, 48), false, 2);
    }
    if (engine::TextLabel* lv = addLabel(back, fmt("%d", card.iLevel), GameUtil::getTTF(), 50, Vec2(255, 405)))
        GameUtil::createStroke(lv, Rgb::BLACK, false, 1);

    const TrainerSkillInfo skills = PlayerAttributeUtils::getTrainerSkillInfo(card.modelId, &card);
    // The sizeof division gives the number of tactic slots and works only while arrTactics is a
    // true array, not a pointer. The clamp keeps a larger iNum from reading past it.
    const int count = std::clamp(skills.iNum, 0, int(sizeof skills.arrTactics / sizeof skills.arrTactics[0]));
    for (int t = 0; t < count; ++t) {
        const TacticsInfo& tactic = skills.arrTactics[t];
        // Rows are 110 apart from the top: 310, 200, 90.
        const float y = 310 - 110.0f * t;
        engine::Sprite* plate = addSprite(back, "trainer_skill_bg.png", Vec2(w / 2, y));
        // Icon, value bars and bonuses are children of the plate, so a row without one is skipped
        // whole, labels included.
        if (!plate) continue;
        if (engine::Sprite* icon = frameSprite(plate, fmt("tactic_%d.png", tactic.id), Vec2(30, 70))) icon->setScale(0.6f);
        addLabel(back, tactic.name, "Arial-BoldMT", 15, Vec2(60, y - 25), qualityColor(tactic.quality));
        addLabel(back, fmt("%d", tactic.level), "Arial-BoldMT", 15, Vec2(76, y + 3));

        TacticBars::drawValues(plate, tactic, tactic.level, {86, 29, 105, 70, 13, 13, 0});
        if (tactic.buffNum > 0) {
            addLabel(plate, "战术效果", "Arial-BoldMT", 15, Vec2(205, 83), qualityColor(tactic.quality));
            TacticBars::drawBonuses(plate, tactic, 55, 180, 0.5f, 205);
        }
    }
    return back;
}

// Returns true even when the background can't be set, which leaves a usable item without children.
// Pictures are added from back to front: backing, portrait, tactic plates, the top frame, then the
// texts that must lie over it.
bool PlayerCardItem::initTrainerBig() {
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
    if (!setBackground(fmt("trainer_card_%d.png", card.color))) return true;
    const engine::Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    addSprite(this, "trainer_bigcard_bg.png", centre);
    if (engine::Sprite* p = addSpriteOr(this, fmt("trainer_%d.pvr.ccz", card.modelId), "card_player_1.png", centre))
        p->setTag(kTagPortrait);
    const TrainerSkillInfo skills = PlayerAttributeUtils::getTrainerSkillInfo(card.modelId, &card);
    const int count = std::clamp(skills.iNum, 0, int(sizeof skills.arrTactics / sizeof skills.arrTactics[0]));
    for (int i = 0; i < count; ++i) {
        const Vec2 at(260, 410 - 55.0f * i);
        engine::Sprite* plate = addSprite(this, "card_skill_bg.png", at);
        if (!plate) continue;
        const engine::Size p = plate->getContentSize();
        if (engine::Sprite* icon = frameSprite(plate, fmt("tactic_%d.png", skills.arrTactics[i].id), Vec2(p.width / 2, p.height / 2)))
            icon->setScale(0.4f);
        // The level is a child of the face rather than of the plate, so its position is worked out
        // from the plate's place and a quarter of its size.
        if (engine::TextLabel* lv = addLabel(this, fmt("%d", skills.arrTactics[i].level), "Arial-BoldMT", 24,
                                             Vec2(265 + p.width / 4, at.y - p.height / 4)))
            GameUtil::createStroke(lv, Rgb(51, 51, 51), false, 2);
    }
    addSprite(this, fmt("trainer_card_top_%d.png", card.color), centre);
    if (engine::TextLabel* lv = addLabel(this, fmt("%d", card.iLevel), GameUtil::getTTF(), 50, Vec2(53, 403), Rgb::WHITE, kTagLevel))
        GameUtil::createStroke(lv, Rgb::BLACK, false, 1);
    if (engine::TextLabel* q = addLabel(this, qualityLetter(PlayerAttributeUtils::getTrainerQualityByModelId(card.modelId)),
                                        GameUtil::getTTF(), 64, Vec2(60, 63)))
        GameUtil::createStroke(q, Rgb(69, 31, 16), false, 2);
    // An unstrengthened trainer has no badge; a value of 3 reads +3.
    if (card.iStrengthenNum != 0) addBadge("card_streng1.png", Vec2(182, 75), fmt("+%d", card.iStrengthenNum));
    if (engine::TextLabel* n = addLabel(this, PlayerAttributeUtils::getTrainerNameByModelId(card.modelId),
                                        GameUtil::getTTF(), 30, Vec2(193, 45)))
        GameUtil::createStroke(n, qualityDark(card.color), false, 2);
    // Positions above are in the picture's unscaled coordinates. The scale applies to the whole
    // face with its children, so none of them may allow for it.
    setScale(kFaceScale);
    return true;
}

// The mid face shows only portrait and name and, unlike the big one, is left at full scale.
bool PlayerCardItem::initTrainerMid() {
    if (!setBackground(fmt("trainer_midcard_%d.png", card.color))) return true;
    const engine::Size size = getContentSize();
    addSprite(this, "trainer_midcard_bg.png", Vec2(size.width / 2, size.height / 2));
    if (engine::Sprite* p = addSpriteOr(this, fmt("mtrainer_%d.pvr.ccz", card.modelId), "mcard_player_1.png",
                                        Vec2(size.width / 2, size.height))) {
        // Anchored at its top middle, the portrait hangs from the upper edge, so pictures of
        // different heights line up there.
        p->setAnchorPoint(Vec2(0.5f, 1));
        p->setTag(kTagPortrait);
    }
    addSprite(this, "mcard_top.png", Vec2(size.width / 2, size.height / 2));
    addLabel(this, PlayerAttributeUtils::getTrainerNameByModelId(card.modelId), "Arial-BoldMT", 14,
             Vec2(size.width / 2, 18));
    return true;
}

// The smallest face has room for the portrait and the quality letter only; name, level and
// strengthening are left out.
bool PlayerCardItem::initTrainerSmall() {
    if (!setBackground(fmt("trainer_smlcard_%d.png", card.color))) return true;
    const engine::Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    addSprite(this, "trainer_smlcard_bg.png", centre);
    if (engine::Sprite* p = addSpriteOr(this, fmt("trainer_head_%d.pvr.ccz", card.modelId), "scard_player_1.png", centre))
        p->setTag(kTagPortrait);
    if (engine::TextLabel* q = addLabel(this, qualityLetter(PlayerAttributeUtils::getTrainerQualityByModelId(card.modelId)),
                                        GameUtil::getTTF(), 30, Vec2(20, 20)))
        GameUtil::createStroke(q, Rgb(69, 31, 16), false, 2);
    return true;
}
