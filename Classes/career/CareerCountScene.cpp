/*
 * Shows a player's match statistics on one page, either for the whole career or, with a positive
 * period, for a national tournament. The page is first built with placeholder labels, and entering
 * it sends the request to the server that fits the period. The draw call polls for the reply,
 * keeps it and writes its values into the labels, which are found again by tag on the background
 * sprite. On the career page the reply also starts a one-second timer that keeps the career clock
 * running locally until the page exits.
 */
#include "career/CareerCountScene.h"

#include <cstdio>

#include "app/GameApp.h"
#include "career/CareerLabel.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/ModeRecords.h"
#include "node/ColorLayer.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

namespace {

using engine::Vec2;

const engine::Rgb kYellow(255, 255, 0);
constexpr const char* kFont = "Arial-BoldMT";
constexpr int kBands = 3;
constexpr int kColumns = MSG_CAREER_MATCHCOUNT::kStats;
const char* const kCaptions[kBands][kColumns] = {
    {"场均得分", "场均助攻", "场均篮板", "场均抢断", "场均盖帽"},
    {"最高得分", "最高助攻", "最高篮板", "最高抢断", "最高盖帽"},
    {"总得分", "总助攻", "总篮板", "总抢断", "总盖帽"},
};

// Pads to at least two digits: 7 gives "07", 12 gives "12" and 120 stays "120". The caller passes
// no negative values.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

// Formats a value that is held in tenths: 253 with "%.1f" gives "25.3", and 456 with "%.1f%%"
// gives "45.6%". The format must take exactly one double.
std::string tenths(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, double(value) / 10.0);
    return text;
}

}  // namespace

// A negative id marks the page as the player's own; the sign is tested before the cast to unsigned
// loses it, since -1 becomes 4294967295.
CareerCountScene* CareerCountScene::createWithId(int roleId, int period) {
    auto* page = new CareerCountScene();
    if (!page->initPage(uint32_t(roleId), roleId < 0, period)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Takes the id as unsigned and never sets the own flag, so an id above 2147483647 isn't mistaken
// for a negative one.
CareerCountScene* CareerCountScene::createWithRoleId(uint32_t roleId, int period) {
    auto* page = new CareerCountScene();
    if (!page->initPage(roleId, false, period)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CareerCountScene::~CareerCountScene() = default;

bool CareerCountScene::initPage(uint32_t roleId, bool own, int period) {
    if (!engine::Layer::init()) return false;
    m_roleId = roleId;
    m_own = own;
    m_period = period;
    MoreSceneFrame::takeTouches(this, false);
    buildPage();
    return true;
}

void CareerCountScene::buildPage() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("dialog_bg3.png");
    // Without the background there is nothing to hang labels on. The page stays blank, and
    // showCountInfo gives up at the same missing node when the reply comes.
    if (!back) return;
    back->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(back, 0, kTagBackground);
    const float w = back->getContentSize().width;
    const float h = back->getContentSize().height;

    const std::string title = m_period > 0
                                  ? textformat::formatted("全国大赛第%d期个人技术统计",
                                                          GameApp::getInstance()->storedInt(kPeriodValue))
                                  : std::string("个人生涯技术统计");
    if (engine::TextLabel* label = CareerLabel::add(back, title, GameUtil::getTTF(), 35, Vec2(w / 2, h - 42), Vec2(0.5f, 0.5f))) {
        GameUtil::createStroke(label, engine::Rgb::BLACK, false, 1);
    }
    // The career clock exists only on the career page. Its label starts where the caption ends, so
    // the caption must be created and measured first.
    if (m_period <= 0) {
        if (engine::TextLabel* caption = CareerLabel::add(back, "职业生涯：", kFont, 28, Vec2(30, h - 175), Vec2(0, 0.5f))) {
            caption->setColor(kYellow);
            engine::TextLabel* clock = CareerLabel::add(back, "0天0小时0分钟0秒", kFont, 28,
                                                Vec2(30 + caption->getContentSize().width, h - 175), Vec2(0, 0.5f),
                                                kTagClock);
            if (clock) clock->setColor(kYellow);
        }
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(w / 2, h - 83);
        line->setScaleX(895);
        back->addChild(line);
    }
    if (engine::Sprite* box = engine::Sprite::create("career_careercountscene_hitratebg.png")) {
        box->setAnchorPoint(Vec2(1, 1));
        box->setPosition(w - 23, h - 92);
        back->addChild(box);
        const float boxH = box->getContentSize().height;
        if (engine::TextLabel* caption = CareerLabel::add(box, "命\n中\n率", kFont, 25, Vec2(24, boxH / 2), Vec2(0.5f, 0.5f))) {
            caption->setColor(kYellow);
        }
        // The rate is placed over the box, 10 in from its right edge, but added to the background,
        // because showCountInfo searches only the background's children. The right-hand anchor
        // lets longer numbers grow to the left.
        const Vec2 at(w - 23 - 10, h - 92 - boxH / 2);
        if (engine::TextLabel* rate = CareerLabel::add(back, "0%", GameUtil::getTTF(), 80, at, Vec2(1, 0.5f), kTagHitRate)) {
            rate->setColor(kYellow);
            GameUtil::createStroke(rate, engine::Rgb::BLACK, false, 2);
        }
    }
    CareerLabel::add(back, "无", kFont, 50, Vec2(30, h - 123), Vec2(0, 0.5f), kTagName);

    for (int band = 0; band < kBands; ++band) {
        // Each band takes 94 units: a 47 high strip with the captions, then 47 below it for the
        // values. Captions sit at y + 23.5 and values at y - 23.5, with column centres from x =
        // 113 to x = 873.
        const float y = h - 256 - 94 * float(band);
        if (engine::ColorLayer* strip = engine::ColorLayer::create(engine::Rgba(6, 62, 105, 255), 895, 47)) {
            strip->setPosition(23, y);
            back->addChild(strip);
        }
        for (int c = 0; c < kColumns; ++c) {
            const float x = 23 + 190 * float(c) + 90;
            CareerLabel::add(back, kCaptions[band][c], kFont, 28, Vec2(x, y + 47.0f / 2), Vec2(0.5f, 0.5f));
            // Value tags run through the bands five at a time: averages at offsets 0 to 4, highs
            // at 5 to 9, totals at 10 to 14. showCountInfo uses the same offsets, so change both
            // together.
            CareerLabel::add(back, "0", kFont, 28, Vec2(x, y - 47.0f / 2), Vec2(0.5f, 0.5f), kTagFirstValue + 5 * band + c);
        }
    }
}

void CareerCountScene::onEnter() {
    engine::Layer::onEnter();
    getCountInfo(requestedId());
}

// Stops the clock timer. Entering again sends a new request, and its reply sets the clock and
// restarts the timer.
void CareerCountScene::onExit() {
    unscheduleAll();
    engine::Layer::onExit();
}

bool CareerCountScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CareerCountScene::getCountInfo(unsigned int roleId) {
    // A loading layer that is still up means a request is already waiting, so a second one isn't
    // sent.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    if (m_period <= 0) {
        std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestOwnServer);
        request->addBytes(roleId, 4);
        // The length is measured from the bytes added so far, so this has to follow the last
        // field.
        request->addHeadLength(static_cast<unsigned int>(request->getLength()));
        SocketClient::sendData(std::move(request));
        return;
    }
    // The national gate knows no session: the id follows the message id.
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kRequestNational, 2);
    request->addBytes(roleId, 4);
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendNationalDataToGate(std::move(request));
}

// Polls for both message ids whenever the page is drawn. The cast gives null for no reply as well
// as for a reply of another type, and such a reply is freed on return. For a match, release comes
// before reset so that the record never has two owners.
void CareerCountScene::draw() {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestOwnServer, kRequestNational});
    auto* count = dynamic_cast<MSG_CAREER_MATCHCOUNT*>(reply.get());
    if (!count) return;
    reply.release();
    m_reply.reset(count);
    showCountInfo();
}

void CareerCountScene::showCountInfo() {
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back || !m_reply) return;
    auto label = [back](int tag) { return dynamic_cast<engine::TextLabel*>(back->getChildByTag(tag)); };
    if (engine::TextLabel* name = label(kTagName)) {
        name->setString(m_reply->sName);
        name->setColor(cardview::qualityColor(m_reply->iColor));
    }
    if (m_period <= 0) {
        m_clockSeconds = int(m_reply->iCareerTime);
        if (engine::TextLabel* clock = label(kTagClock)) clock->setString(getTimeStrBySec(m_clockSeconds));
        // Removing the old timer first keeps a second reply from stacking another one, and gives
        // the new start value a full second before its first step.
        unschedule(&CareerCountScene::getTimer);
        schedule(&CareerCountScene::getTimer, 1.0f);
    }
    if (engine::TextLabel* rate = label(kTagHitRate)) {
        rate->setString(tenths("%.1f%%", m_reply->iHitRate));
        GameUtil::createStroke(rate, engine::Rgb::BLACK, false, 2);
    }
    // Averages arrive in tenths and are shown with one decimal, while highs and totals are whole
    // numbers and are printed as they are.
    for (int c = 0; c < kColumns; ++c) {
        if (engine::TextLabel* l = label(kTagFirstValue + c)) l->setString(tenths("%.1f", m_reply->arrAverage[c]));
        if (engine::TextLabel* l = label(kTagFirstValue + 5 + c)) l->setString(std::to_string(m_reply->arrHigh[c]));
        if (engine::TextLabel* l = label(kTagFirstValue + 10 + c)) l->setString(std::to_string(m_reply->arrTotal[c]));
    }
}

// Each tick counts as one second whatever time was passed in; the 1.0f given to schedule sets the
// pace. The count goes on even if the label is missing.
void CareerCountScene::getTimer(float) {
    ++m_clockSeconds;
    engine::Node* back = getChildByTag(kTagBackground);
    if (auto* clock = back ? dynamic_cast<engine::TextLabel*>(back->getChildByTag(kTagClock)) : nullptr) {
        clock->setString(getTimeStrBySec(m_clockSeconds));
    }
}

// Splits the seconds into days, hours, minutes and seconds: 93784 is 1 day with 7384 left over,
// which gives "01天02小时03分钟04秒". Zero or a negative value leaves all four parts at "00".
std::string CareerCountScene::getTimeStrBySec(int seconds) {
    std::string parts[4] = {"00", "00", "00", "00"};
    if (seconds > 0) {
        const int days = seconds / 86400;
        const int rest = seconds - days * 86400;
        const int values[4] = {days, rest / 3600, (rest % 3600) / 60, rest % 60};
        for (int i = 0; i < 4; ++i) parts[i] = twoDigits(values[i]);
    }
    return parts[0] + "天" + parts[1] + "小时" + parts[2] + "分钟" + parts[3] + "秒";
}
