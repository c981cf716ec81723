/*
 * Draws a career player as a stack of part pictures chosen by avatar values. The card and head
 * modes draw from m_info, while the large figure owns a record and parses its avatar text on each
 * draw. Live edits change the large figure's part nodes in place and then write the avatar text
 * again, so a later rebuild can read the edited look back. On stage a figure holds a slot in
 * GameApp's registry, and draw() watches the shared iCareerRedraw value to rebuild the figure once
 * per request.
 */
#include "career/CareerPlayerItem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "career/CareerColorDiamond.h"
#include "career/ChangeColorSprite.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "platform/FileUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"
#include "widgets/ParticleSystem.h"

namespace {

// Colour tables by avatar value.
const engine::Rgb kSkinColors[5] = {{255, 208, 169}, {255, 188, 140}, {235, 170, 118}, {185, 135, 98}, {150, 100, 66}};
const engine::Rgb kHairColors[10] = {{216, 252, 255}, {255, 213, 69}, {255, 162, 0}, {170, 63, 0},   {210, 31, 12},
                                     {12, 210, 109},  {44, 218, 255}, {255, 96, 171}, {158, 85, 231}, {57, 59, 98}};
const engine::Rgb kClothesColors[10] = {{226, 255, 255}, {255, 0, 0},    {221, 23, 93},  {151, 28, 208}, {255, 193, 26},
                                        {19, 210, 122},  {42, 83, 236},  {83, 171, 246}, {91, 59, 156},  {71, 75, 100}};
// Skin levels: input black, gamma, input white, output black, output white.
const ChangeColorLvlItem kSkinLevels[5] = {
    {0, 1.0f, 255, 0, 255}, {0, 0.61f, 255, 25, 255}, {0, 0.52f, 249, 18, 235},
    {0, 0.61f, 255, 11, 185}, {0, 0.53f, 255, 0, 150},
};

// The grade effects of the large figure: fire, second fire, sparks.
struct GradeEffects {
    // Compared with the record's color field; a grade outside 4 to 7 has no row and gets no
    // particles.
    int grade;
    const char* files[3];
};
const GradeEffects kGradeEffects[] = {
    {4, {"ui_zi_huo.plist", "ui_zi_huo1.plist", "ui_zi_dian.plist"}},
    {5, {"ui_cheng_huo.plist", "ui_cheng_huo1.plist", "ui_cheng_dian.plist"}},
    {6, {"ui_huang_huo.plist", "ui_huang_huo1.plist", "ui_huang_dian.plist"}},
    {7, {"ui_hong_huo.plist", "ui_hong_huo1.plist", "ui_hong_dian.plist"}},
};

const engine::Rgb kNumberOutline(5, 28, 46);
const char* const kNumberFont = "Arial-BoldMT";
constexpr float kNumberSize = 40;
constexpr float kNumberSkew = 25;
// The number on the large figure's jersey.
const engine::Vec2 kLargeNumberAt(182, 251);
// Parts with a picture per value and no none choice: a value beyond the
// pictures there are falls back to the first.
constexpr int kMaxPartValue = 9998;

int clampTo(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

// The picture of a part value (value + 1), or the default part's when that
// value has none.
std::string partFile(const char* pattern, int value) {
    // Value 4 with "lx%d.png" asks for lx5.png and falls back to lx1.png. The fallback itself is
    // not checked here; if it is absent too, creating the sprite fails and place() logs it.
    std::string file = numbered(pattern, value + 1);
    return exists(file) ? file : numbered(pattern, 1);
}

// Adds a part; a missing picture leaves the part out.
engine::Node* place(engine::Node* parent, engine::Node* part, const std::string& file, int z, int tag,
                    const engine::Vec2& at) {
    // The file name is used for the log line alone, which is why the number label can pass
    // "number". A null result tells the caller that nothing was attached, so follow-up calls such
    // as setVisible() must test it.
    if (parent == nullptr) return nullptr;
    if (part == nullptr) {
        engine::log("career figure: %s is missing", file.c_str());
        return nullptr;
    }
    part->setPosition(at);
    parent->addChild(part, z, tag);
    return part;
}

// A null rect takes the whole picture, as the large figure does; cards and heads pass the cut of
// their mode.
engine::Sprite* picture(const std::string& file, const engine::Rect* rect) {
    return rect ? engine::Sprite::create(file, *rect) : engine::Sprite::create(file);
}

// The result is a ChangeColorSprite behind a Node pointer. setValue() casts it back to recolour
// the skin, so body, face and nose of the large figure have to be made through here.
engine::Node* recoloured(const std::string& file, const engine::Rect* rect, const ChangeColorLvlItem& levels) {
    return rect ? ChangeColorSprite::create(file, *rect, levels) : ChangeColorSprite::create(file, levels);
}

// Lets a null sprite through, so that a failed load reaches place() and is logged there instead of
// crashing on setColor().
engine::Sprite* tinted(engine::Sprite* sprite, const engine::Rgb& color) {
    if (sprite) sprite->setColor(color);
    return sprite;
}

// The point is in the node's own coordinates and therefore fits that node's children, or children
// of another node with the same content size.
engine::Vec2 centreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// Shows a picture from the shared cache on a part; false when it is missing.
bool showPicture(engine::Node* part, const std::string& file) {
    // The cast also turns a null part into a null sprite, so callers may pass the result of a tag
    // lookup unchecked.
    auto* sprite = dynamic_cast<engine::Sprite*>(part);
    if (sprite == nullptr) return false;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) return false;
    sprite->setTexture(texture);
    // The rectangle has to follow the texture, or the part would go on showing an area measured
    // for its previous picture.
    sprite->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    return true;
}

// The leading integer of a text, 0 when it has none; limited to the int range.
int integerOf(const std::string& text, bool* whole = nullptr) {
    // "12a" gives 12 with whole false, and an empty text gives 0 with whole false. "99999999999"
    // gives INT_MAX with whole true; strtoll itself stops at the long long limits, so the two
    // range tests below cover longer numbers as well.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (whole) *whole = end != begin && *end == '\0';
    if (end == begin) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// A record copied field by field (records themselves do not copy: they may
// hold a frame); the texts are copies of their own.
std::unique_ptr<MSG_CAREERPLAYER_INFO> copyOf(const MSG_CAREERPLAYER_INFO& from) {
    // Each field is listed by hand, so a field added to the record stays at its default in the
    // copy until it gets a line here.
    auto to = std::make_unique<MSG_CAREERPLAYER_INFO>();
    to->length = from.length;
    to->id = from.id;
    to->bCut = from.bCut;
    to->cardId = from.cardId;
    to->modelId = from.modelId;
    to->color = from.color;
    to->iLevel = from.iLevel;
    to->exp = from.exp;
    to->bUsed = from.bUsed;
    to->iPlayerValue1 = from.iPlayerValue1;
    to->iSkNum = from.iSkNum;
    for (int i = 0; i < MSG_CAREERPLAYER_INFO::kSkillSlots; ++i) {
        to->skId[i] = from.skId[i];
        to->sk[i] = from.sk[i];
    }
    to->tag = from.tag;
    for (int i = 0; i < MSG_CAREERPLAYER_INFO::kTagSlots; ++i) to->tagId[i] = from.tagId[i];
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

// ---------------------------------------------------------------- tables

engine::Rgb CareerPlayerItem::skinColor(int tone) { return kSkinColors[clampTo(tone, 0, 4)]; }
// The clamp keeps any tone inside the table. The upper bounds written here and in the two colour
// lookups are the last indices of their tables and must change together with the table sizes.
ChangeColorLvlItem CareerPlayerItem::skinLevels(int tone) { return kSkinLevels[clampTo(tone, 0, 4)]; }
engine::Rgb CareerPlayerItem::hairColor(int value) { return kHairColors[clampTo(value, 0, 9)]; }
engine::Rgb CareerPlayerItem::clothesColor(int value) { return kClothesColors[clampTo(value, 0, 9)]; }

// Bad values are handled in two ways. Face, eyes, nose and mouth go back to 0, while the rest move
// to the nearest limit, which for hairstyle, beard and tattoo is the none choice. A nose of -3
// becomes 0, but a hairstyle of 500 becomes no hair. The jersey number passes unchanged.
CareerPlayerInfo CareerPlayerItem::sanitised(const CareerPlayerInfo& info) {
    CareerPlayerInfo out = info;
    int* look = out.arrLook;
    for (int i : {kFaceShape, kEyes, kNose, kMouth}) {
        if (look[i] < 0 || look[i] > kMaxPartValue) look[i] = 0;
    }
    look[kHairstyle] = clampTo(look[kHairstyle], 0, kNoHair);
    look[kBeard] = clampTo(look[kBeard], 0, kNoBeard);
    look[kTattoo] = clampTo(look[kTattoo], 0, kNoTattoo);
    look[kHairColor] = clampTo(look[kHairColor], 0, 9);
    look[kSkinTone] = clampTo(look[kSkinTone], 0, 4);
    look[kClothesA] = clampTo(look[kClothesA], 0, 9);
    look[kClothesB] = clampTo(look[kClothesB], 0, 9);
    // An unknown team goes to logo 0 and not to the nearest one, since a neighbouring number would
    // show some other team.
    if (out.iTeamID < 0 || out.iTeamID > kTeamLogos) out.iTeamID = 0;
    return out;
}

bool CareerPlayerItem::readAvatar(const std::string& avatar, CareerPlayerInfo& out) {
    // "[v,v,...,v,]": the brackets dropped, thirteen whole integers before
    // anything else. A shorter text would draw zeros in place of its missing
    // values, which is not the look it meant.
    if (avatar.size() < 2) return false;
    // Drops the first and last characters whatever they are. With "[1,2]" the body is "1,2"; the
    // second piece has no comma after it, so start becomes 4, and the third round returns false
    // because 4 is past the size of 3.
    const std::string body = avatar.substr(1, avatar.size() - 2);
    int values[13];
    std::size_t start = 0;
    for (int i = 0; i < 13; ++i) {
        if (start > body.size()) return false;
        std::size_t comma = body.find(',', start);
        std::string piece = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool whole = false;
        values[i] = integerOf(piece, &whole);
        if (!whole) return false;
        start = comma == std::string::npos ? body.size() + 1 : comma + 1;
    }
    // The values wait in a local array until all thirteen have parsed, so a false return leaves
    // out as it was. The order is eleven look values, then the team, then the jersey number, and
    // changeAvator() must write the same order.
    for (int i = 0; i < 11; ++i) out.arrLook[i] = values[i];
    out.iTeamID = values[11];
    out.iNumber = values[12];
    out = sanitised(out);
    return true;
}

// ---------------------------------------------------------------- creation

CareerPlayerItem::CareerPlayerItem() = default;

CareerPlayerItem::~CareerPlayerItem() {
    // A figure dropped while still on stage must not stay in the registry.
    if (m_slot >= 0) {
        GameApp* app = GameApp::getInstance();
        // The slot is cleared only if it still points to this figure, so an entry that has passed
        // to another figure is left alone. After onExit() m_slot is -1 and this block is skipped.
        if (app->arrCareerItem[std::size_t(m_slot)] == this) {
            app->arrCareerItemUsed[std::size_t(m_slot)] = 0;
            app->arrCareerItem[std::size_t(m_slot)] = nullptr;
        }
    }
}

CareerPlayerItem* CareerPlayerItem::createWithInfo(const CareerPlayerInfo& info, int mode) {
    return engine::createInitialised<CareerPlayerItem>(
        [&](CareerPlayerItem* item) { return item->initCard(info, mode); });
}

CareerPlayerItem* CareerPlayerItem::createWithInfo(const MSG_CAREERPLAYER_INFO* record, bool badge, bool effects) {
    return engine::createInitialised<CareerPlayerItem>([&](CareerPlayerItem* item) {
        // The figure works on its own copy, so live edits rewrite the avatar text there and leave
        // the caller's record unchanged.
        if (record) return item->initLarge(copyOf(*record), true, true, badge, effects);
        // The default record: model 3001 of grade 3, no skills, no name; its
        // avatar text is written from the zero values below.
        auto own = std::make_unique<MSG_CAREERPLAYER_INFO>();
        own->modelId = 3001;
        own->color = 3;
        return item->initLarge(std::move(own), false, false, badge, effects);
    });
}

CareerPlayerItem* CareerPlayerItem::createWithInfoByLua(int modelId, const std::string& avatar,
                                                        const std::string& name) {
    // The card is a temporary that carries nothing but the model id into getCareerPlayerMsg(). The
    // figure keeps the returned record, and a null one makes initLarge() fail.
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<decltype(card.modelId)>(modelId);
    std::unique_ptr<MSG_CAREERPLAYER_INFO> own =
        PlayerAttributeUtils::getCareerPlayerMsg(&card, name, avatar, CareerPlayerInfo());
    return engine::createInitialised<CareerPlayerItem>(
        [&](CareerPlayerItem* item) { return item->initLarge(std::move(own), true, false, false, false); });
}

// Content size and scale are taken from m_rectW, m_rectH and m_scale, so both init paths must fill
// these before calling here.
bool CareerPlayerItem::initCommon(int mode) {
    if (!Node::init()) return false;
    m_mode = mode;
    // This value is shared by all figures through GameApp, so creating one figure also ends a
    // redraw request that the others may still be answering.
    GameApp::getInstance()->iCareerRedraw = 0;
    m_redrawn = false;
    // -1 means no registry slot; onEnter() assigns one.
    m_slot = -1;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(float(m_rectW), float(m_rectH)));
    setScale(m_scale);
    return true;
}

bool CareerPlayerItem::initCard(const CareerPlayerInfo& info, int mode) {
    struct ModeRow {
        int mode, x, y, w, h;
        float scale;
        int baseY;
        bool number;
        int numberX, numberY;
    };
    // Each row gives the rectangle cut from the part pictures, the scale of the whole node, the
    // base's vertical shift, and whether and where the jersey number goes. The small card cuts 300
    // by 300 at 0.25 and so covers 75 by 75 in its parent; the middle card covers 87 by 135.
    static const ModeRow kModes[] = {
        {kModeBigCard, 0, 0, 425, 630, 0.7f, 0, true, 0, 0},
        {kModeSmallCard, 80, 130, 300, 300, 0.25f, -40, false, 0, 0},
        {kModeMidCard, 100, 130, 290, 450, 0.3f, -40, true, -30, 45},
        {kModeMatchHead, 0, 0, 425, 500, 0.2f, 0, false, 0, 0},
        {kModeRunnerHead, 0, 0, 425, 600, 0.65f, 0, false, 0, 0},
        {kModeMatchCard, 0, 0, 425, 630, 0.7f, 0, true, 0, 0},
    };
    // Cleaning once here is what allows drawCard() and drawHead() to use the look values without
    // range checks, on rebuilds too.
    m_info = sanitised(info);
    for (const ModeRow& row : kModes) {
        // A mode without a row leaves the members at their defaults and goes on to drawCard()
        // below.
        if (row.mode != mode) continue;
        m_rectX = row.x;
        m_rectY = row.y;
        m_rectW = row.w;
        m_rectH = row.h;
        m_scale = row.scale;
        m_baseOffsetY = row.baseY;
        m_hasNumber = row.number;
        m_numberX = row.numberX;
        m_numberY = row.numberY;
    }
    if (!initCommon(mode)) return false;
    // The angles 70 and 80 are repeated in rebuild(). If the two places differed, the head would
    // tilt to another angle on the first redraw.
    if (mode == kModeMatchHead) {
        drawHead(70);
    } else if (mode == kModeRunnerHead) {
        drawHead(80);
    } else {
        drawCard();
    }
    return true;
}

bool CareerPlayerItem::initLarge(std::unique_ptr<MSG_CAREERPLAYER_INFO> own, bool hadRecord, bool lookFromAvatar,
                                 bool badge, bool effects) {
    // Set ahead of initCommon(), which turns them into the node's content size and scale.
    m_rectW = kLargeWidth;
    m_rectH = kLargeHeight;
    m_scale = 0.65f;
    if (!own || !initCommon(kModeLarge)) return false;
    m_badge = badge;
    m_effects = effects;
    // These zeros remain the look when no avatar is read, and they are what doChangeBody()
    // compares the first edit with.
    m_arrBody.fill(0);
    m_teamLogo = 0;
    m_record = std::move(own);
    m_hadRecord = hadRecord;
    CareerPlayerInfo look;
    if (lookFromAvatar && readAvatar(m_record->sLook, look)) {
        for (int i = 0; i < kBodyValues; ++i) m_arrBody[std::size_t(i)] = look.arrLook[i];
        m_teamLogo = look.iTeamID;
    }
    // Needs m_record in place. There is no body node yet, so the jersey number counts as 0 and the
    // default record gets thirteen zeros as its avatar text.
    if (!hadRecord) changeAvator();
    drawLarge();
    return true;
}

// ---------------------------------------------------------------- drawing

void CareerPlayerItem::drawCard() {
    // Starting from an empty node lets rebuild() call this again without doubling the parts.
    removeAllChildren(true);
    // The same rectangle is cut from each part picture and each is centred on the base, which is
    // what keeps eyes, nose and hair lined up whatever the mode cuts away.
    const engine::Rect cut{float(m_rectX), float(m_rectY), float(m_rectW), float(m_rectH)};
    const int* look = m_info.arrLook;
    const int skin = look[kSkinTone];
    // The match card colours body and face by a plain tint on the separate stw1 and lxw pictures.
    // The other card modes run st1 and lx through skin levels, and the nose uses levels in both
    // cases.
    const bool tintedSkin = m_mode == kModeMatchCard;

    const engine::Vec2 at(getContentSize().width / 2, getContentSize().height / 2 + float(m_baseOffsetY));
    engine::Node* base = tintedSkin ? place(this, tinted(picture("stw1.png", &cut), skinColor(skin)), "stw1.png", 0,
                                            kTagBase, at)
                                    : place(this, recoloured("st1.png", &cut, skinLevels(skin)), "st1.png", 0,
                                            kTagBase, at);
    // All other parts hang on the base, so without it nothing more is drawn. The init still
    // succeeds and leaves an empty node of the right size.
    if (base == nullptr) return;
    // Measured on the base, not on this node: m_baseOffsetY has already moved the base, and its
    // children move with it.
    const engine::Vec2 mid = centreOf(base);

    const std::string logo = numbered("teamclothes_%d.png", m_info.iTeamID);
    place(base, picture(logo, &cut), logo, 0, engine::kInvalidTag, mid);
    if (m_hasNumber) {
        // The middle card's -30 and 45 put the number 60 left of and 115 below the centre; the
        // large cards use 30 and 160. Its z of 4 keeps it above the face and hair, which are added
        // later at z 0.
        const engine::Vec2 numberAt(mid.x - 30 + float(m_numberX), mid.y - 160 + float(m_numberY));
        place(base, makeNumberLabel(std::to_string(m_info.iNumber)), "number", 4, engine::kInvalidTag, numberAt);
    }
    if (tintedSkin) {
        const std::string face = partFile("lxw%d.png", look[kFaceShape]);
        place(base, tinted(picture(face, &cut), skinColor(skin)), face, 0, engine::kInvalidTag, mid);
    } else {
        const std::string face = partFile("lx%d.png", look[kFaceShape]);
        place(base, recoloured(face, &cut, skinLevels(skin)), face, 0, engine::kInvalidTag, mid);
    }
    const std::string nose = partFile("bz%d.png", look[kNose]);
    place(base, recoloured(nose, &cut, skinLevels(skin)), nose, 0, engine::kInvalidTag, mid);
    const std::string mouth = partFile("zb%d.png", look[kMouth]);
    place(base, picture(mouth, &cut), mouth, 0, engine::kInvalidTag, mid);
    const std::string eyes = partFile("yj%d.png", look[kEyes]);
    place(base, picture(eyes, &cut), eyes, 0, engine::kInvalidTag, mid);
    // In the cards and heads the none choice makes no node at all. The large figure keeps a hidden
    // one, because only that figure is edited in place.
    if (look[kHairstyle] < kNoHair) {
        const std::string hair = numbered("fx%d.png", look[kHairstyle] + 1);
        place(base, tinted(picture(hair, &cut), hairColor(look[kHairColor])), hair, 0, engine::kInvalidTag, mid);
    }
    if (look[kBeard] < kNoBeard) {
        const std::string beard = numbered("hz%d.png", look[kBeard] + 1);
        place(base, tinted(picture(beard, &cut), hairColor(look[kHairColor])), beard, 0, engine::kInvalidTag, mid);
    }
}

void CareerPlayerItem::drawHead(float turn) {
    removeAllChildren(true);
    const engine::Rect cut{float(m_rectX), float(m_rectY), float(m_rectW), float(m_rectH)};
    const int* look = m_info.arrLook;
    const int skin = look[kSkinTone];

    const std::string faceFile = partFile("lxw%d.png", look[kFaceShape]);
    const engine::Vec2 at(getContentSize().width / 2, getContentSize().height / 2 + float(m_baseOffsetY));
    // In the head modes the face takes the place of the body as base, under the same tag, so
    // setFlipX() finds it.
    engine::Node* face = place(this, tinted(picture(faceFile, &cut), skinColor(skin)), faceFile, 0, kTagBase, at);
    if (face == nullptr) return;
    // The turn is inherited by the children, so nose, mouth, eyes, hair and beard need no rotation
    // of their own and are placed in unturned coordinates.
    face->setRotation(turn);
    const engine::Vec2 mid = centreOf(face);

    const std::string nose = partFile("bz%d.png", look[kNose]);
    place(face, recoloured(nose, &cut, skinLevels(skin)), nose, 0, engine::kInvalidTag, mid);
    const std::string mouth = partFile("zb%d.png", look[kMouth]);
    place(face, picture(mouth, &cut), mouth, 0, engine::kInvalidTag, mid);
    const std::string eyes = partFile("yj%d.png", look[kEyes]);
    place(face, picture(eyes, &cut), eyes, 0, engine::kInvalidTag, mid);
    if (look[kHairstyle] < kNoHair) {
        const std::string hair = numbered("fx%d.png", look[kHairstyle] + 1);
        place(face, tinted(picture(hair, &cut), hairColor(look[kHairColor])), hair, 0, engine::kInvalidTag, mid);
    }
    if (look[kBeard] < kNoBeard) {
        const std::string beard = numbered("hz%d.png", look[kBeard] + 1);
        place(face, tinted(picture(beard, &cut), hairColor(look[kHairColor])), beard, 0, engine::kInvalidTag, mid);
    }
}

engine::Node* CareerPlayerItem::makeNumberLabel(const std::string& text) const {
    engine::TextLabel* label = engine::TextLabel::create(text, kNumberFont, kNumberSize);
    if (label == nullptr) return nullptr;
    label->setColor(engine::Rgb::WHITE);
    label->setSkewX(kNumberSkew);
    GameUtil::createStroke(label, kNumberOutline, false, 2);
    return label;
}

void CareerPlayerItem::drawLarge() {
    removeAllChildren(true);
    const engine::Vec2 mid = centreOf(this);
    // The badge is a child of this node and not of the body, so it stays still while the body
    // moves up and down. Its scale of 1 / 0.65, about 1.54, cancels the node's own 0.65.
    if (m_badge && m_hadRecord) {
        if (CareerColorDiamond* badge = CareerColorDiamond::createWithInfo(m_record.get())) {
            badge->setScale(1.0f / m_scale);  // the badge keeps its own size
            place(this, badge, "badge", 0, kTagBadge, engine::Vec2(-65, getContentSize().height / 2 + 94));
        }
    }
    engine::Node* body = engine::Node::create();
    // With the same size as this node, the body can use mid, measured on this node, for its own
    // children.
    body->setContentSize(getContentSize());
    addChild(body, 0, kTagBodyNode);

    CareerPlayerInfo look;
    // The look is read from the record's text on each draw, not from m_arrBody. Edits survive a
    // rebuild because changeAvator() has written them into that text. The default look returns
    // early, without effects or movement.
    if (!m_hadRecord || !readAvatar(m_record->sLook, look)) {
        drawDefaultLook(body);
        return;
    }
    const int* v = look.arrLook;
    const ChangeColorLvlItem skin = skinLevels(v[kSkinTone]);
    const engine::Rgb hair = hairColor(v[kHairColor]);

    // The z values 1 to 12 fix the stacking from body to beard. setValue() repeats 7 and 8 when it
    // makes a new face or nose, so a change of order here must be made there too.
    place(body, recoloured("st1.png", nullptr, skin), "st1.png", 1, kTagBody, mid);
    place(body, tinted(picture("st3.png", nullptr), clothesColor(v[kClothesB])), "st3.png", 2, kTagClothesB, mid);
    const std::string logo = numbered("teamclothes_%d.png", look.iTeamID);
    place(body, picture(logo, nullptr), logo, 3, kTagTeamLogo, mid);
    place(body, makeNumberLabel(std::to_string(look.iNumber)), "number", 4, kTagNumber, kLargeNumberAt);
    place(body, tinted(picture("st2.png", nullptr), clothesColor(v[kClothesA])), "st2.png", 5, kTagClothesA, mid);

    // The none choices still make their part, hidden, from the picture
    // numbered with the value itself, so that a live edit can show it again.
    const bool tattoo = v[kTattoo] < kNoTattoo;
    // Value 2 shows ws3.png. The highest real choice, kNoTattoo - 1, and the none choice both name
    // picture kNoTattoo, so the hidden part is made from a picture that a real choice uses as
    // well. Hair and beard below follow the same rule.
    const std::string tattooFile = numbered("ws%d.png", tattoo ? v[kTattoo] + 1 : v[kTattoo]);
    if (engine::Node* part = place(body, picture(tattooFile, nullptr), tattooFile, 6, kTagTattoo, mid))
        part->setVisible(tattoo);

    const std::string face = partFile("lx%d.png", v[kFaceShape]);
    place(body, recoloured(face, nullptr, skin), face, 7, kTagFace, mid);
    const std::string nose = partFile("bz%d.png", v[kNose]);
    place(body, recoloured(nose, nullptr, skin), nose, 8, kTagNose, mid);
    const std::string mouth = partFile("zb%d.png", v[kMouth]);
    place(body, picture(mouth, nullptr), mouth, 9, kTagMouth, mid);
    const std::string eyes = partFile("yj%d.png", v[kEyes]);
    place(body, picture(eyes, nullptr), eyes, 10, kTagEyes, mid);

    const bool hasHair = v[kHairstyle] < kNoHair;
    const std::string hairFile = numbered("fx%d.png", hasHair ? v[kHairstyle] + 1 : v[kHairstyle]);
    if (engine::Node* part = place(body, tinted(picture(hairFile, nullptr), hair), hairFile, 11, kTagHair, mid))
        part->setVisible(hasHair);
    const bool hasBeard = v[kBeard] < kNoBeard;
    const std::string beardFile = numbered("hz%d.png", hasBeard ? v[kBeard] + 1 : v[kBeard]);
    if (engine::Node* part = place(body, tinted(picture(beardFile, nullptr), hair), beardFile, 12, kTagBeard, mid))
        part->setVisible(hasBeard);

    place(body, picture("career_ball.png", nullptr), "career_ball.png", 15, engine::kInvalidTag,
          engine::Vec2(mid.x - 175, mid.y - 218));

    body->removeChildByTag(kTagEffects, true);
    if (m_effects) addEffects(body, m_record->color);

    if (m_mode == kModeLarge && GameApp::getInstance()->getBool(4)) {  // "bEffShow"
        // The movement runs on the body, so the stopAllActions() that draw() calls on this node
        // after a rebuild does not end it. Up 10 and down 10, one second each, add up to zero, so
        // the body does not drift.
        body->runAction(engine::Forever::create(engine::Sequence::create(
            engine::MoveBy::create(1, engine::Vec2(0, 10)), engine::MoveBy::create(1, engine::Vec2(0, -10)))));
    }
}

void CareerPlayerItem::drawDefaultLook(engine::Node* body) {
    const engine::Vec2 mid = centreOf(this);
    // Row 0 maps 0-255 to 0-255 with gamma 1, so the pictures keep their own colours. Body, face
    // and nose are still made as recolourable sprites, which a later skin tone edit depends on.
    const ChangeColorLvlItem identity = skinLevels(0);
    place(body, recoloured("st1.png", nullptr, identity), "st1.png", 1, kTagBody, mid);
    // Tags and z values are the same as in drawLarge(), so live edits find the parts of the
    // default look in the same way.
    place(body, picture("st3.png", nullptr), "st3.png", 2, kTagClothesB, mid);
    place(body, picture("teamclothes_0.png", nullptr), "teamclothes_0.png", 3, kTagTeamLogo, mid);
    place(body, makeNumberLabel("0"), "number", 4, kTagNumber, kLargeNumberAt);
    place(body, picture("st2.png", nullptr), "st2.png", 5, kTagClothesA, mid);
    place(body, picture("ws1.png", nullptr), "ws1.png", 6, kTagTattoo, mid);
    place(body, recoloured("lx1.png", nullptr, identity), "lx1.png", 7, kTagFace, mid);
    place(body, recoloured("bz1.png", nullptr, identity), "bz1.png", 8, kTagNose, mid);
    place(body, picture("zb1.png", nullptr), "zb1.png", 9, kTagMouth, mid);
    place(body, picture("yj1.png", nullptr), "yj1.png", 10, kTagEyes, mid);
    place(body, picture("fx1.png", nullptr), "fx1.png", 11, kTagHair, mid);
    place(body, picture("hz1.png", nullptr), "hz1.png", 12, kTagBeard, mid);
    place(body, picture("career_ball.png", nullptr), "career_ball.png", 15, engine::kInvalidTag,
          engine::Vec2(mid.x - 175, mid.y - 218));
}

void CareerPlayerItem::addEffects(engine::Node* body, int grade) {
    const GradeEffects* row = nullptr;
    for (const GradeEffects& g : kGradeEffects) {
        if (g.grade == grade) row = &g;
    }
    engine::Node* effects = engine::Node::create();
    effects->setContentSize(getContentSize());
    effects->setAnchorPoint(engine::Vec2(0, 0));
    // Scaling from the lower left corner also stretches the positions of the children: a system
    // placed at (100, 50) appears at (170, 85) in the body. The places below are given before that
    // scaling.
    effects->setScale(1.7f);
    body->addChild(effects, 20, kTagEffects);
    if (row == nullptr) return;
    const engine::Vec2 mid = centreOf(this);
    const engine::Vec2 places[3] = {{mid.x - 150, mid.y - 320}, {mid.x - 150, mid.y - 320}, {mid.x - 150, mid.y - 310}};
    for (int i = 0; i < 3; ++i) {
        engine::ParticleSystem* system = engine::ParticleSystem::create(row->files[i]);
        if (system == nullptr) continue;  // drawn without it
        // Grouped particles stay tied to their emitter, so the flames follow the body as it moves
        // instead of trailing behind.
        system->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        system->setPosition(places[i]);
        effects->addChild(system);
    }
}

// ---------------------------------------------------------------- live edits

engine::Node* CareerPlayerItem::bodyNode() const { return getChildByTag(kTagBodyNode); }

// Passing false does nothing and does not turn a figure back. The half turn takes a tenth of a
// second and acts on the base of a card or head; the large figure builds its parts under
// kTagBodyNode instead.
void CareerPlayerItem::setFlipX(bool flip) {
    if (!flip) return;
    if (engine::Node* base = getChildByTag(kTagBase)) base->runAction(engine::OrbitTurn::create(0.1f, 1, 0, 0, 180, 0, 0));
}

// Applies the first value that differs and returns, so an array that differs at indices 2 and 5
// takes two calls. An unchanged array touches neither the parts nor the avatar text.
void CareerPlayerItem::doChangeBody(const int (&arrBody)[11]) {
    for (int i = 0; i < kBodyValues; ++i) {
        if (arrBody[i] == m_arrBody[std::size_t(i)]) continue;
        setValue(i, arrBody);
        changeAvator();
        return;
    }
}

void CareerPlayerItem::setValue(int index, const int (&arrBody)[11]) {
    if (index < 0 || index >= kBodyValues) return;
    CareerPlayerInfo in;
    for (int i = 0; i < kBodyValues; ++i) in.arrLook[i] = arrBody[i];
    // The whole array is cleaned, not just the edited value, because one part may depend on
    // another: a new face needs the skin tone and a new beard the hair colour.
    const CareerPlayerInfo clean = sanitised(in);
    const int* v = clean.arrLook;
    // The value as given is what the editor compares with next time; only
    // the drawing takes it into the tables.
    m_arrBody[std::size_t(index)] = arrBody[index];

    engine::Node* body = bodyNode();
    if (body == nullptr) return;
    const engine::Vec2 mid = centreOf(this);
    auto part = [body](int tag) { return body->getChildByTag(tag); };
    // The none choice asks for the picture after the last real one, kNoHair + 1 for hair, and the
    // part is hidden when no such picture loads. A later real choice finds the node still there
    // and shows it again.
    auto showOrHide = [&](int tag, const std::string& file) {
        engine::Node* p = part(tag);
        if (p == nullptr) return false;
        const bool shown = showPicture(p, file);
        p->setVisible(shown);
        return shown;
    };

    switch (index) {
    case kHairstyle:
        showOrHide(kTagHair, numbered("fx%d.png", v[kHairstyle] + 1));
        break;
    case kHairColor:
        // Hair and beard share one colour value, so both are tinted, including one that is hidden
        // at the moment.
        for (int tag : {kTagHair, kTagBeard}) {
            if (engine::Node* p = part(tag)) p->setColor(hairColor(v[kHairColor]));
        }
        break;
    case kFaceShape: {
        // Face and nose carry skin levels, so a new shape gets a new sprite built with the current
        // tone instead of a swapped texture. The old one has to go first, or two parts would share
        // the tag and lookups could find the wrong one.
        body->removeChildByTag(kTagFace, true);
        const std::string face = partFile("lx%d.png", v[kFaceShape]);
        place(body, recoloured(face, nullptr, skinLevels(v[kSkinTone])), face, 7, kTagFace, mid);
        break;
    }
    case kSkinTone:
        // The three skin parts change together so that the face does not differ from the body. A
        // part that is absent fails the cast and is skipped.
        for (int tag : {kTagFace, kTagBody, kTagNose}) {
            if (auto* p = dynamic_cast<ChangeColorSprite*>(part(tag))) p->changeColor(skinLevels(v[kSkinTone]));
        }
        break;
    case kEyes:
        // Unlike showOrHide(), a failed load leaves the previous eyes on display, since eyes and
        // mouth have no none choice.
        showPicture(part(kTagEyes), partFile("yj%d.png", v[kEyes]));
        break;
    case kNose: {
        body->removeChildByTag(kTagNose, true);
        const std::string nose = partFile("bz%d.png", v[kNose]);
        place(body, recoloured(nose, nullptr, skinLevels(v[kSkinTone])), nose, 8, kTagNose, mid);
        break;
    }
    case kMouth:
        showPicture(part(kTagMouth), partFile("zb%d.png", v[kMouth]));
        break;
    case kBeard:
        // The colour is set again with each new beard; part() cannot be null here, because
        // showOrHide() returned true.
        if (showOrHide(kTagBeard, numbered("hz%d.png", v[kBeard] + 1))) part(kTagBeard)->setColor(hairColor(v[kHairColor]));
        break;
    case kTattoo:
        showOrHide(kTagTattoo, numbered("ws%d.png", v[kTattoo] + 1));
        break;
    case kClothesA:
        if (engine::Node* p = part(kTagClothesA)) p->setColor(clothesColor(v[kClothesA]));
        break;
    case kClothesB:
        if (engine::Node* p = part(kTagClothesB)) p->setColor(clothesColor(v[kClothesB]));
        break;
    default:
        break;
    }
}

void CareerPlayerItem::doChangeTeamLogo(int logo) {
    // The same fallback as in sanitised(), done before the comparison, so an out-of-range logo on
    // a figure already showing 0 changes nothing.
    if (logo < 0 || logo > kTeamLogos) logo = 0;
    if (logo == m_teamLogo) return;
    if (engine::Node* body = bodyNode()) showPicture(body->getChildByTag(kTagTeamLogo), numbered("teamclothes_%d.png", logo));
    // Must come before changeAvator(), which writes m_teamLogo into the text. It is stored even
    // when there is no body to redraw.
    m_teamLogo = logo;
    changeAvator();
}

void CareerPlayerItem::doChangeClothesNumber(const std::string& text) {
    engine::Node* body = bodyNode();
    if (body == nullptr) return;
    body->removeChildByTag(kTagNumber, true);
    // The label must be in place before changeAvator(), which reads the number back from it. "07"
    // is drawn as typed but saved as 7, so a rebuild from the text shows 7; a text without a
    // leading number is saved as 0.
    place(body, makeNumberLabel(text), "number", 4, kTagNumber, kLargeNumberAt);
    changeAvator();
}

void CareerPlayerItem::changeAvator() {
    // Cards and heads hold no record, so for them this does nothing.
    if (!m_record) return;
    int number = 0;
    if (engine::Node* body = bodyNode()) {
        // The label is the one place where the large figure keeps its jersey number, so without a
        // label the text gets 0.
        if (auto* label = dynamic_cast<engine::TextLabel*>(body->getChildByTag(kTagNumber)))
            number = integerOf(label->getString());
    }
    const auto& b = m_arrBody;
    char text[200];
    // Thirteen integers of at most 11 characters, each with a comma, plus two brackets make 158
    // characters at most, so 200 bytes hold any result. The trailing comma is accepted by
    // readAvatar(), which stops after the thirteenth value.
    std::snprintf(text, sizeof text, "[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,]", b[0], b[1], b[2], b[3], b[4], b[5],
                  b[6], b[7], b[8], b[9], b[10], m_teamLogo, number);
    m_record->sLook = text;
    // The length field must change together with the text; at 158 characters or fewer it fits 16
    // bits.
    m_record->iLookLen = static_cast<uint16_t>(m_record->sLook.size());
}

// ---------------------------------------------------------------- stage and rebuild

void CareerPlayerItem::onEnter() {
    Node::onEnter();
    GameApp* app = GameApp::getInstance();
    // Takes the first free slot. When all are in use, m_slot stays -1 and the figure is drawn as
    // usual, just without an entry in the registry.
    for (std::size_t i = 0; i < app->arrCareerItemUsed.size(); ++i) {
        if (app->arrCareerItemUsed[i] == 0) {
            app->arrCareerItemUsed[i] = 1;
            app->arrCareerItem[i] = this;
            m_slot = int(i);
            break;
        }
    }
}

void CareerPlayerItem::onExit() {
    stopAllActions();
    if (m_slot >= 0) {
        GameApp* app = GameApp::getInstance();
        app->arrCareerItemUsed[std::size_t(m_slot)] = 0;
        app->arrCareerItem[std::size_t(m_slot)] = nullptr;
        // Forgetting the slot keeps the destructor from touching an entry that another figure may
        // have taken since, and lets the figure register again if it returns to the stage.
        m_slot = -1;
    }
    Node::onExit();
}

void CareerPlayerItem::draw() {
    Node::draw();
    // A request is the shared value 2, which stays set for a while. m_redrawn limits this figure
    // to one rebuild in that time; without it the parts would be torn down and made again on each
    // frame.
    if (GameApp::getInstance()->iCareerRedraw != 2 || m_redrawn) return;
    m_redrawn = true;
    rebuild();
    stopAllActions();
    // The delay leaves the 2 standing so that other figures can see it in their own draw(). The
    // first figure whose delay ends clears it for all of them. Stopping earlier actions first
    // leaves a single timer on this node.
    runAction(engine::Sequence::create(engine::Delay::create(kRedrawWindow),
                                       engine::Call::create(this, &CareerPlayerItem::setDrawPara)));
}

// Repeats the choice made when the figure was created, without running the init again, so size,
// scale and registry slot stay as they are.
void CareerPlayerItem::rebuild() {
    switch (m_mode) {
    case kModeMatchHead: drawHead(70); break;
    case kModeRunnerHead: drawHead(80); break;
    case kModeBigCard:
    case kModeSmallCard:
    case kModeMidCard:
    case kModeMatchCard: drawCard(); break;
    case kModeLarge: drawLarge(); break;
    default: break;
    }
}

void CareerPlayerItem::setDrawPara() {
    // Clears the shared request and this figure's own mark together, so the next request is
    // answered again.
    GameApp::getInstance()->iCareerRedraw = 0;
    m_redrawn = false;
}
