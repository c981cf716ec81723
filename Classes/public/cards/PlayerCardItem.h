#pragma once

#include <string>

#include "base/Types.h"
#include "net/records/CardRecords.h"
#include "public/cards/CareerPlayerInfo.h"
#include "sprite/Sprite.h"

namespace engine {
class Node;
class TextLabel;
}

// One card drawn as a picture: the big face of picker and detail screens,
// the mid and small faces of lists and rewards, the three trainer faces and
// the list cell with a caption row. The face's background is the item's own
// picture; everything else is a child. The item keeps its own copy of the
// card record, so a list that changes later never changes a view.
//
// Values that come from the server (colour, tag and skill ids, counts) are
// checked before they index a table or a slot: a colour outside 1-7 draws
// with the nearest table entry, counts are held to the record's slots.
class PlayerCardItem : public engine::Sprite {
public:
    // Display types (the values screens and scripts pass).
    static constexpr int PLAYERITEM_MODEL_SELECTBENCH = 1000;
    static constexpr int PLAYERITEM_MODEL_SELECTMAIN = 1001;
    static constexpr int PLAYERITEM_MODEL_SELECTUP = 2000;
    static constexpr int PLAYERITEM_MODEL_CARDBIG = 3000;
    static constexpr int PLAYERITEM_MODEL_CARDSML = 3001;
    static constexpr int PLAYERITEM_MODEL_CARDMID = 3002;
    static constexpr int PLAYERITEM_MODEL_TRAINERBIG = 3003;
    static constexpr int PLAYERITEM_MODEL_TRAINERMID = 3004;
    static constexpr int PLAYERITEM_MODEL_TRAINERSML = 3005;
    static constexpr int PLAYERITEM_MODEL_BUFFCARD = 3006;
    static constexpr int PLAYERITEM_MODEL_CAREEREFFCARDSML = 3007;

    // Child tags.
    static constexpr int kTagCheck = 1000;
    static constexpr int kTagBackCheck = 1001;
    static constexpr int kTagLevel = 2000;
    static constexpr int kTagTagIcon = 6000;
    static constexpr int kTagTagPicture = 7000;
    static constexpr int kTagCaptionValue = 9001;
    static constexpr int kTagPortrait = 10000;
    static constexpr int kTagFace = 20000;
    static constexpr int kTagBack = 30000;

    static constexpr float kFaceScale = 0.55f;
    // The big face's height before its scale (list cells place it by it).
    static constexpr float kBigFaceHeight = 459;

    static PlayerCardItem* createWithInfo(const MSG_CARDINFO_RESPONSE* card, int type);
    static PlayerCardItem* createWithCareerInfo(const MSG_CARDINFO_RESPONSE* card,
                                                const MSG_CAREERPLAYER_INFO* career, int type);
    static PlayerCardItem* createByLua(int modelId, int color, int type);
    // Scripts pass a card as loose values, in this order; the stored
    // training percentage is 0.
    static PlayerCardItem* createWithParaByLua(uint32_t cardId, uint16_t modelId, uint8_t color, uint16_t level,
                                               double exp, uint8_t used, uint8_t lock, int32_t skillCount,
                                               uint16_t skill1, uint16_t skill2, uint16_t skill3, uint8_t skillLevel1,
                                               uint8_t skillLevel2, uint8_t skillLevel3, uint8_t tagCount,
                                               uint8_t tag1, uint8_t tag2, uint8_t tag3, uint8_t tag4,
                                               int32_t trainer, uint8_t strengthen, uint8_t division, int type);
    // The same card values, then the career player's free points, name and
    // number text: the career player's card drawn from them.
    static PlayerCardItem* createCareerWithParaByLua(
        uint32_t cardId, uint16_t modelId, uint8_t color, uint16_t level, double exp, uint8_t used, uint8_t lock,
        int32_t skillCount, uint16_t skill1, uint16_t skill2, uint16_t skill3, uint8_t skillLevel1,
        uint8_t skillLevel2, uint8_t skillLevel3, uint8_t tagCount, uint8_t tag1, uint8_t tag2, uint8_t tag3,
        uint8_t tag4, int32_t trainer, uint8_t strengthen, uint8_t division, int freeAttack, int freeDefence,
        int freeAssist, const std::string& name, const std::string& number, int type);

    // A list cell of that type whatever the type (the material picker's cells).
    bool initWithInfo(const MSG_CARDINFO_RESPONSE* card, int type);
    const char* describe() const override { return "PlayerCardItem"; }

    // The big face of a list cell, added once above it (child kTagFace).
    void createCardInfo(int type);
    // The back face of the card (the caller places it, usually as kTagBack).
    engine::Sprite* createBack();
    void chgStates();
    void showLv();
    void setOpt(uint8_t opacity);
    static void cardMoveEff(engine::Node* node);

    int getType() const { return iType; }
    const MSG_CARDINFO_RESPONSE& getCard() const { return card; }
    MSG_CARDINFO_RESPONSE* getCardInfo() { return &card; }
    bool isSelected() const { return bSelected; }
    bool isListCell() const { return bListCell; }
    bool isSelectable() const { return bSelectable; }

    // The card the player back of type 1001 compares with; borrowed.
    const MSG_CARDINFO_RESPONSE* compareCard = nullptr;

private:
    bool initWith(const MSG_CARDINFO_RESPONSE* card, int type, const CareerPlayerInfo* view, bool careerFaces);
    bool isCareerCard() const;
    bool isLimited() const { return card.modelId >= 2001 && card.modelId <= 2999; }
    bool isTeamCard() const { return isTeamWildcardModel(card.modelId); }
    bool drawsLimitFrames() const { return isLimited() || card.modelId == 12001; }

    bool initBigFace();
    bool initMidFace();
    bool initSmallFace();
    bool initTrainerBig();
    bool initTrainerMid();
    bool initTrainerSmall();
    bool initListCell();
    bool setBackground(const std::string& file);

    void addSkills(engine::Node* face, float cx, float cy);
    void addBadge(const std::string& picture, const engine::Vec2& at, const std::string& text);
    void addSelectFrame(engine::Node* on, int checkTag, bool selected);
    void showNextTag(bool first);
    engine::Sprite* createPlayerBack();
    engine::Sprite* createTrainerBack();

    int iType = 0;
    MSG_CARDINFO_RESPONSE card;
    bool bSelected = false;
    bool bListCell = false;
    int iTagIndex = 0;
    bool bSelectable = false;
    bool bLimited = false;
    engine::Vec2 tagAnchor;
    // The career player's look for a career card; the cached record otherwise.
    bool bHasCareer = false;
    CareerPlayerInfo career;
};
