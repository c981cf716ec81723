/*
 * Builds and runs the detail view of one card in a plain, framed player, trainer or career layout.
 * Where title, trainer and bonus settings are given, the create functions store them before the
 * init runs, because the init already computes power and bonuses from them. The inits copy the
 * records they are given and hang their nodes under fixed tags, by which the later turns and folds
 * find them again. A finished touch becomes a turn, a swipe to a neighbouring lineup card or a
 * close, depending on newLayout, panelState, embedded and moving.
 */
#include "public/cards/ModelCard.h"
#include "public/cards/PlayerCardDetailLayer.h"
#include "public/cards/TacticBars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "career/CareerColorDiamond.h"
#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailOwner.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

using engine::Node;
using engine::Rgb;
using engine::Vec2;

// Index is the swipe place, value the lineup position (bUsed) standing there. Place 2 holds
// position 5, so swiping on from position 2 leads to position 5 and not to 3.
const int PlayerCardDetailLayer::kSwipeOrder[kLineupPlaces] = {1, 2, 5, 4, 3, 6, 7, 8, 9, 10};

namespace {

constexpr const char* kBoldFont = "Arial-BoldMT";
constexpr const char* kTextFont = "Helvetica";
// A card whose model has this type takes its power and free points from the career copy, when
// there is one, instead of from the card alone.
constexpr int kCareerTemplateType = 255;
constexpr int kCardTypeTrainer = PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG;
constexpr int kCardTypeDetail = 2010;
constexpr int kNationalStatsModel = 100;
constexpr float kOrbitFactor = 0.076f;
constexpr float kOrbitRadius = 2;
const Rgb kBonusYellow(255, 252, 0);
const Rgb kTagYellow(222, 222, 0);
const Rgb kPowerOutline(11, 102, 185);
const char* const kRowCaptions[3] = {"进攻 :", "防守 :", "组织 :"};
const char* const kAttrCaptions[3] = {"进攻", "防守", "组织"};

template <typename... Args>
std::string fmt(const char* format, Args... args) {
    // Text longer than 95 characters is cut, not overrun; the formats used here are short
    // captions, numbers and picture names.
    char buf[96];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

Rgb qualityColour(int quality) {
    // The clamp comes before the subtraction, so quality 0 reads entry 0 and quality 9 reads entry
    // 6.
    return arrQualityRGB[std::clamp(quality, 1, 7) - 1];
}

// Falls back to an empty sprite when the file gives none, so callers can measure it, place it and
// hang children on it without a null check.
engine::Sprite* picture(const std::string& file) {
    engine::Sprite* s = engine::Sprite::create(file);
    return s ? s : engine::Sprite::create();
}

// Adds the label to the parent itself and returns it for further styling. The result is null when
// no label could be made, so a caller that goes on using it has to check.
engine::TextLabel* text(Node* parent, const std::string& s, const char* font, float size, const Vec2& at,
                        const Vec2& anchor, const Rgb& colour = Rgb(255, 255, 255), int z = 0) {
    engine::TextLabel* l = engine::TextLabel::create(s, font, size);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    l->setColor(colour);
    parent->addChild(l, z);
    return l;
}

// Only the part of the width right of the anchor counts: at x 93 and 40 wide, anchor 0 gives 133
// and anchor 0.5 gives 113. The node's scale is not considered, and a null node gives 0.
float rightEdge(const Node* n) {
    return n ? n->getPositionX() + n->getContentSize().width * (1 - n->getAnchorPoint().x) : 0;
}

// The tag ids a card carries: its count held to the slots, empty ids skipped.
std::vector<int> tagIdsOf(const MSG_CARDINFO_RESPONSE& card) {
    std::vector<int> ids;
    const int n = std::min<int>(card.tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < n; ++i) {
        // Repeated ids stay in the list, so a tag held twice adds its percentages twice in
        // addAttributeRows.
        if (card.tagId[i] != 0) ids.push_back(card.tagId[i]);
    }
    return ids;
}

// The plain layout's tag lines: 32 px above, level with and 33 px below the
// centre of the tag's background.
constexpr float kPlainTagRise[3] = {32, 0, -33};

// The three attack, defence and assist captions of a tag, beside its icon,
// at y + rise[k].
void tagLines(Node* parent, const TagInfo& tag, float x, float y0, const float (&rise)[3], const char* arrow,
              float arrowDx, float valueDx) {
    // The order has to match kRowCaptions, since one index k picks the caption, the height and the
    // value of a line.
    const int adds[3] = {tag.att_add, tag.def_add, tag.ass_add};
    for (int k = 0; k < 3; ++k) {
        const float y = y0 + rise[k];
        engine::TextLabel* caption = text(parent, kRowCaptions[k], kBoldFont, 20, Vec2(x, y), Vec2(0, 0.5f));
        if (engine::Sprite* a = engine::Sprite::create(arrow)) {
            a->setPosition(x + arrowDx, y);
            parent->addChild(a);
        }
        // The percent sign is passed as a character argument, so the format string needs no
        // escaped one.
        text(parent, fmt("%d%c", adds[k], '%'), kBoldFont, 20, Vec2(x + valueDx, y), Vec2(0, 0.5f), kTagYellow);
        (void)caption;
    }
}

engine::OrbitTurn* orbit(float seconds, float z, float dz) {
    return engine::OrbitTurn::create(seconds, kOrbitRadius, 0, z, dz, 0, 0);
}

// Reads the values by fixed position: 8 to 10 are the skill ids, 11 to 13 their levels, 14 the tag
// count and 15 to 18 the tag ids. The two counts are clamped to their slots, while the narrow
// fields just keep the low bits, so a model id of 65537 would become 1.
MSG_CARDINFO_RESPONSE cardFromValues(const int (&v)[22]) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = uint32_t(v[0]);
    c.modelId = uint16_t(v[1]);
    c.color = uint8_t(v[2]);
    c.iLevel = uint16_t(v[3]);
    c.exp = v[4];
    c.bUsed = uint8_t(v[5]);
    c.bLock = uint8_t(v[6]);
    c.iSkNum = std::clamp(v[7], 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
    for (int i = 0; i < 3; ++i) {
        c.skId[i] = uint16_t(v[8 + i]);
        c.sk[i] = uint8_t(v[11 + i]);
    }
    c.tag = uint8_t(std::clamp(v[14], 0, MSG_CARDINFO_RESPONSE::kTagSlots));
    for (int i = 0; i < 4; ++i) c.tagId[i] = uint8_t(v[15 + i]);
    c.iModel = v[19];
    c.iStrengthenNum = uint8_t(v[20]);
    c.iDivisionUse = uint8_t(v[21]);
    // Zero and not the record's start value, which would mark the percentage as still to be
    // computed.
    c.iBuffAdd = 0;
    return c;
}

// Records do not copy (they may hold a frame): the fields the panel shows, texts included.
std::unique_ptr<MSG_CAREERPLAYER_INFO> copyCareer(const MSG_CAREERPLAYER_INFO& from) {
    // A field not listed here keeps the new record's start value, so any further career field the
    // panel comes to read must be added to this list.
    auto to = std::make_unique<MSG_CAREERPLAYER_INFO>();
    to->length = from.length;
    to->id = from.id;
    to->cardId = from.cardId;
    to->modelId = from.modelId;
    to->color = from.color;
    to->iLevel = from.iLevel;
    to->exp = from.exp;
    to->bUsed = from.bUsed;
    to->iPlayerValue1 = from.iPlayerValue1;
    to->iSkNum = from.iSkNum;
    std::copy(std::begin(from.skId), std::end(from.skId), std::begin(to->skId));
    std::copy(std::begin(from.sk), std::end(from.sk), std::begin(to->sk));
    to->tag = from.tag;
    std::copy(std::begin(from.tagId), std::end(from.tagId), std::begin(to->tagId));
    to->iStrengthenNum = from.iStrengthenNum;
    to->iDivisionUse = from.iDivisionUse;
    to->iFreeatt = from.iFreeatt;
    to->iFreedef = from.iFreedef;
    to->iFreeass = from.iFreeass;
    to->iLookLen = from.iLookLen;
    to->sLook = from.sLook;
    to->iNameLen = from.iNameLen;
    to->sName = from.sName;
    return to;
}

}  // namespace

// ---------------------------------------------------------------- creators

PlayerCardDetailLayer::PlayerCardDetailLayer() {
    // -1 marks a place without a card; swipe refuses to move to such a place.
    std::fill(std::begin(lineupSlots), std::end(lineupSlots), -1);
}

PlayerCardDetailLayer::~PlayerCardDetailLayer() = default;

// Shared by the create functions: makes the panel, lets the given init fill it and hands it out
// autoreleased. The init runs before build returns, so lambdas may capture the caller's locals by
// reference. A caller that wants to keep the panel has to add it to a parent.
template <typename Init>
static PlayerCardDetailLayer* build(Init init) {
    auto* panel = new PlayerCardDetailLayer();
    if (!init(panel)) {
        // The panel has not been autoreleased yet, so it is deleted directly, along with whatever
        // the init had built so far.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Chooses the layout by iModel: 0 gives the framed player view, 1 the trainer view, anything else
// the plain view. The unnamed int is ignored.
PlayerCardDetailLayer* PlayerCardDetailLayer::createWithCardNew(const MSG_CARDINFO_RESPONSE* card, bool swipeAllowed,
                                                                int, bool inLineup, int titleId, int trainerModel,
                                                                int trainerStrength, int bonusMode) {
    if (!card) return nullptr;
    return build([&](PlayerCardDetailLayer* p) {
        p->titleId = titleId;
        p->trainerModel = trainerModel;
        p->trainerStrength = trainerStrength;
        p->bonusMode = bonusMode;
        if (card->iModel == 0) return p->initWithCardNew(card, nullptr, swipeAllowed, inLineup);
        // initWithCardNew passes on to initTrainerLayout before it would store the swipe and
        // lineup flags, so a trainer panel is not swiped.
        if (card->iModel == 1) return p->initWithCardNew(card, nullptr, false, false);
        return p->initWithCard(card);
    });
}

// Unlike createWithCardNew this has no way to the plain layout: any iModel other than 0 ends in
// the trainer layout. A null career is allowed and makes the init use the app's career record, if
// it has one.
PlayerCardDetailLayer* PlayerCardDetailLayer::createWithCareerMsg(const MSG_CARDINFO_RESPONSE* card,
                                                                  const MSG_CAREERPLAYER_INFO* career,
                                                                  bool swipeAllowed, int, bool inLineup, int titleId,
                                                                  int trainerModel, int trainerStrength,
                                                                  int bonusMode) {
    if (!card) return nullptr;
    return build([&](PlayerCardDetailLayer* p) {
        p->titleId = titleId;
        p->trainerModel = trainerModel;
        p->trainerStrength = trainerStrength;
        p->bonusMode = bonusMode;
        return p->initWithCardNew(card, career, swipeAllowed, inLineup);
    });
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createWithCard(const MSG_CARDINFO_RESPONSE* card, bool swipeAllowed,
                                                             int flag) {
    if (!card) return nullptr;
    // A copy, so that clearing the stored percentage for flag 1 leaves the caller's record
    // untouched. The panel copies it once more, so this local may go when the function returns.
    MSG_CARDINFO_RESPONSE shown = *card;
    return build([&](PlayerCardDetailLayer* p) {
        if (flag == 1) {
            p->bonusMode = PlayerAttributeUtils::kModeStored;
            shown.iBuffAdd = 0;
            p->trainerModel = 0;
            p->trainerStrength = 0;
        }
        // Every non-player card gets the plain layout here, trainers included, whereas
        // createWithCardNew gives a trainer the framed one.
        if (shown.iModel != 0) return p->initWithCard(&shown);
        return p->initWithCardNew(&shown, nullptr, swipeAllowed, false);
    });
}

// Either record may be null: initWithCareer fills the gap from the other one or from the app, and
// fails only when neither a card nor a career record can be found. The alone mode leaves title and
// trainer additions out.
PlayerCardDetailLayer* PlayerCardDetailLayer::createWithCareer(const MSG_CARDINFO_RESPONSE* card,
                                                               const MSG_CAREERPLAYER_INFO* career) {
    return build([&](PlayerCardDetailLayer* p) {
        p->titleId = 0;
        p->trainerModel = 0;
        p->trainerStrength = 0;
        p->bonusMode = PlayerAttributeUtils::kModeAlone;
        return p->initWithCareer(card, career);
    });
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createWithCardFromList(const MSG_CARDINFO_RESPONSE* card) {
    if (!card) return nullptr;
    return build([&](PlayerCardDetailLayer* p) { return p->initWithCard(card); });
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createByLua(int modelId, int n) {
    // The double remainder brings any n into 0 to 9, negative ones too: 23 gives 3, and -3 gives
    // -3 + 10 = 7. A single remainder would leave -3 negative.
    MSG_CARDINFO_RESPONSE card = ModelCard::create(modelId, ((n % 10) + 10) % 10);
    const int type = PlayerAttributeUtils::getTypeByModelId(modelId);
    // The tag has to be on the record before the panel is created, because the init copies the
    // card and draws the tag rows from that copy.
    if (type == 8 || type == 9) {
        card.tag = 1;
        card.tagId[0] = 1;
    }
    PlayerCardDetailLayer* p = createWithCardNew(&card, false, 0, false, -1, -1, -1, -1);
    if (p) {
        if (Node* c = p->getChildByTag(kTagContainer)) {
            // The init stands the container 52 above the window's middle; a panel opened this way
            // is moved down to the middle itself.
            c->setPositionY(engine::Director::getInstance()->getWinSize().height / 2);
        }
    }
    return p;
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createWithParaByLua(const int (&values)[22]) {
    const MSG_CARDINFO_RESPONSE card = cardFromValues(values);
    return createWithCardNew(&card, false, 0, false, -1, -1, -1, -1);
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createCareerWithParaByLua(const int (&values)[22], int freeAtt,
                                                                        int freeDef, int freeAss,
                                                                        const std::string& name,
                                                                        const std::string& number) {
    const MSG_CARDINFO_RESPONSE card = cardFromValues(values);
    CareerPlayerInfo info;
    info.iFreeatt = freeAtt;
    info.iFreedef = freeDef;
    info.iFreeass = freeAss;
    std::unique_ptr<MSG_CAREERPLAYER_INFO> career =
        PlayerAttributeUtils::getCareerPlayerMsg(&card, name, number, info);
    // initWithCareer copies both records, so the local card and the owned career record may end
    // with this function.
    return createWithCareer(&card, career.get());
}

PlayerCardDetailLayer* PlayerCardDetailLayer::createWithMsgByLua(const MSG_CARDINFO_RESPONSE* card, int) {
    if (!card) return nullptr;
    // The script's record stays as it is; the panel shows it without a stored percentage.
    MSG_CARDINFO_RESPONSE shown = *card;
    shown.iBuffAdd = 0;
    PlayerCardDetailLayer* p = createWithCardNew(&shown, false, 0, false, -1, -1, -1, -1);
    // Only the framed and trainer layouts have a container to move. The plain layout, which iModel
    // 2 gets, places its card straight on the layer.
    if (p && shown.iModel != 2) {
        if (Node* c = p->getChildByTag(kTagContainer)) {
            c->setPositionY(engine::Director::getInstance()->getWinSize().height / 2);
        }
    }
    return p;
}

// ---------------------------------------------------------------- plain layout

bool PlayerCardDetailLayer::initWithCard(const MSG_CARDINFO_RESPONSE* card) {
    if (!card || !initWithColor(engine::Rgba(0, 0, 0, 190))) return false;
    app = GameApp::getInstance();
    cardCopy = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const std::vector<int> tags = tagIdsOf(*card);
    const bool trainer = card->iModel == 1;
    PlayerCardItem* view = PlayerCardItem::createWithInfo(card, trainer ? kCardTypeTrainer : kCardTypeDetail);
    if (!view) return false;
    // With tags, the card moves 50 to the right to make room for the tag column, whose backgrounds
    // stand 260 left of the middle.
    const Vec2 at(tags.empty() ? win.width / 2 : win.width / 2 + 50, win.height / 2);
    view->setPosition(at);
    addChild(view, 1, kTagCard);
    // The back waits hidden at z 0 under the front at z 1. turnPlain needs both nodes, so a card
    // for which no back could be made does not turn.
    if (engine::Sprite* back = view->createBack()) {
        back->setPosition(at);
        back->setVisible(false);
        addChild(back, 0, kTagCardBack);
    }
    // Each tag slot keeps its place, so a slot left empty leaves its gap.
    const int n = std::min<int>(card->tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < n; ++i) {
        if (card->tagId[i] == 0) continue;
        const TagInfo tag = PlayerAttributeUtils::getPlayerTagById(card->tagId[i]);
        // Slots go down in steps of 110 from 150 above the middle: slot 0 at +150, slot 1 at +40,
        // slot 2 at -70, slot 3 at -180.
        const Vec2 bgAt(win.width / 2 - 260, win.height / 2 + 150 - 110 * float(i));
        if (engine::Sprite* bg = engine::Sprite::create("tagbg.png")) {
            bg->setPosition(bgAt);
            addChild(bg);
        }
        if (engine::Sprite* icon = engine::Sprite::create("tagicon.png")) {
            icon->setPosition(bgAt.x - 80, bgAt.y);
            addChild(icon);
            if (engine::Sprite* t = engine::Sprite::create(fmt("tag%d.png", tag.tagId))) {
                t->setPosition(icon->getPosition());
                addChild(t, 1);
            }
        }
        tagLines(this, tag, bgAt.x + 15, bgAt.y, kPlainTagRise, "pvp_dir_green.png", 75, 105);
    }
    popCard(view, 1.25f, 1);
    return true;
}

// ---------------------------------------------------------------- framed layouts

bool PlayerCardDetailLayer::initWithCardNew(const MSG_CARDINFO_RESPONSE* card, const MSG_CAREERPLAYER_INFO* career,
                                            bool swipe, bool lineup) {
    if (!card || !initWithColor(engine::Rgba(0, 0, 0, 190))) return false;
    app = GameApp::getInstance();
    newLayout = true;
    // Trainers leave here, before the career copy and the lineup are set up, as neither has a part
    // in their layout.
    if (card->iModel != 0) return initTrainerLayout(card);

    swipeAllowed = swipe;
    inLineup = lineup;
    // The record passed in wins over the app's own. With neither, careerCopy stays null, and the
    // code below falls back to the card's own values.
    if (career) {
        careerCopy = copyCareer(*career);
    } else if (app->careerPlayerInfo) {
        careerCopy = copyCareer(*app->careerPlayerInfo);
    }
    cardCopy = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    // Has to follow the lines above: it reads inLineup to decide whether to do anything, and
    // cardCopy to find this card's place.
    initLineup();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    Node* container = Node::create();
    container->setContentSize(engine::Size(kContainerWidth, kContainerHeight));
    container->setAnchorPoint(Vec2(0.5f, 0.5f));
    container->setPosition(win.width / 2, win.height / 2 + 52);
    addChild(container, 0, kTagContainer);

    PlayerCardItem* view = PlayerCardItem::createWithCareerInfo(card, careerCopy.get(), kCardTypeDetail);
    // Returning false makes build delete the panel, and with it the container already added.
    if (!view) return false;
    const Vec2 cardAt(153, 229);
    view->setPosition(cardAt);
    container->addChild(view, 1, kTagCard);

    // addAttributeRows tests the same type before it adds the free points, so the power and the
    // rows draw on the same career record.
    const bool careerTemplate = PlayerAttributeUtils::getTypeByModelId(card->modelId) == kCareerTemplateType;
    const int power = careerTemplate && careerCopy
                          ? PlayerAttributeUtils::getCareerPower(careerCopy.get(), bonusMode, titleId, trainerModel,
                                                                 trainerStrength)
                          : PlayerAttributeUtils::getPower(card, bonusMode, titleId, trainerModel, trainerStrength);
    if (engine::Sprite* alert = engine::Sprite::create("alert_bg.png")) {
        // In the container's space this is 229 - 229 - 71 = -71, so the power plate hangs below
        // the container's lower edge.
        alert->setPosition(cardAt.x, cardAt.y - 229 - 71);
        container->addChild(alert);
        const engine::Size s = alert->getContentSize();
        if (engine::TextLabel* l = text(alert, fmt("实力:%d", power), kBoldFont, 30, Vec2(s.width / 2, s.height / 2),
                                        Vec2(0.5f, 0.5f))) {
            GameUtil::createStroke(l, kPowerOutline, false, 1);
        }
    }
    addPlayerPanels(container, cardAt, false);
    popCard(view, 1.25f, 1);
    // Creation always ends with a panel that is not embedded, so setEmbedded must be called after
    // it, as swipe does.
    embedded = false;
    return true;
}

// Fills lineupSlots with indices into the app's lineList, ordered by swipe place, and finds this
// card's own place. Outside a lineup, or without a list, everything stays -1 and swipe does
// nothing.
void PlayerCardDetailLayer::initLineup() {
    std::fill(std::begin(lineupSlots), std::end(lineupSlots), -1);
    lineupIndex = -1;
    if (!inLineup || !app || !app->lineList) return;
    // Turns a lineup position into its swipe place, the reverse of kSwipeOrder: position 5 gives
    // 2. A position not in the table, such as that of a card outside the lineup, gives -1.
    auto placeOf = [](int position) {
        for (int p = 0; p < kLineupPlaces; ++p) {
            if (kSwipeOrder[p] == position) return p;
        }
        return -1;
    };
    const std::vector<MSG_CARDINFO_RESPONSE>& cards = app->lineList->arrCard;
    for (size_t i = 0; i < cards.size(); ++i) {
        const int place = placeOf(cards[i].bUsed);
        // Should two cards claim one position, the later one in the list takes the slot.
        if (place >= 0) lineupSlots[place] = int(i);
    }
    if (cardCopy->iModel == 0) {
        lineupIndex = placeOf(cardCopy->bUsed);
        // swipe reads this tag from the new panel and hands it to addChild, so the tag keeps
        // telling the place after the change.
        if (lineupIndex >= 0) setTag(kTagLineupBase + lineupIndex);
    }
}

void PlayerCardDetailLayer::addPlayerPanels(Node* container, const Vec2& cardAt, bool career) {
    engine::Sprite* left = picture("left_info_bg.png");
    engine::Sprite* right = picture("right_info_bg.png");
    const float gap = career ? 30 : 15;
    // Each panel is anchored on the edge facing the card, so that when its x scale grows from 0 it
    // unfolds away from the card and not across it.
    left->setAnchorPoint(Vec2(1, 0.5f));
    right->setAnchorPoint(Vec2(0, 0.5f));
    if (career) {
        left->setPosition(-30, cardAt.y);
        right->setPosition(337, cardAt.y);
    } else {
        // For the usual card at x 153 the left panel ends at 153 - 153 - 15 = -15 and the right
        // one begins at 153 + 153 + 15 = 321, leaving 15 free on both sides of a 306 wide card
        // area.
        left->setPosition(cardAt.x - 153 - gap, cardAt.y);
        right->setPosition(cardAt.x + 153 + gap, cardAt.y);
    }
    // Both start folded to no width but full height. Rows and skills are built as their children
    // and so appear with them when foldSidePanels opens them.
    left->setScale(0, 1);
    right->setScale(0, 1);
    container->addChild(left, 0, kTagLeftPanel);
    container->addChild(right, 0, kTagRightPanel);
    addAttributeRows(left, career);
    addSkills(left, career);
    showAttrInfoRight(right);
}

// Writes the three attribute rows, each as the base value and, if there is any, a yellow bonus,
// followed by the strengthening and salary line. The base values come from the model, colour,
// level and strengthening; tags, title, trainer and buff only enter the bonus.
void PlayerCardDetailLayer::addAttributeRows(Node* left, bool career) {
    const MSG_CARDINFO_RESPONSE& card = *cardCopy;
    const engine::Value* model = &tables::entryOf(PLIST_MODEL, card.modelId);
    const int mode = career ? PlayerAttributeUtils::kModeAlone : bonusMode;
    const PlayerAttribute base = PlayerAttributeUtils::getAttributeUtilsByModel(
        model, card.color, card.iLevel, card.iStrengthenNum, card.modelId, mode, card.iBuffAdd);
    // Percentages in the order attack, defence, assist, added up from all sources before they are
    // applied once to the base value.
    int pct[3] = {0, 0, 0};
    for (int id : tagIdsOf(card)) {
        const TagInfo t = PlayerAttributeUtils::getPlayerTagById(id);
        pct[0] += t.att_add;
        pct[1] += t.def_add;
        pct[2] += t.ass_add;
    }
    // In the alone mode, and on the career layout, only the card's own tags count; title, trainer
    // and buff percentages are left out.
    if (!career && bonusMode != PlayerAttributeUtils::kModeAlone) {
        const PlayerAttribute title = GameUtil::getPlayerTitleAddByPos(card.bUsed, titleId);
        const PlayerAttribute trainer = GameUtil::getPlayerTrainerAddByPos(card.bUsed, trainerModel, trainerStrength);
        pct[0] += title.iAttack + trainer.iAttack + base.iBuffAdd;
        pct[1] += title.iDefence + trainer.iDefence + base.iBuffAdd;
        pct[2] += title.iAssist + trainer.iAssist + base.iBuffAdd;
    }
    int freePoints[3] = {0, 0, 0};
    const bool careerTemplate = PlayerAttributeUtils::getTypeByModelId(card.modelId) == kCareerTemplateType;
    // Free points are absolute amounts, not percentages, and so are kept apart from pct.
    if ((career || careerTemplate) && careerCopy) {
        freePoints[0] = careerCopy->iFreeatt;
        freePoints[1] = careerCopy->iFreedef;
        freePoints[2] = careerCopy->iFreeass;
    }
    const int values[3] = {base.iAttack, base.iDefence, base.iAssist};
    const float rows[3] = {410, 363, 316};
    for (int k = 0; k < 3; ++k) {
        text(left, kAttrCaptions[k], kBoldFont, 22, Vec2(13, rows[k]), Vec2(0, 0.5f));
        engine::TextLabel* value = text(left, fmt("%d", values[k]), kBoldFont, 22, Vec2(13 + 80, rows[k]),
                                        Vec2(0, 0.5f), qualityColour(card.color));
        if (pct[k] > 0 || freePoints[k] > 0) {
            // With a base of 250, 15 percent and 4 free points this is 37.5 + 4 = 41.5, shown as
            // +41, since the conversion to int drops the fraction.
            const float bonus = float(values[k]) * (float(pct[k]) / 100.0f) + float(freePoints[k]);
            // The bonus starts where the base number ends, so it moves along with the number's
            // width.
            text(left, fmt("+%d", int(bonus)), kBoldFont, 22, Vec2(rightEdge(value), rows[k]), Vec2(0, 0.5f),
                 kBonusYellow);
        }
    }
    // Both captions stand for the same iStrengthenNum; the career layout only words it
    // differently.
    text(left, career ? "特训" : "强化", kBoldFont, 22, Vec2(13, 269), Vec2(0, 0.5f));
    text(left, fmt("+%d", int(card.iStrengthenNum)), kBoldFont, 22, Vec2(13 + 55, 269), Vec2(0, 0.5f), kBonusYellow);
    text(left, "工资", kBoldFont, 22, Vec2(123, 269), Vec2(0, 0.5f));
    text(left, fmt("%dw", PlayerAttributeUtils::getSalaryByColor(card.color)), kBoldFont, 22, Vec2(123 + 52, 269),
         Vec2(0, 0.5f), kBonusYellow);
}

void PlayerCardDetailLayer::addSkills(Node* left, bool) {
    const MSG_CARDINFO_RESPONSE& card = *cardCopy;
    for (int slot = 1; slot <= MSG_CARDINFO_RESPONSE::kSkillSlots; ++slot) {
        const int id = card.skId[slot - 1];
        // The row is skipped, not closed up, so the other skills keep the heights of their slots.
        if (id == 0) continue;
        const SkillDes skill = PlayerAttributeUtils::getSkNameBySkillId(id, card.sk[slot - 1]);
        engine::Sprite* image = picture(skill.sImg);
        // Slots 1, 2 and 3 stand at y 200, 120 and 40.
        const Vec2 at(40, 280 - 80 * float(slot));
        image->setPosition(at);
        image->setScale(0.8f);
        left->addChild(image);
        // Half the drawn size: the factor repeats the 0.8 scale set above and has to change with
        // it, or the texts would no longer line up with the picture's edges.
        const float half = image->getContentSize().width * 0.8f / 2;
        const float halfH = image->getContentSize().height * 0.8f / 2;
        engine::TextLabel* name = text(left, skill.sName, kTextFont, 18, Vec2(at.x + half + 5, at.y + halfH),
                                       Vec2(0, 1), qualityColour(skill.iQuailty));
        if (engine::TextLabel* level = text(left, fmt("%d", int(card.sk[slot - 1])), kBoldFont, 24,
                                            Vec2(at.x + half, at.y - halfH), Vec2(1, 0), kBonusYellow)) {
            GameUtil::createStroke(level, Rgb(0, 0, 0), false, 2);
        }
        // The name hangs from its top edge, so its lower end is y minus its height, and the
        // description begins 3 below that. Without a name label the picture's middle is used.
        const float nameBottom = name ? name->getPositionY() - name->getContentSize().height : at.y;
        if (engine::TextLabel* des = engine::TextLabel::create(skill.sDes, kTextFont, 18, engine::Size(166, 60),
                                                               engine::TextHAlignment::Left)) {
            des->setAnchorPoint(Vec2(0, 1));
            des->setPosition(at.x + half + 5, nameBottom - 3);
            left->addChild(des);
        }
    }
}

void PlayerCardDetailLayer::showAttrInfoRight(Node* right) {
    // Each slot has its own row: an empty slot leaves its row empty.
    const float rows[MSG_CARDINFO_RESPONSE::kTagSlots] = {381, 272, 163, 54};
    const int n = std::min<int>(cardCopy->tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < n; ++i) {
        if (cardCopy->tagId[i] == 0) continue;
        const TagInfo tag = PlayerAttributeUtils::getPlayerTagById(cardCopy->tagId[i]);
        engine::Sprite* icon = picture("tagicon.png");
        icon->setPosition(56, rows[i]);
        right->addChild(icon);
        if (engine::Sprite* t = engine::Sprite::create(fmt("tag%d.png", tag.tagId))) {
            t->setPosition(icon->getPosition());
            right->addChild(t, 1);
        }
        const float half = icon->getContentSize().height / 2;
        const float x = 56 + icon->getContentSize().width / 2 + 10;
        // The three lines sit level with the icon's upper edge, middle and lower edge, so they
        // spread with the height of the picture.
        const float rise[3] = {half, 0, -half};
        tagLines(right, tag, x, rows[i], rise, "playerdt_arr.png", 70, 90);
    }
}

// Builds the trainer view from two nodes: the container with the card and its back, and behind it
// the attribute panel with the tactic rows. The panel and its groups start folded; turnTrainer
// opens and closes them.
bool PlayerCardDetailLayer::initTrainerLayout(const MSG_CARDINFO_RESPONSE* card) {
    trainerLayout = true;
    cardCopy = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* attr = picture("AttrInfo_Bg.png");
    const engine::Size as = attr->getContentSize();
    // Anchored at its lower left corner, the panel is centred by hand with half the spare room on
    // each side, and it unfolds from its left edge to the right.
    attr->setAnchorPoint(Vec2(0, 0));
    attr->setPosition((win.width - as.width) / 2, (win.height - as.height) / 2);

    Node* container = Node::create();
    container->setContentSize(engine::Size(kContainerWidth, kContainerHeight));
    container->setAnchorPoint(Vec2(0.5f, 0.5f));
    container->setPosition(win.width / 2, win.height / 2 + 229 - as.height / 2);
    const Vec2 cardAt(153, 229);
    engine::Sprite* bg = picture(fmt("cardbg_bg_new_%d.png", std::clamp<int>(card->color, 1, 7)));
    bg->setPosition(cardAt);
    container->addChild(bg, 0, kTagCardBack);
    PlayerCardItem* view = PlayerCardItem::createWithInfo(card, kCardTypeTrainer);
    if (!view) return false;
    view->setPosition(cardAt);
    container->addChild(view, 1, kTagCard);

    // tacticRow fetches its icons by frame name, so the sheets have to be loaded before the first
    // row is made.
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(card->modelId, card);
    // Holds both counts to what is laid out: at most six tactics, and never more innate ones than
    // there are in all. With iNum 5 and iInnateNum 3, rows 0 to 2 are innate and 3 to 4 learned.
    const int total = std::clamp(info.iNum, 0, 6);
    const int innate = std::clamp(info.iInnateNum, 0, total);

    // Made only to measure a row; it is not added to any parent.
    engine::Sprite* rowSize = picture("trainer_skill_bg1.png");
    const engine::Size rs = rowSize->getContentSize();
    Node* tactics = Node::create();
    tactics->setContentSize(rs);
    tactics->setPosition(kContainerWidth, 0);
    attr->addChild(tactics, 0, kTagTactics);
    for (int k = 0; k < innate; ++k) {
        // An innate tactic shows the level the card itself has reached, as far as the card has
        // skill slots, and beyond those the level from the table lookup.
        const int level = k < MSG_CARDINFO_RESPONSE::kSkillSlots ? card->sk[k] : info.arrTactics[k].level;
        if (Node* row = tacticRow(info.arrTactics[k], level)) {
            // Innate rows stand at y 290, 180 and 70, and so on in steps of 110.
            row->setPosition(rs.width / 2, 290 - 110 * float(k));
            tactics->addChild(row);
        }
    }
    if (total > 3) {
        Node* learned = Node::create();
        learned->setPosition(tactics->getPositionX() + rs.width, 0);
        // m counts the rows down from the top, so at most three learned tactics fit. With a row 80
        // high they stand at y 229, 127 and 25.
        for (int j = innate, m = 2; j < total && m >= 0; ++j, --m) {
            if (Node* row = tacticRow(info.arrTactics[j], info.arrTactics[j].level)) {
                row->setAnchorPoint(Vec2(0, 0));
                row->setPosition(0, (rs.height + 22) * float(m) + 25);
                learned->addChild(row);
            }
        }
        // Folded separately from the panel around it, because turnTrainer opens this group later
        // than the rest.
        learned->setScale(0, 1);
        attr->addChild(learned, 0, kTagLearnedGroup);
    }
    tactics->setScale(0, 1);
    attr->setScale(0, 1);
    addChild(attr, 0, kTagAttrPanel);
    addChild(container, 1, kTagContainer);
    popCard(view, 1.25f, 1);
    embedded = false;
    return true;
}

// Draws one tactic: icon, name, level and value bars, and the bonus part only when the tactic has
// bonuses. The level is a parameter because innate rows use the card's level and not the one
// stored in the tactic.
Node* PlayerCardDetailLayer::tacticRow(const TacticsInfo& tactic, int level) {
    engine::Sprite* row = picture("trainer_skill_bg1.png");
    const engine::Size rs = row->getContentSize();
    if (engine::Sprite* icon = engine::Sprite::createWithFrameName(fmt("tactic_%d.png", tactic.id))) {
        icon->setPosition(30, rs.height / 2 + 10);
        icon->setScale(0.6f);
        row->addChild(icon);
    }
    text(row, tactic.name, kBoldFont, 14, Vec2(5, 15), Vec2(0, 0.5f), qualityColour(tactic.quality));
    // z 2 keeps the number above the icon, which lies at z 0 and reaches under it.
    text(row, fmt("%d", level), kBoldFont, 13, Vec2(50, 30), Vec2(0.5f, 0.5f), Rgb(255, 255, 255), 2);

    TacticBars::drawValues(row, tactic, level, {74, 29, 102, 67, 13, 13, 0});
    if (tactic.buffNum > 0) {
        text(row, "战术效果", kBoldFont, 15, Vec2(235, 70), Vec2(0.5f, 0.5f), qualityColour(tactic.quality));
        TacticBars::drawBonuses(row, tactic, 43, 210, 0.5f, 237);
    }
    return row;
}

// ---------------------------------------------------------------- career layout

bool PlayerCardDetailLayer::initWithCareer(const MSG_CARDINFO_RESPONSE* card, const MSG_CAREERPLAYER_INFO* career) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 1))) return false;
    app = GameApp::getInstance();
    newLayout = true;
    // The career copy is settled before the card, because a null card is rebuilt from it below.
    if (career) {
        careerCopy = copyCareer(*career);
    } else if (app->careerPlayerInfo) {
        careerCopy = copyCareer(*app->careerPlayerInfo);
    }
    if (card) {
        cardCopy = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    } else if (careerCopy) {
        // Only the fields the panels read are carried over; the rest, iModel among them, keep the
        // new record's start values.
        cardCopy = std::make_unique<MSG_CARDINFO_RESPONSE>();
        cardCopy->cardId = careerCopy->cardId;
        cardCopy->modelId = careerCopy->modelId;
        cardCopy->color = careerCopy->color;
        cardCopy->iLevel = careerCopy->iLevel;
        cardCopy->iStrengthenNum = careerCopy->iStrengthenNum;
        cardCopy->tag = careerCopy->tag;
        std::copy(std::begin(careerCopy->tagId), std::end(careerCopy->tagId), std::begin(cardCopy->tagId));
        cardCopy->bUsed = careerCopy->bUsed;
        cardCopy->iSkNum = careerCopy->iSkNum;
        std::copy(std::begin(careerCopy->skId), std::end(careerCopy->skId), std::begin(cardCopy->skId));
        std::copy(std::begin(careerCopy->sk), std::end(careerCopy->sk), std::begin(cardCopy->sk));
    } else {
        return false;
    }

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The backdrop fills the window: 16-bit colour is enough and halves its memory.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* backdrop = engine::Sprite::create("home_bg.png");
    // The default format applies to every texture loaded from here on, so it goes back to full
    // colour right after this one picture, whether or not the picture could be loaded.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (backdrop) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop);
    }
    Node* container = Node::create();
    container->setContentSize(engine::Size(kContainerWidth, kContainerHeight));
    container->setAnchorPoint(Vec2(0.5f, 0.5f));
    container->setPosition(win.width / 2, win.height / 2 + 52);
    addChild(container, 0, kTagContainer);
    CareerColorDiamond* badge = CareerColorDiamond::createWithInfo(careerCopy.get());
    if (badge) {
        badge->setPosition(78, 249);
        container->addChild(badge, 1);
    }
    CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(careerCopy.get(), false, true);
    if (!figure) return false;
    figure->setPosition(233, 214);
    container->addChild(figure, 1, kTagCard);
    addPlayerPanels(container, Vec2(153, 214), true);

    if (badge) popCard(badge, 1.2f, 1.0f);
    popCard(figure, 0.7f, 0.65f);
    // The pop takes 0.2 + 0.05 seconds, so the side panels begin to unfold just as the figure
    // comes to rest.
    foldSidePanels(true, 0.25f);
    // This layout starts with its panels open, so the first tap on the container folds them.
    panelState = 1;

    if (cardCopy->iModel == kNationalStatsModel) {
        MyMenuItem* stats =
            MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(PlayerCardDetailLayer::doStats));
        if (stats) {
            stats->addString("数据统计", 34);
            stats->setPosition(win.width / 2 + 265, win.height / 2 - 260);
            engine::Menu* menu = engine::Menu::createWithItem(stats);
            stats->setTag(kTagStatsButton);
            menu->setPosition(0, 0);
            addChild(menu, 3, kTagStatsMenu);
        }
    }
    embedded = false;
    return true;
}

void PlayerCardDetailLayer::doStats(engine::RefCounted*) {
    DetailFactories::Args args;
    args.a = int(cardCopy->cardId);
    args.b = 1;  // the period
    args.c = 0;  // the tab
    // z 4 puts the information above the button's menu at z 3.
    if (Node* info = DetailFactories::create(DetailFactories::kCareerNationalInfo, args)) addChild(info, 4);
}

// ---------------------------------------------------------------- shared steps

void PlayerCardDetailLayer::popCard(Node* card, float peak, float rest) {
    card->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, peak), engine::ScaleTo::create(0.05f, rest)));
}

// Changes the width only and leaves the height at 1. A layout without the container, or a panel
// that was not built, is passed over.
void PlayerCardDetailLayer::foldSidePanels(bool open, float delay) {
    Node* container = getChildByTag(kTagContainer);
    if (!container) return;
    for (int tag : {kTagLeftPanel, kTagRightPanel}) {
        if (Node* panel = container->getChildByTag(tag)) {
            panel->runAction(engine::Sequence::create(engine::Delay::create(delay),
                                                      engine::ScaleTo::create(0.2f, open ? 1.0f : 0.0f, 1.0f)));
        }
    }
}

// The owner is merely stored here. swipe uses it while the panel is embedded, to announce the
// panel that takes this one's place, so it must stay alive that long.
void PlayerCardDetailLayer::setEmbedded(bool flag, PlayerCardDetailOwner* newOwner) {
    embedded = flag;
    owner = newOwner;
}

bool PlayerCardDetailLayer::isTeamWildcard() const {
    return cardCopy && isTeamWildcardModel(cardCopy->modelId);
}

// ---------------------------------------------------------------- touches

void PlayerCardDetailLayer::onEnter() {
    // The touch settings are made before the base class enters, so the layer is on stage only with
    // this mode and priority. Swallowing keeps a touch the panel takes from the listeners behind
    // it.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    ColorLayer::onEnter();
}

void PlayerCardDetailLayer::onExit() {
    setTouchEnabled(false);
    ColorLayer::onExit();
}

bool PlayerCardDetailLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The start point matters only for a swipe, and onTouchEnded allows a swipe only while the
    // side panels are folded.
    if (panelState == 0) touchStart = touch->getLocation();
    if (!embedded) return true;
    Node* parent = getParent();
    // An embedded panel takes only touches within its own area and leaves the others to its
    // surroundings. The test is made in the parent's space, where bounds() lies.
    return parent && bounds().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

void PlayerCardDetailLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // During a swipe both panels carry this flag, so neither turns, closes nor swipes again until
    // the slide is over.
    if (moving) return;
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    if (!newLayout) {
        Node* card = getChildByTag(kTagCard);
        // A turn still running is recognised by its action tag. Touches in that time are dropped,
        // so that a second turn cannot start from a half-turned card.
        if (card && card->getActionByTag(kTagTurnAction)) return;
        if (card && card->bounds().containsPoint(at)) {
            doTurn();
        } else {
            close();
        }
        return;
    }
    Node* container = getChildByTag(kTagContainer);
    Node* card = container ? container->getChildByTag(kTagCard) : nullptr;
    if (card && card->getActionByTag(kTagTurnAction)) return;
    const float dx = touch->getLocation().x - touchStart.x;
    // Tested before the container, because a drag often ends on the card and would otherwise count
    // as a tap that turns it. Once the panels are open, the same drag is treated as a tap.
    if (panelState == 0 && swipeAllowed && inLineup && std::fabs(dx) > kSwipeTravel) {
        swipe(dx);
        return;
    }
    if (container && container->bounds().containsPoint(at)) {
        // A team wildcard does not turn, but a tap on it still ends here and does not close the
        // panel.
        if (cardCopy && !isTeamWildcard()) doTurn();
        return;
    }
    close();
}

// Plays the sound, turns the card the way its layout does and returns the state after the turn: 1
// for back or panels showing, 0 for front or panels folded.
int PlayerCardDetailLayer::doTurn() {
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_cardturn.mp3");
    if (!newLayout) {
        turnPlain();
        return turnState;
    }
    const bool open = panelState == 0;
    if (trainerLayout) {
        turnTrainer(open);
    } else {
        foldSidePanels(open, 0.4f);
    }
    panelState = open ? 1 : 0;
    return panelState;
}

// Turns front and back by 180 degrees together in two legs of 0.2 seconds, exchanging their
// drawing order between the legs. If either node is absent, nothing moves and turnState stays as
// it was.
void PlayerCardDetailLayer::turnPlain() {
    Node* front = getChildByTag(kTagCard);
    Node* back = getChildByTag(kTagCardBack);
    if (!front || !back) return;
    back->setVisible(true);
    const float w = engine::Director::getInstance()->getWinSize().width;
    const bool trainer = cardCopy && cardCopy->iModel == 1;
    // The angle at which the card stands edge-on depends on its distance from the middle. A card
    // 50 to the right gives 50 * 0.076 + 90 = 93.8, leaving 86.2 for the second leg.
    const float a = trainer ? 90 : (front->getPositionX() - w / 2) * kOrbitFactor + 90;
    const bool toBack = turnState == 0;
    const int state = toBack ? 1 : 0;
    auto swap = [this, front, back, state] { chgOrder(front, back, state); };
    // The sides stay half a turn apart. Towards the back, the front goes from 0 to 180 and the
    // back from 180 to 360; the way back exchanges these.
    const float frontFrom = toBack ? 0 : 180;
    const float backFrom = toBack ? 180 : 0;
    engine::Action* frontSeq = engine::Sequence::create(orbit(0.2f, frontFrom, a), engine::Call::create(swap),
                                                        orbit(0.2f, frontFrom + a, 180 - a));
    engine::Action* backSeq = engine::Sequence::create(orbit(0.2f, backFrom, a), engine::Call::create(swap),
                                                       orbit(0.2f, backFrom + a, 180 - a));
    // Only the front carries the tag, as onTouchEnded looks for it on the card alone.
    frontSeq->setTag(kTagTurnAction);
    front->runAction(frontSeq);
    back->runAction(backSeq);
    // Set at the start of the animation, not at its end; the tagged action keeps further taps out
    // until then.
    turnState = state;
}

// The state picks which node lies on top: with 0 the face gets z 1 and the other z 0, with 1 the
// other way round. Calling it twice with one state changes nothing more, so both turn sequences
// may run it.
void PlayerCardDetailLayer::chgOrder(Node* face, Node* other, int state) {
    if (Node* parent = face->getParent()) parent->reorderChild(face, (state + 1) % 2);
    if (Node* parent = other->getParent()) parent->reorderChild(other, state % 2);
}

// Opening spins the card while it slides left, then unfolds the panel, the tactics and the learned
// group one after another. Closing runs the same steps backwards, so the moves must stay equal and
// opposite or the nodes would drift with each turn.
void PlayerCardDetailLayer::turnTrainer(bool open) {
    Node* container = getChildByTag(kTagContainer);
    Node* attr = getChildByTag(kTagAttrPanel);
    if (!container || !attr) return;
    Node* card = container->getChildByTag(kTagCard);
    Node* bg = container->getChildByTag(kTagCardBack);
    Node* tactics = attr->getChildByTag(kTagTactics);
    const float sign = open ? 1 : -1;
    // One full spin in four quarters of 0.1 seconds. The back comes on top after the first quarter
    // and the card again after the third, the two edge-on moments. The sign reverses the direction
    // when closing.
    auto spin = [&](Node* node, float start, bool tagged, float delay) {
        if (!node || !card || !bg) return;
        auto toBack = [this, card, bg] { chgOrder(card, bg, 1); };
        auto toFront = [this, card, bg] { chgOrder(card, bg, 0); };
        engine::Action* seq = engine::Sequence::create(
            engine::Delay::create(delay), orbit(0.1f, sign * start, sign * 90), engine::Call::create(toBack),
            orbit(0.1f, sign * (start + 90), sign * 90), orbit(0.1f, sign * (start + 180), sign * 90),
            engine::Call::create(toFront), orbit(0.1f, sign * (start + 270), sign * 90));
        if (tagged) seq->setTag(kTagTurnAction);
        node->runAction(seq);
    };
    const int groups[3] = {7001, kTagLearnedGroup, 7003};
    if (open) {
        spin(card, 0, true, 0);
        spin(bg, 180, false, 0);
        // The slide lasts 0.4 seconds, as long as the spin, and the panel's unfolding is delayed
        // by the same time.
        container->runAction(engine::MoveBy::create(0.4f, Vec2(-kContainerWidth, 0)));
        attr->runAction(engine::Sequence::create(engine::Delay::create(0.4f), engine::ScaleTo::create(0.4f, 1, 1)));
        if (tactics) {
            tactics->runAction(
                engine::Sequence::create(engine::Delay::create(0.6f), engine::ScaleTo::create(0.133f, 1, 1)));
        }
        for (int tag : groups) {
            // Tags under which the panel has no child are passed over, so a trainer without
            // learned tactics needs no special case.
            if (Node* g = attr->getChildByTag(tag)) {
                g->runAction(engine::Sequence::create(
                    engine::Delay::create(1.0f),
                    engine::Parallel::create(engine::ScaleTo::create(0.13f, 1, 1),
                                             engine::MoveBy::create(0.23f, Vec2(20, 0)))));
            }
        }
        return;
    }
    for (int tag : groups) {
        if (Node* g = attr->getChildByTag(tag)) {
            // Takes back the 20 points the group moved when it opened.
            g->runAction(engine::Parallel::create(engine::ScaleTo::create(0.13f, 0, 1),
                                                  engine::MoveBy::create(0.23f, Vec2(-20, 0))));
        }
    }
    if (tactics) {
        tactics->runAction(engine::Sequence::create(engine::Delay::create(0.25f), engine::ScaleTo::create(0.133f, 0, 1)));
    }
    // The panel folds from 0.25 to 0.65 seconds, so the spin at 0.66 begins after it has gone.
    attr->runAction(engine::Sequence::create(engine::Delay::create(0.25f), engine::ScaleTo::create(0.4f, 0, 1)));
    // The delay is part of the tagged sequence, so taps are already ignored while the panel is
    // still folding.
    spin(card, 0, true, 0.66f);
    spin(bg, 180, false, 0.66f);
    container->runAction(
        engine::Sequence::create(engine::Delay::create(0.66f), engine::MoveBy::create(0.4f, Vec2(kContainerWidth, 0))));
}

// Replaces this panel with one for the neighbouring lineup card, both sliding the same way. A drag
// to the left goes to the next place, one to the right to the place before.
void PlayerCardDetailLayer::swipe(float dx) {
    if (lineupIndex < 0 || !app || !app->lineList) return;
    Node* parent = getParent();
    if (!parent) return;
    const float w = engine::Director::getInstance()->getWinSize().width;
    const bool next = dx < 0;
    const float offset = next ? -w : w;
    const int place = lineupIndex + (next ? 1 : -1);
    // There is no wrap at either end, and an empty place stops the swipe instead of being skipped.
    if (place < 0 || place >= kLineupPlaces || lineupSlots[place] < 0) return;
    const MSG_CARDINFO_RESPONSE* card = app->lineList->getCard(lineupSlots[place]);
    if (!card) return;
    PlayerCardDetailLayer* panel = createWithCareerMsg(card, nullptr, true, 0, inLineup, -1, -1, -1, -1);
    if (!panel) return;
    moving = true;
    lineupIndex = place;
    // The new panel waits one window width away on the side the old one leaves from. With a width
    // of 960 and a drag to the left, the old goes to -960 and the new comes from +960.
    panel->setPosition(-offset, 0);
    // Creation has reset the embedding, so the new panel takes it over here, before it is on
    // stage.
    panel->setEmbedded(embedded, owner);
    parent->addChild(panel, 5, panel->getTag());
    // The owner learns of the new panel before the slide begins, so it does not hold on to the one
    // about to be removed.
    if (embedded && owner) owner->setDetailPanel(panel);
    runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, Vec2(getPositionX() + offset, 0)),
                                       engine::Call::create(this, &PlayerCardDetailLayer::removelayer)));
    // The panel coming in ignores touches until it stands, as this one does.
    panel->moving = true;
    panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, Vec2(0, 0)),
                                              engine::Call::create([panel] { panel->moving = false; })));
}

void PlayerCardDetailLayer::removelayer() {
    // Set before the removal, because removeFromParent may release the last reference to this
    // object; nothing here may use a member after it.
    moving = false;
    removeFromParent(true);
}

void PlayerCardDetailLayer::close() {
    Node* parent = getParent();
    if (embedded && parent) {
        // An embedded panel closes by removing the node that holds it, so its surroundings go too.
        // As this can destroy the panel itself, nothing follows the call.
        parent->removeFromParent(true);
    } else {
        removeFromParent(true);
    }
}
