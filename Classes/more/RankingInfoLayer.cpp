/*
 * Shows one of four rankings on a panel of nine rows. Entering the layer draws the list at once if
 * GameApp holds one for this type; otherwise getInfo sends a request, and update, run by the
 * scheduler, waits for the reply, hands it to GameApp and draws. The row stripes serve twice, as
 * background and as hit boxes: a tap that ends on one picks the entry with the same index and
 * opens a profile or card over the list. The profile factories are shared by all instances and
 * have to be set before a tap needs them.
 */
#include "more/RankingInfoLayer.h"
#include "more/MoreSceneFrame.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/StoreRecords.h"
#include "node/ColorLayer.h"
#include "public/cards/CareerPlayerInfo.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

using engine::Rgb;
using engine::Vec2;

// The player model table marks the career player's models with this type.
constexpr int kCareerModelType = 255;
constexpr float kRowTop = 400;
constexpr float kRowStep = 45;
constexpr float kStripeWidth = 824;
const Rgb kHeaderColour(204, 238, 251);
const Rgb kOwnRowColour(255, 255, 0);

// The factory lives inside the function and is built on first use, so a setter may run at any
// point of start-up. It stays empty until a setter fills it.
RankingInfoLayer::ProfileFactory& clubProfile() {
    static RankingInfoLayer::ProfileFactory factory;
    return factory;
}
RankingInfoLayer::ProfileFactory& careerProfile() {
    static RankingInfoLayer::ProfileFactory factory;
    return factory;
}

// Gives the centre of a row, counted downwards from the top: row 0 is at 400, row 2 at 400 - 90 =
// 310, and the user's own row 8 at 400 - 360 = 40.
float rowY(int row) { return kRowTop - kRowStep * float(row); }

engine::TextLabel* addText(engine::Node* panel, const std::string& text, const char* font, float size, float x, float y,
                           const Rgb& colour, float anchorX) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    panel->addChild(label, 2);
    return label;
}

Rgb rowColour(int row) {
    if (row == RankingInfoLayer::kOwnRow) return kOwnRowColour;
    return row <= 2 ? Rgb(255, 255, 255) : kHeaderColour;
}

bool isCareerModel(uint32_t modelId) {
    return PlayerAttributeUtils::getPlayerTypeByModleId(int(modelId)) == kCareerModelType;
}

// The card a player row stands for, as the detail screens read it.
MSG_CARDINFO_RESPONSE cardOf(const MSG_RANKING_ITEM& entry) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<uint16_t>(entry.iId);
    card.color = static_cast<uint8_t>(entry.iColor);
    card.iLevel = entry.iLevel;
    card.iSkNum = entry.iSkNum;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = entry.skId[i];
        card.sk[i] = entry.sk[i];
    }
    // The count is capped before the loop uses it, so an entry that claims more tags than
    // kTagSlots copies just the first kTagSlots ids.
    card.tag = entry.tag < MSG_CARDINFO_RESPONSE::kTagSlots ? entry.tag : MSG_CARDINFO_RESPONSE::kTagSlots;
    for (int i = 0; i < card.tag; ++i) card.tagId[i] = entry.tagId[i];
    card.iStrengthenNum = entry.iStrengthenNum;
    card.bUsed = entry.bUsed;
    return card;
}

}  // namespace

void RankingInfoLayer::setClubProfileFactory(ProfileFactory factory) { clubProfile() = std::move(factory); }
void RankingInfoLayer::setCareerProfileFactory(ProfileFactory factory) { careerProfile() = std::move(factory); }

RankingInfoLayer* RankingInfoLayer::createWithInfo(int type) {
    return engine::createInitialised<RankingInfoLayer>([type](RankingInfoLayer* l) { return l->initWithInfo(type); });
}

bool RankingInfoLayer::initWithInfo(int type) {
    // ranking() indexes rankingList with iType and makes no check of its own, so a type outside 0
    // to 3 has to fail here.
    if (!engine::Layer::init() || type < 0 || type >= kTypes) return false;
    pApp = GameApp::getInstance();
    iType = type;
    MoreSceneFrame::takeTouches(this, false);
    return true;
}

const MSG_RANKING_LIST* RankingInfoLayer::ranking() const { return pApp->rankingList[size_t(iType)].get(); }

void RankingInfoLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    // On a second entry the panel or the wait layer may still be there; either one means the list
    // is drawn or already asked for, so nothing is sent twice.
    if (getChildByTag(kTagPanel) || getChildByTag(LoadingLayer::kTag)) return;
    if (ranking()) {
        showInfo();
    } else {
        getInfo();
    }
}

void RankingInfoLayer::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

void RankingInfoLayer::getInfo() {
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kRequest, 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(static_cast<unsigned>(iType), 1);
    // The length is taken last, when the id, session key and type byte are all in; bytes added
    // after this would not be counted.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void RankingInfoLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequest});
    if (!reply) return;
    auto* list = dynamic_cast<MSG_RANKING_LIST*>(reply.get());
    if (!list) return;
    // The cast comes before the release so that a reply of another type is still freed by `reply`.
    // After the release only the GameApp slot owns the list, and reset frees the list it held
    // before.
    reply.release();
    pApp->rankingList[size_t(iType)].reset(list);
    showInfo();
}

void RankingInfoLayer::showInfo() {
    removeChildByTag(kTagPanel, true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The panel picture alone loads at 16 bits a pixel; the default goes back straight after, or
    // later textures would load with the coarser colours too.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Node* panel = engine::Sprite::create("dialog_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (!panel) panel = engine::Node::create();
    panel->setPosition(win.width / 2, win.height / 2 - 50);
    addChild(panel, 0, kTagPanel);
    const float centreX = panel->getContentSize().width / 2;

    const char* header = "Arial-BoldMT";
    addText(panel, "名次", header, 40, 50, 460, kHeaderColour, 0.5f);
    if (iType == kTypeTraining) {
        addText(panel, "球队名", header, 40, 390, 460, kHeaderColour, 0.5f);
        addText(panel, "训练赛得分", header, 40, 830, 460, kHeaderColour, 1);
    } else {
        const char* name = iType == kTypeClubs ? "球队名" : iType == kTypePlayers ? "球星名" : "生涯球员";
        addText(panel, name, header, 40, 280, 460, kHeaderColour, 0.5f);
        addText(panel, "等级", header, 40, 550, 460, kHeaderColour, 0.5f);
        addText(panel, iType == kTypeClubs ? "实力" : "所属球队", header, 40, 830, 460, kHeaderColour, 1);
    }

    for (int row = 0; row < kRows; ++row) {
        // Odd rows get a stripe with zero alpha instead of none, because onTouchEnded finds the
        // tapped row by its stripe.
        const engine::Rgba fill = row % 2 == 0 ? engine::Rgba(6, 62, 105, 255) : engine::Rgba(6, 62, 105, 0);
        if (engine::ColorLayer* stripe = engine::ColorLayer::create(fill, kStripeWidth, kRowStep)) {
            // Half a width and half a row are taken off to centre the stripe on the row: row 0
            // covers 377.5 to 422.5 and row 1 covers 332.5 to 377.5, leaving no gap between them.
            stripe->setPosition(centreX - kStripeWidth / 2, rowY(row) - kRowStep / 2);
            panel->addChild(stripe, 1, kTagFirstRow + row);
        }
    }

    const MSG_RANKING_LIST* list = ranking();
    const int count = list ? int(list->arrItem.size()) : 0;
    if (count == 0) return;
    // The last entry is held back for row 8. With 5 entries, 0 to 3 fill rows 0 to 3, rows 4 to 7
    // stay blank and entry 4 goes to row 8; with a single entry the loop does not run.
    for (int row = 0; row < kOwnRow && row < count - 1; ++row) showRow(panel, row, list->arrItem[size_t(row)]);
    showRow(panel, kOwnRow, list->arrItem[size_t(count - 1)]);
}

void RankingInfoLayer::showRow(engine::Node* panel, int row, const MSG_RANKING_ITEM& entry) {
    const float y = rowY(row);
    const Rgb colour = rowColour(row);
    const char* font = "Helvetica";
    char text[64];
    // The medal follows the row and not iRank: rows 0 to 2 load rank_1.png to rank_3.png.
    if (row <= 2) {
        std::snprintf(text, sizeof text, "rank_%d.png", row + 1);
        if (engine::Sprite* medal = engine::Sprite::create(text)) {
            medal->setPosition(50, y);
            panel->addChild(medal, 2);
        }
    } else if (entry.iRank == 0 && iType != kTypeTraining) {
        addText(panel, "-", font, 30, 50, y, colour, 0.5f);
    } else {
        addText(panel, std::to_string(entry.iRank), font, 30, 50, y, colour, 0.5f);
    }

    const std::string ownClub = pApp->roleInfo ? pApp->roleInfo->sName : std::string();
    if (iType == kTypeTraining) {
        addText(panel, row == kOwnRow ? ownClub : entry.sName, font, 30, 390, y, colour, 0.5f);
        addText(panel, std::to_string(entry.iValue), font, 30, 830, y, colour, 1);
        return;
    }
    if (iType == kTypeClubs) {
        addText(panel, row == kOwnRow ? ownClub : entry.sName, font, 30, 280, y, colour, 0.5f);
        addText(panel, std::to_string(entry.iValue), font, 30, 830, y, colour, 1);
    } else {
        // An entry with id 0 names no player: it keeps the dashes here and gets them for its level
        // as well.
        std::string name = "--";
        Rgb nameColour = colour;
        if (entry.iId != 0) {
            name = isCareerModel(entry.iId) ? entry.sCareerName : PlayerAttributeUtils::getNameByModelId(int(entry.iId));
            if (entry.iStrengthenNum > 0) {
                std::snprintf(text, sizeof text, " +%d", entry.iStrengthenNum);
                name += text;
            }
            // A grade the colour table has no row for keeps the row's colour.
            if (entry.iColor >= 1 && entry.iColor <= 7) nameColour = arrQualityRGB[entry.iColor - 1];
        }
        addText(panel, name, font, 30, 280, y, nameColour, 0.5f);
        addText(panel, entry.sName, font, 30, 830, y, colour, 1);
    }
    addText(panel, entry.iId != 0 ? std::to_string(entry.iLevel) : std::string("--"), font, 30, 550, y, colour, 0.5f);
}

bool RankingInfoLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void RankingInfoLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* panel = getChildByTag(kTagPanel);
    const MSG_RANKING_LIST* list = ranking();
    if (!panel || !list) return;
    const int count = int(list->arrItem.size());
    // The user's own entry (the last, in row 8) never reacts.
    for (int row = 0; row < kOwnRow && row < count - 1; ++row) {
        engine::Node* stripe = panel->getChildByTag(kTagFirstRow + row);
        if (!stripe) continue;
        // The tap is moved into the stripe's own coordinates, so the test needs only the stripe's
        // size and holds wherever the panel stands.
        const Vec2 at = stripe->convertToNodeSpace(touch->getLocation());
        const engine::Size size = stripe->getContentSize();
        if (!engine::Rect(0, 0, size.width, size.height).containsPoint(at)) continue;
        openRow(list->arrItem[size_t(row)]);
        return;
    }
}

// A branch that finds no factory or gets no node back leaves `opened` null, and the tap then
// changes nothing on screen.
void RankingInfoLayer::openRow(const MSG_RANKING_ITEM& entry) {
    engine::Node* opened = nullptr;
    int z = kZCard;
    switch (iType) {
    case kTypeClubs:
    case kTypeTraining:
        z = kZClubProfile;
        if (clubProfile()) {
            opened = clubProfile()(entry.iId);
        } else {
            engine::log("RankingInfoLayer: no club profile registered");
        }
        break;
    case kTypePlayers: {
        const MSG_CARDINFO_RESPONSE card = cardOf(entry);
        if (isCareerModel(entry.iId)) {
            CareerPlayerInfo info;
            info.iFreeatt = int(entry.iCareerValue1);
            info.iFreedef = int(entry.iCareerValue2);
            info.iFreeass = int(entry.iCareerValue3);
            std::unique_ptr<MSG_CAREERPLAYER_INFO> career =
                PlayerAttributeUtils::getCareerPlayerMsg(&card, entry.sCareerName, entry.sLook, info);
            opened = PlayerCardDetailListLayerNew::createPlayerDetailWithMsg(
                &card, career.get(), false, false, int(entry.iTitleId), int(entry.iTrainerModelId),
                entry.iTrainerLevel, -1);
        } else {
            opened = PlayerCardDetailListLayerNew::createWithListOther(&card, false, false, int(entry.iTitleId),
                                                                       int(entry.iTrainerModelId),
                                                                       entry.iTrainerLevel, -1);
        }
        break;
    }
    case kTypeCareer: {
        if (entry.iId == 0) return;
        if (isCareerModel(entry.iId)) {
            if (careerProfile()) {
                // The factory takes the role id; iId holds the model id, which served only for the
                // type test above.
                opened = careerProfile()(entry.iCareerRoleId);
            } else {
                engine::log("RankingInfoLayer: no career profile registered");
            }
        } else {
            const MSG_CARDINFO_RESPONSE card = cardOf(entry);
            opened = PlayerCardDetailListLayerNew::createWithList(&card, false, false);
        }
        break;
    }
    default: break;
    }
    // Club profiles go in at 10 and the rest at 5, both above the wait layer at 3 and the panel at
    // 0.
    if (opened) addChild(opened, z);
}
