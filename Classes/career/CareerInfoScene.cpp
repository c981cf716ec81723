/*
 * Shows one career player's page and fills it from a single server reply. buildPage() lays out the
 * background with placeholder texts, onEnter() sends the request, and draw() polls for the answer;
 * when it comes, draw() stores it in m_reply and runs the three show methods, which update labels
 * in place or replace children by tag. The touch handlers read the same m_reply to decide which
 * detail screen a tap opens. Nearly everything hangs on the background sprite and uses its
 * coordinates.
 */
#include "career/CareerInfoScene.h"

#include <algorithm>
#include <cmath>

#include "app/GameConstants.h"
#include "base/Log.h"
#include "career/CareerLabel.h"
#include "career/CareerLevels.h"
#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyScrollTool.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ProgressNode.h"

namespace {

using engine::Vec2;
using textformat::formatted;

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kCaptionColour(166, 220, 254);
const engine::Rgb kOutline(37, 62, 119);
const engine::Rgb kBadgeText(75, 24, 4);
constexpr int kTopLeague = 3;
const Vec2 kSlotCardAt(279, 53);

// Gives null for a null parent, an absent tag or a child that is no text label, so callers test
// the result and skip the update.
engine::TextLabel* labelIn(engine::Node* on, int tag) {
    return on ? dynamic_cast<engine::TextLabel*>(on->getChildByTag(tag)) : nullptr;
}

}  // namespace

// The caller gets an autoreleased page and must add it to a parent to keep it. A page whose setup
// fails is deleted here and null returned.
CareerInfoScene* CareerInfoScene::createWithId(unsigned int roleId) {
    auto* page = new CareerInfoScene();
    if (!page->initPage(roleId)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Defined here because the header merely forward-declares the reply type, and the unique_ptr needs
// the complete type to delete it.
CareerInfoScene::~CareerInfoScene() = default;

bool CareerInfoScene::initPage(uint32_t roleId) {
    if (!engine::Layer::init()) return false;
    m_roleId = roleId;
    // Role id 0 stands for the user's own player: m_own is 1 for it and 2 for another player.
    m_own = roleId == 0 ? 1 : 2;
    MoreSceneFrame::takeTouches(this, false);
    buildPage();
    return true;
}

void CareerInfoScene::buildPage() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("careerinfoscene_bg.png");
    // Without the background there is nothing to hang the widgets on. The page still counts as
    // created, and the show methods and the tap handler return early when they miss it.
    if (!back) return;
    back->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(back, 0, kTagBackground);
    const float w = back->getContentSize().width;
    const float h = back->getContentSize().height;

    // Top left corner of the title plate, which the name, level and bar are placed from. With h =
    // 600 it is (4, 596), so the name starts at (129, 566).
    Vec2 plate(4, h - 4);
    if (engine::Sprite* title = engine::Sprite::create("careerinfoscene_titlelogo.png")) {
        title->setAnchorPoint(Vec2(0, 1));
        title->setPosition(plate);
        back->addChild(title, 0, kTagPlate);
    }
    // The three panels: position, lineup power, league.
    struct Panel {
        const char* caption;
        Vec2 anchor;
        bool mirrored;
    };
    engine::Sprite* panels[3] = {};
    const Panel kinds[3] = {{"位置", Vec2(0, 0.5f), true}, {"全队实力", Vec2(1, 1), false}, {"生涯赛程", Vec2(1, 1), false}};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* panel = engine::Sprite::create("careerinfoscene_infobg.png");
        if (!panel) continue;
        panel->setAnchorPoint(kinds[i].anchor);
        panel->setFlipX(kinds[i].mirrored);
        if (i == 0) {
            panel->setPosition(14, 34);
        } else if (i == 1) {
            panel->setPosition(w - 10, h - 14);
        } else {
            // The third panel hangs 5 below the second. With h = 600 and panels 50 high, their
            // tops are at 586 and 531; if the second is missing its height counts as 0.
            panel->setPosition(w - 10, h - 14 - (panels[1] ? panels[1]->getContentSize().height : 0) - 5);
        }
        back->addChild(panel);
        panels[i] = panel;
        const engine::Size size = panel->getContentSize();
        if (engine::TextLabel* caption = CareerLabel::add(panel, kinds[i].caption, kFont, 28, Vec2(size.width / 4, size.height / 2),
                                                 Vec2(0.5f, 0.5f))) {
            caption->setColor(kCaptionColour);
        }
    }

    if (engine::Sprite* logo = engine::Sprite::create("home_teamlogo_1.png")) {
        logo->setPosition(plate.x + 10, plate.y - 10);
        back->addChild(logo, 1, kTagLogo);
    }
    if (engine::TextLabel* name = CareerLabel::add(back, "无", kFont, 26, Vec2(plate.x + 125, plate.y - 30), Vec2(0, 0.5f), kTagName)) {
        name->setColor(kCaptionColour);
    }
    CareerLabel::add(back, "0", "Helvetica", 18, Vec2(plate.x + 119, plate.y - 69), Vec2(0.5f, 0.5f), kTagLevel);
    if (engine::Sprite* bar = engine::Sprite::create("homecareer_expbar.png")) {
        if (engine::ProgressNode* exp = engine::ProgressNode::create(bar)) {
            exp->setType(engine::ProgressNode::Type::Bar);
            // Midpoint at the left edge and a change rate along x alone make the bar fill from
            // left to right at full height.
            exp->setMidpoint(Vec2(0, 0.5f));
            exp->setBarChangeRate(Vec2(1, 0));
            exp->setPercentage(100);
            exp->setAnchorPoint(Vec2(0, 0.5f));
            exp->setPosition(plate.x + 138, plate.y - 61);
            back->addChild(exp, 1, kTagExpBar);
        }
    }
    if (panels[0]) {
        // The position panel is anchored at the middle of its left edge, so half its width has to
        // be added to reach its centre.
        const Vec2 centre = panels[0]->getPosition() + Vec2(panels[0]->getContentSize().width / 2, 0);
        CareerLabel::add(back, "无", kFont, 28, Vec2(centre.x - 40, centre.y), Vec2(0.5f, 0.5f), kTagPosition);
    }
    for (int i = 1; i <= 2; ++i) {
        if (!panels[i]) continue;
        // These panels are anchored at their top right corner: the text ends 10 inside the right
        // edge, and half the height is taken off to reach the middle. A top of 586 and a height of
        // 50 give y = 561.
        const Vec2 at(w - 10 - 10, panels[i]->getPositionY() - panels[i]->getContentSize().height / 2);
        CareerLabel::add(back, i == 1 ? "0" : "无", kFont, 28, at, Vec2(1, 0.5f), i == 1 ? kTagPower : kTagLeague);
    }
}

void CareerInfoScene::onEnter() {
    engine::Layer::onEnter();
    // Asks again on every entry. Data from an earlier reply stays on the page until a new one
    // arrives.
    getCareerInfo(m_own == 1 ? 0 : m_roleId);
}

void CareerInfoScene::getCareerInfo(unsigned int roleId) {
    // While a child with the loading tag is on the page no further request goes out.
    if (getChildByTag(LoadingLayer::kTag)) return;
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestInfo);
    // The id travels as four bytes, with 0 asking for the user's own player.
    request->addBytes(roleId, 4);
    ModeRequests::send(this, std::move(request), kZWait);
}

void CareerInfoScene::draw() {
    // Polled on each drawn frame. A frame without a reply, or with one of another type, changes
    // nothing, and an unwanted reply is freed with the local pointer.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestInfo});
    auto* info = dynamic_cast<MSG_CAREER_ROLEINFO*>(reply.get());
    if (!info) return;
    // Ownership moves from the base pointer to m_reply. Both point at one object, so without the
    // release it would be deleted twice. The old reply dies on the reset, and pointers into it die
    // too.
    reply.release();
    m_reply.reset(info);
    showPlayerInfo();
    showCareerPlayer();
    showLineInfo();
}

bool CareerInfoScene::hasPlayer() const { return m_reply && m_reply->careerInfo && !m_reply->careerInfo->isEmpty(); }

// Cards count only together with a career player: without one this is null even if the reply
// carried a list, and the slots are drawn empty. The pointer belongs to m_reply and lasts until
// the next reply.
const MSG_CARDINFO_LIST* CareerInfoScene::lineCards() const { return hasPlayer() ? m_reply->cardList.get() : nullptr; }

void CareerInfoScene::showPlayerInfo() {
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back || !m_reply) return;
    const MSG_CAREERPLAYER_INFO* record = m_reply->careerInfo.get();
    const CareerPlayerInfo info = PlayerAttributeUtils::getCareerPlayerInfo(record);
    engine::Node* plate = back->getChildByTag(kTagPlate);
    // Without the plate, falls back on the same corner that buildPage() gave it.
    const Vec2 corner = plate ? plate->getPosition() : Vec2(4, back->getContentSize().height - 4);

    // Removed before the new one is added, so a second reply does not stack logos. If the team has
    // no picture, the place stays empty.
    back->removeChildByTag(kTagLogo, true);
    if (engine::Sprite* logo = engine::Sprite::create(formatted("team_logo%d.png", info.iTeamID))) {
        logo->setScale(0.25f);
        logo->setPosition(corner.x + 52, corner.y - 52);
        back->addChild(logo, 1, kTagLogo);
    }
    if (engine::TextLabel* name = labelIn(back, kTagName)) name->setString(info.sName);
    if (engine::TextLabel* level = labelIn(back, kTagLevel)) level->setString(formatted("%d", info.iLevel));
    if (auto* bar = dynamic_cast<engine::ProgressNode*>(back->getChildByTag(kTagExpBar))) {
        bar->setPercentage(float(CareerLevels::expPercent(info.iLevel, record ? record->exp : 0)));
    }
    m_position = info.iPos;
    if (engine::TextLabel* position = labelIn(back, kTagPosition)) {
        const std::string name = cardview::positionName(info.iPos);
        position->setString(name.empty() ? "无" : name);
    }
    if (engine::TextLabel* power = labelIn(back, kTagPower)) {
        power->setString(formatted("%d", PlayerAttributeUtils::getCareerAllAbByList(lineCards(), record)));
    }
    if (engine::TextLabel* league = labelIn(back, kTagLeague)) {
        // Values above 3 share the last name used here: 2 reads entry 2, while 3 and 5 both read
        // entry 3.
        league->setString(arrLeagueName[std::min<int>(m_reply->iCareerValue3, kTopLeague)]);
    }
    // The old badge goes first in either case, so a reply with VIP level 0 leaves none behind.
    back->removeChildByTag(kTagVip, true);
    if (m_reply->iCareerValue4 > 0) {
        if (engine::Sprite* vip = engine::Sprite::create("vip.png")) {
            const float plateH = plate ? plate->getContentSize().height : 0;
            vip->setAnchorPoint(Vec2(0, 0));
            // The corner is the plate's top, so its height is taken off to find the lower edge,
            // and the badge sits 7 above that. A corner at 596 and a plate 110 high give 493.
            vip->setPosition(corner.x, corner.y - plateH + 7);
            back->addChild(vip, 2, kTagVip);
            const engine::Size size = vip->getContentSize();
            if (engine::TextLabel* text = CareerLabel::add(vip, formatted("VIP%d", m_reply->iCareerValue4), kFont, 12,
                                                  Vec2(size.width / 2 - 14, size.height / 2 - 2), Vec2(0, 0.5f))) {
                text->setColor(kBadgeText);
            }
        }
    }
}

void CareerInfoScene::showCareerPlayer() {
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back || !m_reply) return;
    back->removeChildByTag(kTagFigure, true);
    if (CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(m_reply->careerInfo.get(), true, true)) {
        const engine::Size size = back->getContentSize();
        figure->setPosition(size.width / 2 - 102, size.height / 2 - 15);
        figure->setScale(0.62f);
        back->addChild(figure, 1, kTagFigure);
    }
}

// Rebuilds all four slots on each reply. A slot without a usable card keeps its frame but gets no
// face, position, power or name.
void CareerInfoScene::showLineInfo() {
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back) return;
    const float w = back->getContentSize().width;
    const float h = back->getContentSize().height;
    const MSG_CARDINFO_LIST* cards = lineCards();
    for (int i = 0; i < kSlots; ++i) {
        back->removeChildByTag(kTagFirstSlot + i, true);
        engine::Sprite* slot = engine::Sprite::create("homecareer_playerbg.png");
        if (!slot) continue;
        slot->setAnchorPoint(Vec2(1, 1));
        // The slots step down and to the left, 36 across and 95 down each time. On a 900 x 640
        // background the first has its top right corner at (890, 507) and the fourth at (782,
        // 222).
        slot->setPosition(w - 10 - 36 * float(i), h - 133 - 95 * float(i));
        back->addChild(slot, 1, kTagFirstSlot + i);
        // Only the first four cards are read; a short list leaves the rest empty.
        const MSG_CARDINFO_RESPONSE* card =
            cards && size_t(i) < cards->arrCard.size() ? &cards->arrCard[size_t(i)] : nullptr;
        if (!card || card->iCareerUsed <= 0) {
            // An empty node takes the card's tag, so a slot without a card still has a child under
            // kTagSlotCard.
            engine::Node* empty = engine::Node::create();
            empty->setContentSize(engine::Size(10, 10));
            empty->setPosition(kSlotCardAt);
            slot->addChild(empty, 1, kTagSlotCard);
            continue;
        }
        if (PlayerCardItem* face = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CAREEREFFCARDSML)) {
            face->setPosition(kSlotCardAt);
            slot->addChild(face, 1, kTagSlotCard);
        }
        engine::log("Pos:%d", card->iCareerUsed);
        // A slot past the five positions shows no position name.
        CareerLabel::add(slot, cardview::positionName(card->iCareerUsed), kFont, 20, Vec2(84, 60), Vec2(0.5f, 0.5f));
        if (engine::TextLabel* power = CareerLabel::add(slot, formatted("%d", PlayerAttributeUtils::getPower(card, 255)),
                                               GameUtil::getTTF(), 24, Vec2(225, 62), Vec2(1, 0.5f), kTagSlotPower)) {
            GameUtil::createStroke(power, kOutline, false, 2);
        }
        if (engine::TextLabel* name = CareerLabel::add(slot, PlayerAttributeUtils::getNameByModelId(card->modelId), kFont, 26,
                                              Vec2(225, 24), Vec2(1, 0.5f), kTagSlotName)) {
            name->setColor(cardview::qualityColor(card->color));
            GameUtil::createStroke(name, kOutline, false, 1);
        }
    }
}

bool CareerInfoScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_touchDown = touch->getLocation();
    return true;
}

void CareerInfoScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 up = touch->getLocation();
    // A finger that moved sideways by kTapDistance or more was dragging, so nothing opens.
    if (std::fabs(up.x - m_touchDown.x) >= MyScrollTool::kTapDistance) return;
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back || !m_reply) return;
    // Slots and figure are children of the background, so the point must be in its space before
    // their bounds are tested.
    const Vec2 at = back->convertToNodeSpace(up);
    const MSG_CARDINFO_LIST* cards = lineCards();
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* slot = back->getChildByTag(kTagFirstSlot + i);
        if (!slot || !slot->bounds().containsPoint(at)) continue;
        const MSG_CARDINFO_RESPONSE* card =
            cards && size_t(i) < cards->arrCard.size() ? &cards->arrCard[size_t(i)] : nullptr;
        // The same test as in showLineInfo(), so a slot drawn empty opens nothing.
        if (card && card->iCareerUsed > 0) {
            if (auto* detail = PlayerCardDetailListLayerNew::createInCareer(card, false)) addChild(detail, kZDetail);
        }
        // The first slot under the finger ends the search, even an empty one, so the tap does not
        // go on to the figure behind it.
        return;
    }
    engine::Node* figure = back->getChildByTag(kTagFigure);
    // showCareerPlayer() asks for a figure even when the reply holds no player, so the figure's
    // presence alone is not enough to open a detail screen.
    if (hasPlayer() && figure && figure->bounds().containsPoint(at)) {
        if (auto* detail = PlayerCardDetailListLayerNew::createCareerDetail(nullptr, m_reply->careerInfo.get(), false)) {
            addChild(detail, kZDetail);
        }
    }
}
