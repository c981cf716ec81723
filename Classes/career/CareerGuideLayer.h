#pragma once

#include <string>

#include "node/ColorLayer.h"
#include "public/toolkit/MyScrollTool.h"

// The return-to-team guide: six pictures in a paged strip, a caption per
// page, page dots, the "不再显示" box and a close button. It takes every
// touch while it shows.
class CareerGuideLayer : public engine::ColorLayer, public MyScrollTool {
public:
    static constexpr int kTagCaption = 2000;
    static constexpr int kTagBox = 2001;
    static constexpr int kTagBoxLabel = 2002;
    static constexpr int kTagTick = 2003;
    static constexpr int kTagClose = 1001;
    static constexpr int kTagMenu = 3000;
    static constexpr int kTagStrip = 3001;
    static constexpr int kPages = 6;
    static constexpr int kPageWidth = 873;
    static constexpr const char* kGuideKey = "bCareerGuide";
    static constexpr int kOffered = 2;
    static constexpr int kNotAgain = 3;

    static CareerGuideLayer* create();
    // The caption of a page ("" for any other).
    static std::string getGuideLab(int page);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "CareerGuideLayer"; }

    // MyScrollTool: the dots and the caption follow the page.
    void chgScrollPoint() override;
    void doMenu(engine::RefCounted* sender);
};
