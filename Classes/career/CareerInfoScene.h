#pragma once

#include <cstdint>
#include <memory>

#include "node/Layer.h"

struct MSG_CAREER_ROLEINFO;
struct MSG_CAREERPLAYER_INFO;
struct MSG_CARDINFO_LIST;

// The "信息" page of the career information container: a career player's
// figure, name, team logo, level and experience, position, the power of his
// career lineup, his league and VIP level, and the four cards of his lineup
// (55039, role id 0 for the user's own). A tap on a card or on the figure
// opens its detail screen over the page.
class CareerInfoScene : public engine::Layer {
public:
    static constexpr int kRequestInfo = 55039;
    static constexpr int kSlots = 4;
    // Children of the background.
    static constexpr int kTagBackground = 2000;
    static constexpr int kTagLogo = 2001;
    static constexpr int kTagName = 2002;
    static constexpr int kTagLevel = 2004;
    static constexpr int kTagExpBar = 2005;
    static constexpr int kTagPower = 2006;
    static constexpr int kTagPosition = 2007;
    static constexpr int kTagLeague = 2008;
    static constexpr int kTagPlate = 2009;
    static constexpr int kTagVip = 2010;
    static constexpr int kTagFirstSlot = 3000;  // 3000-3003
    static constexpr int kTagFigure = 3200;
    // Children of a slot.
    static constexpr int kTagSlotCard = 3100;
    static constexpr int kTagSlotPower = 3101;
    static constexpr int kTagSlotName = 3102;
    static constexpr int kZWait = 5;
    static constexpr int kZDetail = 5;

    static CareerInfoScene* createWithId(unsigned int roleId);
    ~CareerInfoScene() override;
    const char* describe() const override { return "CareerInfoScene"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void draw() override;

    void getCareerInfo(unsigned int roleId);
    void showPlayerInfo();
    void showCareerPlayer();
    void showLineInfo();

    const MSG_CAREER_ROLEINFO* reply() const { return m_reply.get(); }

private:
    bool initPage(uint32_t roleId);
    void buildPage();
    bool hasPlayer() const;
    const MSG_CARDINFO_LIST* lineCards() const;

    uint32_t m_roleId = 0;
    int m_own = 1;
    int m_position = 0;
    std::unique_ptr<MSG_CAREER_ROLEINFO> m_reply;
    engine::Vec2 m_touchDown;
};
