#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/Types.h"
#include "career/ChangeColorLvlItem.h"
#include "node/Node.h"
#include "public/cards/CareerPlayerInfo.h"

struct MSG_CAREERPLAYER_INFO;

// The career player, assembled from layered part pictures by his avatar
// text: "[hair,hair colour,face,skin,eyes,nose,mouth,beard,tattoo,clothes A,
// clothes B,team logo,number,]". Skin-toned parts are recoloured per pixel
// (ChangeColorSprite), hair, beard and clothing are tinted.
//
// Display modes: the large standing figure (kModeLarge) and the card and
// head pictures 4101-4106, each cutting one rectangle out of every part
// picture (the parts are canvases of one size that line up when centred).
//
// Avatar values come from the server and from other clubs; values outside
// the tables are brought back into them (colours and skin tone clamped,
// parts without a picture shown as the default part, hair, beard and tattoo
// beyond their none value taken as it) and an avatar text without its
// thirteen numbers shows the default look. No value indexes past a table.
//
// Recoloured textures are lost with the graphics context, so a figure on
// stage holds one of GameApp's ten figure slots: going to the background
// strips it, and after the return it rebuilds once in its draw step.
class CareerPlayerItem : public engine::Node {
public:
    static constexpr int kModeLarge = 0;
    static constexpr int kModeBigCard = 4101;
    static constexpr int kModeSmallCard = 4102;
    static constexpr int kModeMidCard = 4103;
    static constexpr int kModeMatchHead = 4104;
    static constexpr int kModeRunnerHead = 4105;
    static constexpr int kModeMatchCard = 4106;

    // The card's base part or the head's face, which hold the other parts.
    static constexpr int kTagBase = 4200;
    // The large figure's children and the parts of its body node.
    static constexpr int kTagBadge = 4100;
    static constexpr int kTagBodyNode = 4400;
    static constexpr int kTagBody = 4000;
    static constexpr int kTagClothesB = 4001;
    static constexpr int kTagTeamLogo = 4002;
    static constexpr int kTagNumber = 4003;
    static constexpr int kTagClothesA = 4004;
    static constexpr int kTagTattoo = 4005;
    static constexpr int kTagFace = 4006;
    static constexpr int kTagNose = 4007;
    static constexpr int kTagMouth = 4008;
    static constexpr int kTagEyes = 4009;
    static constexpr int kTagHair = 4010;
    static constexpr int kTagBeard = 4011;
    static constexpr int kTagEffects = 4300;

    // Indexes of the eleven body values.
    enum BodyIndex {
        kHairstyle = 0, kHairColor, kFaceShape, kSkinTone, kEyes, kNose, kMouth, kBeard, kTattoo, kClothesA,
        kClothesB, kBodyValues
    };
    // The none choices: one past the last real value.
    static constexpr int kNoHair = 14;
    static constexpr int kNoBeard = 8;
    static constexpr int kNoTattoo = 5;
    static constexpr int kTeamLogos = 30;
    static constexpr int kLargeWidth = 425;
    static constexpr int kLargeHeight = 723;
    static constexpr float kRedrawWindow = 0.3f;

    // A card (4101-4103, 4106) or head (4104, 4105) picture of the player.
    static CareerPlayerItem* createWithInfo(const CareerPlayerInfo& info, int mode);
    // The large figure of a record (nullptr: the default look), with or
    // without the quality badge and the grade effects. The figure keeps a
    // copy of its own; the caller's record is not kept.
    static CareerPlayerItem* createWithInfo(const MSG_CAREERPLAYER_INFO* record, bool badge, bool effects);
    // The large figure for screen scripts: a record made of the model, the
    // avatar text and the name; no badge, no effects.
    static CareerPlayerItem* createWithInfoByLua(int modelId, const std::string& avatar, const std::string& name);

    CareerPlayerItem();
    ~CareerPlayerItem() override;
    const char* describe() const override { return "CareerPlayerItem"; }

    // With true the card or head picture turns to face the other way (a
    // 0.1 s turn of its base part); the large figure has no base part and
    // stays as it is. false changes nothing.
    void setFlipX(bool flip);

    // Live edits of the large figure (the look editor calls them after each
    // single change). doChangeBody applies the first body value that differs
    // from the one shown; each edit rewrites the figure's avatar text.
    void doChangeBody(const int (&arrBody)[11]);
    void setValue(int index, const int (&arrBody)[11]);
    void doChangeTeamLogo(int logo);
    void doChangeClothesNumber(const std::string& text);
    // Rewrites the own record's avatar text from the values shown.
    void changeAvator();
    // Ends the rebuild window after a return from the background.
    void setDrawPara();

    void onEnter() override;
    void onExit() override;
    void draw() override;

    int getMode() const { return m_mode; }
    int getSlot() const { return m_slot; }
    // The figure's own record (large figure; nullptr for cards and heads).
    const MSG_CAREERPLAYER_INFO* getRecord() const { return m_record.get(); }
    const std::array<int, 11>& getBody() const { return m_arrBody; }
    int getTeamLogo() const { return m_teamLogo; }

    // The colour tables by avatar value; values outside a table are clamped.
    static engine::Rgb skinColor(int tone);
    static ChangeColorLvlItem skinLevels(int tone);
    static engine::Rgb hairColor(int value);
    static engine::Rgb clothesColor(int value);
    // The avatar text's values when it holds all thirteen numbers, brought
    // into the tables; nothing otherwise.
    static bool readAvatar(const std::string& avatar, CareerPlayerInfo& out);
    // The info's values brought into the tables.
    static CareerPlayerInfo sanitised(const CareerPlayerInfo& info);

private:
    bool initCommon(int mode);
    bool initCard(const CareerPlayerInfo& info, int mode);
    bool initLarge(std::unique_ptr<MSG_CAREERPLAYER_INFO> own, bool hadRecord, bool lookFromAvatar, bool badge,
                   bool effects);

    void drawCard();
    void drawHead(float turn);
    void drawLarge();
    void drawDefaultLook(engine::Node* body);
    void addEffects(engine::Node* body, int grade);
    void rebuild();

    engine::Node* bodyNode() const;
    engine::Node* makeNumberLabel(const std::string& text) const;

    int m_mode = kModeLarge;
    int m_rectX = 0, m_rectY = 0, m_rectW = 0, m_rectH = 0;
    int m_baseOffsetY = 0;
    int m_numberX = 0, m_numberY = 0;
    bool m_hasNumber = false;
    float m_scale = 1;

    std::array<int, 11> m_arrBody{};
    int m_teamLogo = 0;
    CareerPlayerInfo m_info;                          // cards and heads
    std::unique_ptr<MSG_CAREERPLAYER_INFO> m_record;  // large figure: the figure's own copy
    bool m_hadRecord = false;
    bool m_badge = false;
    bool m_effects = false;

    bool m_redrawn = false;
    int m_slot = -1;
};
