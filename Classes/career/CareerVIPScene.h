#pragma once

#include <array>
#include <string>
#include <vector>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

// The "VIP" page of the own career information: what each of the 15 VIP
// levels needs and gives in career mode, three levels a page on five pages
// of a horizontal pager. A fixed table: no request, no cached record.
class CareerVIPScene : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kLevels = 15;
    static constexpr int kPerPage = 3;
    static constexpr int kPages = 5;
    static constexpr int kPageWidth = 855;
    static constexpr int kTagBackground = 2000;
    static constexpr int kTagView = 3001;

    // One level's column as it shows: the captions in order, each with its value.
    struct Row {
        const char* caption;
        std::string value;
        float y;  // the row's bottom in the page
    };
    static std::array<int, kLevels> rechargeTotals();
    static std::array<int, kLevels> strengthenCaps();
    // The rows of level 1-15.
    static std::vector<Row> rowsOf(int level);

    static CareerVIPScene* createWithId(int roleId);
    const char* describe() const override { return "CareerVIPScene"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void chgScrollPoint() override;

private:
    bool initPage();
    void addLevel(engine::Node* content, int level);
};
