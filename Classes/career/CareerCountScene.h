#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "node/Layer.h"

struct MSG_CAREER_MATCHCOUNT;

// The "统计" page of the career information container: a career player's
// averages, single-game highs and totals, his hit rate, and for a player of
// this server the running time of his career (55040). A national period's
// page asks the national-statistics gate instead (46023, no session key)
// and has no career clock.
class CareerCountScene : public engine::Layer {
public:
    static constexpr int kRequestOwnServer = 55040;
    static constexpr int kRequestNational = 46023;
    static constexpr int kTagBackground = 2000;
    static constexpr int kTagFirstValue = 3000;  // 3000 + 5 x band + column
    static constexpr int kTagName = 3015;
    static constexpr int kTagClock = 3016;
    static constexpr int kTagHitRate = 3017;
    static constexpr int kZWait = 5;
    // The stored int the script side keeps the competition period in.
    static constexpr int kPeriodValue = 24;

    // A role id read as a signed number: a negative one is the user's own.
    static CareerCountScene* createWithId(int roleId, int period);
    // A role id as the wire carries it: every value is another player's, but 0.
    static CareerCountScene* createWithRoleId(uint32_t roleId, int period);
    ~CareerCountScene() override;
    const char* describe() const override { return "CareerCountScene"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void draw() override;

    void getCountInfo(unsigned int roleId);
    void showCountInfo();
    void getTimer(float dt);
    // "%s天%s小时%s分钟%s秒", each part two digits at least; days not wrapped.
    static std::string getTimeStrBySec(int seconds);

    uint32_t requestedId() const { return m_own ? 0 : m_roleId; }
    int clockSeconds() const { return m_clockSeconds; }

private:
    bool initPage(uint32_t roleId, bool own, int period);
    void buildPage();

    uint32_t m_roleId = 0;
    bool m_own = false;
    int m_clockSeconds = 0;
    int m_period = 0;
    std::unique_ptr<MSG_CAREER_MATCHCOUNT> m_reply;
};
