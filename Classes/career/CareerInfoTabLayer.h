#pragma once

#include <cstdint>

#include "node/Layer.h"

namespace engine {
class Scene;
}

// The framed tab container of the career information screens: the own
// career player's "信息", "统计" and "VIP" (a scene, router code 2001),
// another club's career player's "信息" and "统计" (an overlay), and the
// statistics of a national-competition period alone (an overlay). Each tab
// switch builds its page anew under kTagPage; the page fetches its data.
class CareerInfoTabLayer : public engine::Layer {
public:
    static constexpr int kJumpCode = 2001;
    static constexpr int kTagLayer = 10000;  // the container in its scene
    static constexpr int kTagPage = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kModeHub = 1027;

    static engine::Scene* scene();
    // Another club's career player, by role id: the caller adds the overlay.
    static CareerInfoTabLayer* createWithOther(unsigned int roleId);
    // A national period's statistics (a period below 1 is period 1).
    static CareerInfoTabLayer* createWithNationalID(int roleId, int period, int tab);

    const char* describe() const override { return "CareerInfoTabLayer"; }
    virtual bool initWithNational();

    void changeTab(int tab);
    void doMenu(engine::RefCounted* sender);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int tabCount() const;
    int currentTab() const { return m_currentTab; }
    uint32_t roleId() const { return m_roleId; }
    int period() const { return m_period; }
    bool isOverlay() const { return m_overlay; }

private:
    static CareerInfoTabLayer* make(uint32_t roleId, int tab, bool overlay, int period);
    bool initWithFrame();
    void addFrame(const char* const* captions, int count);

    uint32_t m_roleId = 0;
    int m_initialTab = -1;
    int m_currentTab = -1;
    int m_period = 0;
    bool m_overlay = false;
};
