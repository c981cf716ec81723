/*
 * Builds the sprite for one card in the look its type number asks for: a big, mid or small face, a
 * trainer face, or a list cell with a caption that holds a big face as a child. The create
 * functions turn loose values or messages into a card record, and initWith copies it, settles the
 * career data and then picks one builder. A builder loads the background first, because the
 * positions of the other parts are measured from its size, and then adds the parts from back to
 * front. Parts that change later carry tags, through which chgStates, showLv and the tag badge
 * cycle find them again. A list cell and its inner face are both PlayerCardItems with their own
 * copy of the selection, so chgStates has to update the two together.
 */
#include "public/cards/PlayerCardItem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "career/CareerPlayerItem.h"
#include "label/TextLabel.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Value.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TeamTrainingLookups.h"
#include "widgets/ParticleSystem.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

// The value getPlayerTypeByModleId gives for the career player's model; isCareerCard compares
// against it.
constexpr int kCareerType = 255;
constexpr int kCareerRichColor = 4;  // career cards from purple up have their own frames
// Lower end of the limited range. The upper end, 2999, is written out in both init methods, so a
// change to the range has to be made in both.
constexpr int kLimitedFirst = 2001;

// Types whose big face marks itself selectable and draws its own select frame. createCardInfo
// keeps a separate, longer list for the face inside a cell, which also has 2006 and 2008.
bool isSelectableType(int type) {
    return type == 1000 || type == 2000 || type == 2001 || type == 2002 || type == 2004 || type == 2005;
}

// Types where the item is the big face itself, with no cell around it. The face type
// createCardInfo asks for must not fall through to the list cell in initWith, or each cell would
// build another cell inside itself without end.
bool isBigFaceType(int type) {
    switch (type) {
    case 1000: case 1001: case 2000: case 2001: case 2002: case 2004: case 2006: case 2007: case 2008:
    case 2010: case 3000: case 3006:
        return true;
    default:
        return false;
    }
}

// Cell types whose own frame and check mark are left out (the big face above
// carries the selection, or the cell is not selectable at all).
bool cellWithoutFrame(int type) {
    // initWith draws types such as 2000 and 2001 as big faces, so for them this matters when
    // initWithInfo builds the item, since that makes a cell for whatever type it gets. Type 1000
    // is not in the list, so its cell has a frame of its own as well as the one on the face.
    switch (type) {
    case 1001: case 2000: case 2001: case 2002: case 2004: case 2005: case 2006: case 2008:
        return true;
    default:
        return false;
    }
}

// Effects are optional: when the file gives no particle system, the face is built without it.
void addParticle(engine::Node* on, const std::string& file, const Vec2& at, float scale = 1.0f) {
    if (engine::ParticleSystem* p = engine::ParticleSystem::create(file)) {
        p->setPosition(at);
        p->setScale(scale);
        on->addChild(p);
    }
}

// The bob of the strengthen and training badges.
void bob(engine::Node* node, float height, float seconds) {
    // The two moves cancel out, so the node returns to its start each round and does not drift.
    // One round lasts twice the given seconds: a badge at 0.5 rises and falls once a second.
    node->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(seconds, Vec2(0, height)), engine::MoveBy::create(seconds, Vec2(0, -height)))));
}

using SkillSlots = uint16_t[MSG_CARDINFO_RESPONSE::kSkillSlots];
using SkillLevels = uint8_t[MSG_CARDINFO_RESPONSE::kSkillSlots];
using TagSlots = uint8_t[MSG_CARDINFO_RESPONSE::kTagSlots];

// The card record of the loose values scripts pass.
MSG_CARDINFO_RESPONSE looseCard(uint32_t cardId, uint16_t modelId, uint8_t color, uint16_t level, double exp,
                                uint8_t used, uint8_t lock, int32_t skillCount, const SkillSlots& skills,
                                const SkillLevels& skillLevels, uint8_t tagCount, const TagSlots& tags,
                                int32_t trainer, uint8_t strengthen, uint8_t division) {
    MSG_CARDINFO_RESPONSE card;
    card.cardId = cardId;
    card.modelId = modelId;
    card.color = color;
    card.iLevel = level;
    card.exp = exp;
    card.bUsed = used;
    card.bLock = lock;
    // A negative count is passed on unchanged. addSkills reads it as "not known" and then takes
    // the skill ids from the model table instead of those given here.
    card.iSkNum = skillCount;
    // Skill id and level stay paired by slot index, which is how addSkills reads them back.
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = skills[i];
        card.sk[i] = skillLevels[i];
    }
    card.tag = tagCount;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kTagSlots; ++i) card.tagId[i] = tags[i];
    card.iModel = trainer;
    card.iStrengthenNum = strengthen;
    card.iDivisionUse = division;
    card.iBuffAdd = 0;
    return card;
}

}  // namespace

// Passes no career view, so a career card made here takes its look from the career player held by
// GameApp, if there is one. The record is copied in initWith, so the pointer need only be valid
// during the call.
PlayerCardItem* PlayerCardItem::createWithInfo(const MSG_CARDINFO_RESPONSE* card, int type) {
    if (card == nullptr) return nullptr;
    return engine::createInitialised<PlayerCardItem>(
        [&](PlayerCardItem* item) { return item->initWith(card, type, nullptr, false); });
}

PlayerCardItem* PlayerCardItem::createWithCareerInfo(const MSG_CARDINFO_RESPONSE* card,
                                                     const MSG_CAREERPLAYER_INFO* career, int type) {
    // Checked here because initWith reads the record without testing it.
    if (card == nullptr) return nullptr;
    // The view lives on the stack; initWith copies it into the item. When career is null, a null
    // pointer goes on instead of the view, and the item falls back to GameApp's career player
    // while still following the career rules for types.
    const CareerPlayerInfo view = PlayerAttributeUtils::getCareerPlayerInfo(career);
    return engine::createInitialised<PlayerCardItem>(
        [&](PlayerCardItem* item) { return item->initWith(card, type, career ? &view : nullptr, true); });
}

PlayerCardItem* PlayerCardItem::createByLua(int modelId, int color, int type) {
    MSG_CARDINFO_RESPONSE card;
    // The ids are cut to the width of the record's fields, 16 bits for the model and 8 for the
    // colour: a model id of 65537 would arrive as 1.
    card.modelId = static_cast<uint16_t>(modelId);
    card.color = static_cast<uint8_t>(color);
    card.iLevel = 1;
    card.iBuffAdd = 0;
    return createWithInfo(&card, type);
}

PlayerCardItem* PlayerCardItem::createWithParaByLua(uint32_t cardId, uint16_t modelId, uint8_t color, uint16_t level,
                                                    double exp, uint8_t used, uint8_t lock, int32_t skillCount,
                                                    uint16_t skill1, uint16_t skill2, uint16_t skill3,
                                                    uint8_t skillLevel1, uint8_t skillLevel2, uint8_t skillLevel3,
                                                    uint8_t tagCount, uint8_t tag1, uint8_t tag2, uint8_t tag3,
                                                    uint8_t tag4, int32_t trainer, uint8_t strengthen,
                                                    uint8_t division, int type) {
    // The loose values fill the slots in order, so skill1 and skillLevel1 land in slot 0 and tag1
    // in tag slot 0.
    const MSG_CARDINFO_RESPONSE card =
        looseCard(cardId, modelId, color, level, exp, used, lock, skillCount, {skill1, skill2, skill3},
                  {skillLevel1, skillLevel2, skillLevel3}, tagCount, {tag1, tag2, tag3, tag4}, trainer, strengthen,
                  division);
    return createWithInfo(&card, type);
}

PlayerCardItem* PlayerCardItem::createCareerWithParaByLua(
    uint32_t cardId, uint16_t modelId, uint8_t color, uint16_t level, double exp, uint8_t used, uint8_t lock,
    int32_t skillCount, uint16_t skill1, uint16_t skill2, uint16_t skill3, uint8_t skillLevel1, uint8_t skillLevel2,
    uint8_t skillLevel3, uint8_t tagCount, uint8_t tag1, uint8_t tag2, uint8_t tag3, uint8_t tag4, int32_t trainer,
    uint8_t strengthen, uint8_t division, int freeAttack, int freeDefence, int freeAssist, const std::string& name,
    const std::string& number, int type) {
    const MSG_CARDINFO_RESPONSE card =
        looseCard(cardId, modelId, color, level, exp, used, lock, skillCount, {skill1, skill2, skill3},
                  {skillLevel1, skillLevel2, skillLevel3}, tagCount, {tag1, tag2, tag3, tag4}, trainer, strengthen,
                  division);
    // The three free point values have no place in the card record, so they travel in a view of
    // their own, from which the career message is made.
    CareerPlayerInfo points;
    points.iFreeatt = freeAttack;
    points.iFreedef = freeDefence;
    points.iFreeass = freeAssist;
    const std::unique_ptr<MSG_CAREERPLAYER_INFO> career =
        PlayerAttributeUtils::getCareerPlayerMsg(&card, name, number, points);
    // The message is owned by this function and freed on return. That is enough, because the item
    // keeps a converted copy and not the pointer.
    return createWithCareerInfo(&card, career.get(), type);
}

// Decided by the model alone, not by whether career data is at hand. A career card can therefore
// have bHasCareer false, and the face builders test that flag before they use the name or the
// colour.
bool PlayerCardItem::isCareerCard() const {
    return PlayerAttributeUtils::getPlayerTypeByModleId(card.modelId) == kCareerType;
}

// Unlike initWith, this ends in a list cell for every type and takes career data only from
// GameApp.
bool PlayerCardItem::initWithInfo(const MSG_CARDINFO_RESPONSE* source, int type) {
    if (source == nullptr) return false;
    iType = type;
    card = *source;
    // Must be set before a builder runs, since frames and effects depend on it. Models 2001 to
    // 2999 count as limited; 2000 and 3000 do not.
    bLimited = card.modelId >= kLimitedFirst && card.modelId <= 2999;
    if (GameApp::getInstance()->careerPlayerInfo) {
        career = PlayerAttributeUtils::getCareerPlayerInfo(GameApp::getInstance()->careerPlayerInfo.get());
        bHasCareer = true;
    }
    return initListCell();
}

// Career data comes from the given view first, then from GameApp, and otherwise stays unset. It is
// stored for ordinary cards too, but the big, mid and small faces use it only when isCareerCard
// holds. The source must not be null.
bool PlayerCardItem::initWith(const MSG_CARDINFO_RESPONSE* source, int type, const CareerPlayerInfo* view,
                              bool careerFaces) {
    iType = type;
    card = *source;
    bLimited = card.modelId >= kLimitedFirst && card.modelId <= 2999;
    if (view != nullptr) {
        career = *view;
        bHasCareer = true;
    } else if (GameApp::getInstance()->careerPlayerInfo) {
        career = PlayerAttributeUtils::getCareerPlayerInfo(GameApp::getInstance()->careerPlayerInfo.get());
        bHasCareer = true;
    }
    // The career card has no trainer faces, no bare-attribute picker face and
    // no shining small face: those types show it as a list cell.
    if (careerFaces && (type == 2007 || type == PLAYERITEM_MODEL_CAREEREFFCARDSML ||
                        (type >= PLAYERITEM_MODEL_TRAINERBIG && type <= PLAYERITEM_MODEL_TRAINERSML)))
        return initListCell();
    // Has to come after the career exception, because 2007 is in both sets: it is a big face for
    // an ordinary card, but a list cell when careerFaces is set.
    if (isBigFaceType(type)) return initBigFace();
    switch (type) {
    case PLAYERITEM_MODEL_CARDSML:
    case PLAYERITEM_MODEL_CAREEREFFCARDSML:
        return initSmallFace();
    case PLAYERITEM_MODEL_CARDMID:
        return initMidFace();
    case PLAYERITEM_MODEL_TRAINERBIG:
        return initTrainerBig();
    case PLAYERITEM_MODEL_TRAINERMID:
        return initTrainerMid();
    case PLAYERITEM_MODEL_TRAINERSML:
        return initTrainerSmall();
    default:
        return initListCell();
    }
}

// A face whose background is missing is still an item: empty, without
// children, so a list keeps its places.
bool PlayerCardItem::setBackground(const std::string& file) {
    if (initWithFile(file)) return true;
    // Leaves a usable sprite without a picture after the failed load. The builders answer false by
    // returning true themselves, otherwise the whole creation would fail.
    Sprite::init();
    return false;
}

// Draws the full face. Parts added later lie over earlier ones, so the order is portrait, effects,
// top frame, then texts, badges and marks.
bool PlayerCardItem::initBigFace() {
    const int c = card.color;
    const bool careerCard = isCareerCard();
    const bool team = isTeamCard();
    std::string bg;
    // A career card below colour 4 has no background of its own and falls through to the others:
    // colour 5 loads card_career_bg_5.png, while colour 3 normally ends at card_bg_3.png.
    if (careerCard && c >= kCareerRichColor) bg = fmt("card_career_bg_%d.png", c);
    else if (drawsLimitFrames()) bg = fmt("card_limit_bg_%d.png", c);
    else bg = fmt("card_bg_%d.png", c);
    // From here on an item may have no children at all, which is why chgStates and showLv test
    // each child they look up.
    if (!setBackground(bg)) return true;
    const engine::Size size = getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;
    // Offsets are from the centre of the picture at full size. The scale set at the end shrinks
    // the children along with the face, so it must not be worked into these numbers.
    auto at = [&](float dx, float dy) { return Vec2(cx + dx, cy + dy); };
    // Kept in the item because showNextTag places new badges here long after this method has
    // returned.
    tagAnchor = careerCard ? at(-103, -180) : at(-95, -170);
    const engine::Value* model = modelEntry(card.modelId);

    // Portrait.
    engine::Node* portrait = nullptr;
    if (careerCard) {
        const CareerPlayerInfo& info = career;
        if (CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(info, CareerPlayerItem::kModeBigCard)) {
            figure->setPosition(at(0, 10));
            addChild(figure);
            portrait = figure;
        }
        if (c >= kCareerRichColor) addSprite(this, fmt("card_career_level_bg_%d.png", c), at(0, 0));
        // The flames follow the colour in the career data when there is some, while the frames
        // follow the card's colour, so the two can differ.
        const int careerColor = bHasCareer ? career.iColor : c;
        // Colour 5 gives ui_cheng_huo.plist and its companions; a colour other than 4, 5 or 6 uses
        // the hong set.
        const char* fire = careerColor == 4 ? "zi" : careerColor == 5 ? "cheng" : careerColor == 6 ? "huang" : "hong";
        addParticle(this, fmt("ui_%s_huo.plist", fire), at(2, -113), 0.8f);
        addParticle(this, fmt("ui_%s_huo1.plist", fire), at(11, -117), 0.8f);
        addParticle(this, fmt("ui_%s_dian.plist", fire), at(9, -92));
        addParticle(this, fmt("ui_%s_star.plist", fire), at(-100, -160));
    } else if (team) {
        portrait = addSprite(this, "player_11000.png", at(0, 0));
        if (portrait) {
            // A team card carries its team in the model id: 11007 looks up team 7.
            const GameUtil::BuffTeamInfo info = GameUtil::getBuffTeamInfoByID(card.modelId - 11000);
            const engine::Size p = portrait->getContentSize();
            if (engine::Sprite* logo = addSprite(portrait, fmt("team_logo%d.png", info.logo),
                                                 Vec2(p.width / 2, p.height / 2 + 10))) {
                // 204 of 255 makes the logo 80 percent opaque, so the portrait shows through a
                // little.
                logo->setOpacity(204);
                logo->setScale(0.9f);
            }
        }
    } else {
        // The picture goes by the table's resid and not by the model id, so several models can
        // share one portrait.
        portrait = addSpriteOr(this, fmt("player_%d.pvr.ccz", tables::intField(*model, "resid")),
                               "card_player_1.png", at(0, 0));
    }
    if (portrait) portrait->setTag(kTagPortrait);

    // Floating portrait.
    if (portrait && iType == 2010 && engine::SettingsStore::getInstance()->getBoolForKey("bEffShow") &&
        (careerCard || card.modelId < 10000)) {
        engine::Node* target = portrait;
        // A random delay before the start keeps faces that are built together from floating in
        // step.
        const float delay = engine::Random::nextFloat() * 0.8f;
        // The callback holds a plain pointer, but to the very node that runs the action.
        portrait->runAction(engine::Sequence::create(engine::Delay::create(delay),
                                                     engine::Call::create([target] { cardMoveEff(target); })));
    }

    // Top frame, and the limited card's effects under it.
    if (careerCard && c >= kCareerRichColor) {
        addSprite(this, fmt("card_career_top_%d.png", c), at(0, 0));
    } else if (bLimited) {
        // At level 0 a limited card gets its frame but no particles.
        if (card.iLevel != 0) {
            // Colour 7 has a set of four effects per model, numbered from 1: model 2004 loads
            // ui_ka_cheng1.plist to ui_ka_cheng4.plist, one for each entry of places. A model
            // without a set, such as 2003, leaves set null and the loop does not run.
            if (c == 7) {
                const char* set = nullptr;
                switch (card.modelId) {
                case 2001: set = "ui_ka_kus"; break;
                case 2002: set = "ui_ka_zhans"; break;
                case 2004: set = "ui_ka_cheng"; break;
                case 2005: set = "ui_ka_lan"; break;
                case 2006: set = "ui_ka_lv"; break;
                case 2007: set = "ui_ka_zi"; break;
                case 2008: case 2009: set = "ui_ka_y"; break;
                default: break;
                }
                const Vec2 places[4] = {at(5, -115), at(10, -76), at(75, -118), at(-80, -110)};
                for (int k = 0; set && k < 4; ++k) addParticle(this, fmt("%s%d.plist", set, k + 1), places[k]);
            } else {
                // Below colour 7 there are just two effects, one pair for model 2001 and another
                // shared by the rest of the limited models.
                const bool ku = card.modelId == 2001;
                addParticle(this, ku ? "ui_ka_ku1.plist" : "ui_ka_zhan1.plist", at(200, -110));
                addParticle(this, ku ? "ui_ka_ku2.plist" : "ui_ka_zhan2.plist", at(0, -82));
            }
        }
        addSprite(this, fmt(iType == PLAYERITEM_MODEL_BUFFCARD ? "card_buff_limit_top_%d.png" : "card_limit_top_%d.png", c),
                  at(0, 0));
    } else if (card.modelId == 12001) {
        // Model 12001 lies outside the limited range, so bLimited is false and it needs its own
        // branch to get the limited top frame.
        addSprite(this, fmt("card_limit_top_%d.png", c), at(0, 0));
    } else {
        addSprite(this, fmt("card_top_%d.png", c), at(0, 0));
    }

    if (!team && iType != PLAYERITEM_MODEL_BUFFCARD) addSkills(this, cx, cy);

    // Level.
    if (iType == PLAYERITEM_MODEL_BUFFCARD) {
        // A buff card shows its level at the lower left, where other cards have their quality
        // mark, and shows none at level 0. The other types print a 0 as well.
        if (card.iLevel != 0) {
            if (engine::TextLabel* lv = addLabel(this, fmt("%d", card.iLevel), GameUtil::getTTF(), 50, at(-95, -165),
                                                 Rgb(255, 0, 0), kTagLevel))
                GameUtil::createStroke(lv, Rgb::WHITE, false, 5);
        }
    } else if (engine::TextLabel* lv = addLabel(this, fmt("%d", card.iLevel), GameUtil::getTTF(), 50,
                                                careerCard ? at(-105, 184) : at(-100, 174), Rgb::WHITE, kTagLevel)) {
        GameUtil::createStroke(lv, Rgb::BLACK, false, 1);
    }

    // Position.
    if (!team) {
        if (engine::Sprite* plate = addSprite(this, "pos_bg.png", at(80, -128))) {
            const auto pos = PlayerAttributeUtils::getPositionByModelId(card.modelId);
            std::string text = positionName(pos.first);
            // A second position is added only when it is set and differs from the first, so a pair
            // such as 3 and 3 shows one name.
            if (pos.second > 0 && pos.second != pos.first) text += "/" + positionName(pos.second);
            const engine::Size p = plate->getContentSize();
            addLabel(plate, text, "Arial-BoldMT", 17, Vec2(p.width / 2, p.height / 2));
        }
    }

    // Name.
    const std::string name = careerCard ? (bHasCareer ? career.sName : std::string())
                                        : PlayerAttributeUtils::getNameByModelId(card.modelId);
    if (engine::TextLabel* label = addLabel(this, name, GameUtil::getTTF(), careerCard ? 24 : 30,
                                            careerCard ? at(40, -180) : at(40, -185)))
        GameUtil::createStroke(label, qualityDark(c), false, 2);

    if (card.iStrengthenNum != 0) addBadge("card_streng1.png", at(30, -150), fmt("+%d", card.iStrengthenNum));

    // Team-training badge.
    if (iType != PLAYERITEM_MODEL_BUFFCARD) {
        // A record that already knows its bonus brings the badge level in iBuffAdd2. Only the
        // kBuffUnknown mark leads to the lookup in GameApp's team training list.
        int level = card.iBuffAdd2;
        if (card.iBuffAdd == PlayerAttributeUtils::kBuffUnknown) {
            const int teamId = tables::intField(*model, "teamid");
            const int add = PlayerAttributeUtils::getBuffAddByID(teamId, card.modelId,
                                                                 GameApp::getInstance()->buffTeamList.get(), -1);
            // The field has 16 bits: without the clamp a result of -1 would be stored as 65535.
            // The level below is taken from the unclamped value.
            card.iBuffAdd = static_cast<uint16_t>(std::clamp(add, 0, 65535));
            level = TeamTrainingLookups::memberLevelForBonus(add, teamId);
        }
        if (level > 0) addBadge("card_bufflv.png", at(-95, -120), fmt("%d", level));
    }

    if (!team) {
        const int version = tables::intField(*model, "version");
        // Versions 14 to 16 give player_2014.png to player_2016.png. On a limited card the limited
        // mark is added later at the same spot and lies over it.
        if (version >= 14 && version <= 16) addSprite(this, fmt("player_20%d.png", version), at(80, -90));
    }

    // Quality mark.
    if (!team && iType != PLAYERITEM_MODEL_BUFFCARD && !careerCard) {
        // Limited cards carry a star effect and a mark instead of the quality letter.
        if (bLimited) {
            addParticle(this, "playerlimit_star.plist", at(-95, -165));
            addSprite(this, "player_limit.png", at(80, -90));
        } else if (engine::TextLabel* q = addLabel(this, qualityLetter(PlayerAttributeUtils::getQualityByModleId(card.modelId)),
                                                   GameUtil::getTTF(), 64, at(-95, -165))) {
            GameUtil::createStroke(q, Rgb(69, 31, 16), false, 2);
        }
    }

    if (!team) {
        // The count comes from the record and is capped, so that the loop cannot read past the tag
        // array.
        const int slots = std::min<int>(card.tag, MSG_CARDINFO_RESPONSE::kTagSlots);
        bool any = false;
        for (int i = 0; i < slots; ++i) any = any || card.tagId[i] != 0;
        if (any) showNextTag(true);
    }

    if (isSelectableType(iType)) {
        bSelectable = true;
        addSelectFrame(this, kTagCheck, bSelected);
    }
    if (card.iDivisionUse != 0) {
        if (engine::Sprite* mark = addSprite(this, "div_dungeon_give.png", at(163, -25))) mark->setAnchorPoint(Vec2(1, 0.5f));
    }
    // Done last and only for a face that has its background; an empty item keeps its scale.
    setScale(kFaceScale);
    return true;
}

// Draws a plate with icon and level for each filled skill slot, loading the ids from the model
// table first when the record does not know them.
void PlayerCardItem::addSkills(engine::Node* face, float cx, float cy) {
    if (card.iSkNum < 0) {
        const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(card.modelId);
        // Storing the count, which can no longer be negative, means the table is read only once
        // per item. The skill levels are left as the record had them.
        card.iSkNum = std::clamp(skills.iNum, 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
        for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i)
            card.skId[i] = static_cast<uint16_t>(skills.skillId[i]);
    }
    // Goes over all slots rather than up to iSkNum, so a filled slot is drawn whatever the count
    // says, and an empty one leaves a gap.
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        if (card.skId[i] == 0) continue;
        // The plates run downwards 55 apart: slot 0 lies 182 above the centre, slot 1 at 127 and
        // slot 2 at 72.
        engine::Sprite* plate = addSprite(face, "card_skill_bg.png", Vec2(cx + 108, cy + 182 - 55.0f * i));
        if (!plate) continue;
        const engine::Size p = plate->getContentSize();
        const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(card.skId[i], card.sk[i]);
        if (engine::Sprite* icon = addSprite(plate, des.sImg, Vec2(p.width / 2, p.height / 2))) icon->setScale(0.4f);
        // The level is a child of the face and not of the plate, so the plate's lower right
        // quarter is worked out in face coordinates.
        const Vec2 pos = plate->getPosition() + Vec2(p.width / 4, -p.height / 4);
        if (engine::TextLabel* lv = addLabel(face, fmt("%d", card.sk[i]), "Arial-BoldMT", 24, pos))
            GameUtil::createStroke(lv, Rgb(51, 51, 51), false, 2);
    }
}

void PlayerCardItem::addBadge(const std::string& picture, const Vec2& at, const std::string& text) {
    engine::Sprite* badge = addSprite(this, picture, at);
    if (!badge) return;
    const engine::Size p = badge->getContentSize();
    // The text hangs on the badge so that it moves with it when the badge bobs.
    addLabel(badge, text, "Arial-BoldMT", 15, Vec2(p.width / 2, p.height / 2), Rgb::BLACK);
    bob(badge, 10, 0.5f);
}

// Works on any big face, also from outside it, as createCardInfo does. The check mark is added
// even when not selected, only hidden, so that chgStates has something to switch.
void PlayerCardItem::addSelectFrame(engine::Node* on, int checkTag, bool selected) {
    const engine::Size s = on->getContentSize();
    // The top right corner as an offset from the centre; with the anchor at (1, 1) both pictures
    // hang inwards from it.
    const Vec2 corner(s.width / 2 + 153, s.height / 2 + 229);
    if (engine::Sprite* frame = addSprite(on, "renwukuang_3_selectb.png", corner)) frame->setAnchorPoint(Vec2(1, 1));
    if (engine::Sprite* check = addSprite(on, "img_selectb.png", corner)) {
        check->setAnchorPoint(Vec2(1, 1));
        check->setTag(checkTag);
        check->setVisible(selected);
    }
}

// The tag badge cycle: each tag of the card in turn, one showing after the
// other, for as long as the item is on stage.
void PlayerCardItem::showNextTag(bool first) {
    const int slots = std::min<int>(card.tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    if (slots <= 0) return;
    int slot = -1;
    for (int k = 0; k < slots; ++k) {
        // The search starts at the slot after the last one shown and wraps round, skipping empty
        // slots. With tags 7, 0, 3, 0 it shows slot 0, then slot 2, then slot 0 again. A single
        // tag follows itself.
        const int s = (iTagIndex + k) % slots;
        if (card.tagId[s] != 0) {
            slot = s;
            break;
        }
    }
    // With no tag set nothing is scheduled, and the cycle ends here.
    if (slot < 0) return;
    iTagIndex = (slot + 1) % slots;
    // The old pair must go before the new one is added, since both use the same two tags.
    removeChildByTag(kTagTagIcon);
    removeChildByTag(kTagTagPicture);
    engine::Sprite* icon = addSprite(this, "tagicon.png", tagAnchor);
    // The icon carries the action that leads to the next tag, so without it the cycle stops. A
    // missing tag picture does not stop it.
    if (!icon) return;
    icon->setTag(kTagTagIcon);
    if (engine::Sprite* pic = addSprite(this, fmt("tag%d.png", card.tagId[slot]), tagAnchor)) pic->setTag(kTagTagPicture);
    auto next = engine::Call::create([this] { showNextTag(false); });
    // The first tag stands there at once and gives way after 3.3 seconds (3 + 0.15 + 0.15). Later
    // ones wait a second, swell in and then hold, 4.6 seconds in all. Both chains end in the call
    // that brings up the next tag.
    if (first) {
        icon->runAction(engine::Sequence::create(
            engine::Delay::create(3), engine::ScaleTo::create(0.15f, 1.5f),
            engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.8f), engine::FadeOut::create(0.15f)), next));
    } else {
        icon->setScale(1.0f);
        icon->runAction(engine::Sequence::create(
            engine::Delay::create(1),
            engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.8f), engine::FadeIn::create(0.05f)),
            engine::ScaleTo::create(0.15f, 1.0f), engine::Delay::create(3), engine::ScaleTo::create(0.15f, 1.5f),
            engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.8f), engine::FadeOut::create(0.15f)), next));
    }
}

// The mid face has a portrait, a top frame and a name, but no level, skills, tag badges or select
// frame.
bool PlayerCardItem::initMidFace() {
    const int c = card.color;
    const bool careerCard = isCareerCard();
    const bool team = isTeamCard();
    std::string bg;
    if (careerCard && c >= kCareerRichColor) bg = fmt("mcard_career_bg_%d.png", c);
    else if (drawsLimitFrames()) bg = fmt("mcard_limit_bg_%d.png", c);
    else bg = fmt("mcard_bg_%d.png", c);
    if (!setBackground(bg)) return true;
    const engine::Size size = getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;
    engine::TextLabel* name = nullptr;
    if (careerCard) {
        const CareerPlayerInfo& info = career;
        if (CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(info, CareerPlayerItem::kModeMidCard)) {
            figure->setPosition(cx, cy + 10);
            addChild(figure, 0, kTagPortrait);
        }
        name = engine::TextLabel::create(bHasCareer ? career.sName : std::string(), "Arial-BoldMT", 10);
        if (name) name->setColor(Rgb::WHITE);
    } else {
        // The portrait hangs from the top edge by its upper middle, 12 lower when the limited
        // frames are drawn.
        const float top = size.height - (drawsLimitFrames() ? 12 : 0);
        engine::Sprite* portrait = team ? addSprite(this, "mplayer_11000.png", Vec2(cx, top))
                                        : addSpriteOr(this, fmt("mplayer_%d.pvr.ccz", tables::intField(*modelEntry(card.modelId), "resid")),
                                                      "mcard_player_1.png", Vec2(cx, top));
        if (portrait) {
            portrait->setAnchorPoint(Vec2(0.5f, 1));
            portrait->setTag(kTagPortrait);
            if (team) {
                const engine::Size p = portrait->getContentSize();
                const int logo = GameUtil::getBuffTeamInfoByID(card.modelId - 11000).logo;
                if (engine::Sprite* l = addSprite(portrait, fmt("team_logo%d.png", logo), Vec2(p.width / 2, p.height / 2 + 8))) {
                    l->setOpacity(204);
                    l->setScale(0.3f);
                }
            }
        }
        name = engine::TextLabel::create(PlayerAttributeUtils::getNameByModelId(card.modelId), "Arial-BoldMT", 14);
        if (name) name->setColor(Rgb::BLACK);
    }
    // Career cards have a top frame for every colour here, although their own background begins at
    // colour 4. The other two frames are the same for all colours.
    addSprite(this, careerCard ? fmt("mcard_career_top_%d.png", c)
                               : std::string(bLimited ? "mcard_limit_top.png" : "mcard_top.png"),
              Vec2(cx, cy));
    // The label was made earlier but is added only now, so that it lies over the top frame.
    if (name) {
        name->setPosition(cx, cy - 56);
        addChild(name);
    }
    return true;
}

// The smallest face: background and head, with the quality letter on ordinary cards only and no
// name or top frame.
bool PlayerCardItem::initSmallFace() {
    const int c = card.color;
    const bool careerCard = isCareerCard();
    std::string bg;
    if (careerCard && c >= kCareerRichColor) bg = fmt("scard_career_bg_%d.png", c);
    else if (drawsLimitFrames()) bg = fmt("scard_limit_bg_%d.png", c);
    else bg = fmt("scard_bg_%d.png", c);
    if (!setBackground(bg)) return true;
    const engine::Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    if (careerCard) {
        const CareerPlayerInfo& info = career;
        if (CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(info, CareerPlayerItem::kModeSmallCard)) {
            figure->setPosition(centre + Vec2(0, 10));
            addChild(figure, 0, kTagPortrait);
        }
    } else if (isTeamCard()) {
        if (engine::Sprite* head = addSprite(this, "head_11000.png", centre)) {
            head->setTag(kTagPortrait);
            const engine::Size p = head->getContentSize();
            const int logo = GameUtil::getBuffTeamInfoByID(card.modelId - 11000).logo;
            if (engine::Sprite* l = addSprite(head, fmt("team_logo%d.png", logo), Vec2(p.width / 2, p.height / 2))) {
                l->setOpacity(204);
                l->setScale(0.25f);
            }
        }
    } else {
        if (engine::Sprite* head = addSpriteOr(this, fmt("head_%d.pvr.ccz", tables::intField(*modelEntry(card.modelId), "resid")),
                                               "scard_player_1.png", centre))
            head->setTag(kTagPortrait);
        if (engine::TextLabel* q = addLabel(this, qualityLetter(PlayerAttributeUtils::getQualityByModleId(card.modelId)),
                                            GameUtil::getTTF(), 30, centre + Vec2(-25, -25)))
            GameUtil::createStroke(q, Rgb(69, 31, 16), false, 2);
    }
    // The shining effect needs this type together with quality 4 or more and colour 5 or more.
    // Items made by createWithCareerInfo do not get here with this type, as initWith turns them
    // into list cells.
    if (iType == PLAYERITEM_MODEL_CAREEREFFCARDSML && PlayerAttributeUtils::getQualityByModleId(card.modelId) >= 4 &&
        c >= 5)
        addParticle(this, "ac_newturntable_eff.plist", centre);
    return true;
}

// Draws the cell picture, hangs the big face into it and writes a caption and value below, chosen
// by type. Types without a caption show just the card.
bool PlayerCardItem::initListCell() {
    bListCell = true;
    if (!setBackground("renwukuang_3.png")) return true;
    const engine::Size size = getContentSize();
    createCardInfo(PLAYERITEM_MODEL_CARDBIG);
    // May be null when the face could not be made; the frame is then centred on the cell.
    engine::Node* face = getChildByTag(kTagFace);
    if (!cellWithoutFrame(iType)) {
        const Vec2 at = face ? Vec2(face->getPositionX(), size.height - 2) : Vec2(size.width / 2, size.height - 2);
        if (engine::Sprite* frame = addSprite(this, "renwukuang_3_select.png", at)) frame->setAnchorPoint(Vec2(0.5f, 1));
    }
    std::string caption, value;
    // Only values given kTagCaptionValue, the salary and the strengthening points, can be found
    // again by that tag.
    int valueTag = -1;
    switch (iType) {
    case 2000:
        caption = "经验";
        value = fmt("%d", PlayerAttributeUtils::getEatExp(card.color, card.exp, card.modelId));
        break;
    case 2001:
    case 2006:
        caption = "金币";
        // A trainer card shows its own selling price, whatever the type. Otherwise 2006 shows a
        // fixed 1, and 2001 the price by model and level.
        value = fmt("%d", card.iModel != 0 ? PlayerAttributeUtils::getTrainerSellMoney(&card)
                          : iType == 2006 ? 1 : PlayerAttributeUtils::getSellMoney(card.modelId, card.iLevel));
        break;
    case 1000:
    case 1001:
        caption = "工资";
        // The salary is shown in units of ten thousand, which is what the character after the
        // number means.
        value = fmt("%d万", PlayerAttributeUtils::getSalaryByColor(card.color));
        valueTag = kTagCaptionValue;
        break;
    case 2003:
        caption = "教练卡";
        // 1 means the first picture and any other value but 0 the second; at 0 there is no mark.
        if (card.bUsed != 0) {
            if (engine::Sprite* t = addSprite(this, card.bUsed == 1 ? "mainforce_tag.png" : "other_tag.png",
                                              Vec2(-6, size.height / 2 + 48))) {
                t->setAnchorPoint(Vec2(0, 0.5f));
                // Cancels the cell's own scale so that the mark keeps its size: in a cell at 0.5
                // it is scaled by 2. The test avoids dividing by zero.
                if (getScale() != 0) t->setScale(1 / getScale());
            }
        }
        break;
    case 2004: {
        caption = "强化";
        // Colour 5 gives +1 and colour 6 gives +2. Colour 7 breaks the rule with +4, or +3 for
        // model 10001.
        int points = card.color - 4;
        if (card.color == 7) points = card.modelId == 10001 ? 3 : 4;
        value = fmt("+%d", points);
        valueTag = kTagCaptionValue;
        break;
    }
    default:
        break;
    }
    if (!caption.empty()) {
        if (engine::TextLabel* c = addLabel(this, caption, "Helvetica", 20, Vec2(12, 20))) c->setAnchorPoint(Vec2(0, 0.5f));
    }
    if (!value.empty()) {
        // Anchored on its right edge at 160, so longer numbers grow to the left, towards the
        // caption.
        if (engine::TextLabel* v = addLabel(this, value, "Arial-BoldMT", 22, Vec2(160, 20), Rgb(255, 255, 0), valueTag))
            v->setAnchorPoint(Vec2(1, 0.5f));
    }
    if (!cellWithoutFrame(iType)) {
        if (engine::Sprite* check = addSprite(this, "img_select.png", Vec2(150, 270))) {
            check->setTag(kTagCheck);
            check->setVisible(bSelected);
        }
    }
    return true;
}

void PlayerCardItem::createCardInfo(int type) {
    // A cell holds one face at most; a second call changes nothing.
    if (getChildByTag(kTagFace) != nullptr) return;
    int faceType = type;
    // A trainer card gets the trainer face before the type is looked at. Cells of type 2006 and
    // 2008 hand their own type on, and the rest use the one asked for.
    if (card.iModel != 0) faceType = PLAYERITEM_MODEL_TRAINERBIG;
    else if (iType == 2006 || iType == 2008) faceType = iType;
    // The face draws the same career look as the cell.
    const MSG_CARDINFO_RESPONSE copy = card;
    const CareerPlayerInfo view = career;
    const bool hasView = bHasCareer;
    PlayerCardItem* face = engine::createInitialised<PlayerCardItem>([&](PlayerCardItem* item) {
        // The last argument must stay false. With true, a trainer face would become a list cell,
        // which would call createCardInfo for another trainer face, and so on without end.
        return item->initWith(&copy, faceType, hasView ? &view : nullptr, false);
    });
    if (!face) return;
    // Set after the face is built, so its builder does not see it yet.
    face->compareCard = compareCard;
    const engine::Size size = getContentSize();
    // Centred across the cell, its top 2 below the cell's top edge.
    face->setPosition(size.width / 2, size.height - 2 - kBigFaceHeight * kFaceScale / 2);
    addChild(face, 1, kTagFace);
    // Goes by the cell's type, because the face was often built under another one and does not
    // know that it can be selected.
    switch (iType) {
    case 1000: case 2000: case 2001: case 2002: case 2004: case 2005: case 2006: case 2008:
        face->bSelectable = true;
        face->bSelected = bSelected;
        // The test avoids a second frame on a face that has already drawn one.
        if (face->getChildByTag(kTagCheck) == nullptr) face->addSelectFrame(face, kTagCheck, bSelected);
        break;
    default:
        break;
    }
}

// Flips the selection and brings the check marks in line: the item's own, the inner face's and the
// one on the back. Which of them exist depends on the type, so each is looked up and skipped if
// absent. It does not ask bSelectable; that is left to the caller.
void PlayerCardItem::chgStates() {
    bSelected = !bSelected;
    if (engine::Node* check = getChildByTag(kTagCheck)) check->setVisible(bSelected);
    if (auto* face = dynamic_cast<PlayerCardItem*>(getChildByTag(kTagFace))) {
        face->bSelected = bSelected;
        if (engine::Node* check = face->getChildByTag(kTagCheck)) check->setVisible(bSelected);
    }
    if (engine::Node* back = getChildByTag(kTagBack)) {
        if (engine::Node* check = back->getChildByTag(kTagBackCheck)) check->setVisible(bSelected);
    }
}

// Makes the level jump to double size and shrink back in 0.3 seconds. In a list cell the label
// belongs to the inner face, so a call on the cell does nothing.
void PlayerCardItem::showLv() {
    engine::Node* lv = getChildByTag(kTagLevel);
    if (!lv) return;
    lv->setScale(2);
    lv->runAction(engine::ScaleTo::create(0.3f, 1));
}

// Reaches the item and its direct children. Deeper nodes, such as the icon on a skill plate, are
// not set here.
void PlayerCardItem::setOpt(uint8_t opacity) {
    setOpacity(opacity);
    for (engine::Node* child : getChildren()) child->setOpacity(opacity);
}

// Called from the delayed callback in initBigFace, which holds only the node and no item. The node
// rises and falls by 8 in a round of two seconds.
void PlayerCardItem::cardMoveEff(engine::Node* node) {
    if (node) bob(node, 8, 1);
}

engine::Sprite* PlayerCardItem::createBack() {
    // The same test createCardInfo uses, so front and back agree on whether this is a trainer
    // card.
    engine::Sprite* back = card.iModel != 0 ? createTrainerBack() : createPlayerBack();
    // The same scale as the big face. The back is returned without being added to the item here.
    if (back) back->setScale(kFaceScale);
    return back;
}
