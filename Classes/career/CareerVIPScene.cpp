/*
 * Lays out the fixed table of VIP levels as columns in a horizontal pager. initPage() builds the
 * frame, the pager and the page dots, then calls addLevel() for each level; that places the column
 * by arithmetic on the level number and fills it with the lines rowsOf() returns. The figures come
 * from the constant tables and a few threshold levels at the top, so text and layout stay
 * separate. Touches only record where a drag began and then pass to the inherited scroll code.
 */
#include "career/CareerVIPScene.h"

#include "career/CareerLabel.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "more/MoreSceneFrame.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;
using textformat::formatted;

// The two tables below are indexed by level - 1 and must keep one entry for each level.
constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kBadgeText(75, 24, 4);
const engine::Rgb kGreen(0, 255, 0);
const engine::Rgb kYellow(255, 255, 0);
// Level 1 is bought by any first recharge; its cap is never shown.
constexpr std::array<int, CareerVIPScene::kLevels> kRecharge = {
    1, 1000, 5000, 20000, 30000, 40000, 100000, 200000, 500000, 1000000, 1500000, 2000000, 2600000, 3400000, 4000000};
constexpr std::array<int, CareerVIPScene::kLevels> kStrengthen = {5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10};
// The cut grows by 5% a level, so level 9 gives 45% and level 10 reaches 50%; levels 11 to 15
// would go past it without this limit.
constexpr int kFullCutLevel = 10;   // from here both time cuts stay at 50%
constexpr int kThirdQueueLevel = 6;
constexpr int kUnlimitedTitlesLevel = 3;

// The label can be null, so callers that measure it must check first.
engine::TextLabel* addText(engine::Node* on, const std::string& text, const char* font, float size, const Vec2& at,
                           const Vec2& anchor, const engine::Rgb& colour) {
    engine::TextLabel* label = CareerLabel::add(on, text, font, size, at, anchor);
    if (label) label->setColor(colour);
    return label;
}

// The text is a child of the badge, so its position counts from the badge's own corner and it
// moves along with the badge.
void addBadge(engine::Node* on, const Vec2& at, int level) {
    engine::Sprite* badge = engine::Sprite::create("vip.png");
    if (!badge) return;
    badge->setAnchorPoint(Vec2(0, 0.5f));
    badge->setPosition(at);
    on->addChild(badge, 1);
    const engine::Size size = badge->getContentSize();
    addText(badge, formatted("VIP%d", level), kFont, 15, Vec2(size.width / 2 - 13, size.height / 2 - 2), Vec2(0, 0.5f),
            kBadgeText);
}

}  // namespace

std::array<int, CareerVIPScene::kLevels> CareerVIPScene::rechargeTotals() { return kRecharge; }
std::array<int, CareerVIPScene::kLevels> CareerVIPScene::strengthenCaps() { return kStrengthen; }

// A level outside 1 to 15 gives no rows, which also keeps the table index below in range. Level 1
// yields five rows at y 250, 224, 198, 172 and 146; the others yield six, ending at 120. Level 6,
// for example, reads 60%, 8, 3, 30%, 30% and unlimited.
std::vector<CareerVIPScene::Row> CareerVIPScene::rowsOf(int level) {
    std::vector<Row> rows;
    if (level < 1 || level > kLevels) return rows;
    const int cut = level >= kFullCutLevel ? 50 : 5 * level;
    rows.push_back({"经验加成:", formatted("%d%%", 10 * level), 250});
    // Level 1 has no strengthening row: the rows under it move up one.
    const float y0 = level == 1 ? 250 : 224;
    if (level > 1) rows.push_back({"强化等级上限:", formatted("%d", kStrengthen[size_t(level - 1)]), 224});
    // These offsets count from y0, the last row placed so far, so each row lies 26 below the one
    // before it, with or without the strengthening row.
    rows.push_back({"技能队列:", formatted("%d", level >= kThirdQueueLevel ? 3 : 2), y0 - 26});
    rows.push_back({"技能时间缩短:", formatted("%d%%", cut), y0 - 52});
    rows.push_back({"特训时间缩短:", formatted("%d%%", cut), y0 - 78});
    rows.push_back({"称号每天可刷新次数:", level >= kUnlimitedTitlesLevel ? "无限制" : "20", y0 - 104});
    return rows;
}

// The id is not used: the page is the same for every player. A page that fails to set up is
// deleted here, before autorelease, so it is freed just once.
CareerVIPScene* CareerVIPScene::createWithId(int) {
    auto* page = new CareerVIPScene();
    if (!page->initPage()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Without the background picture the page still counts as set up but stays empty, as everything
// else hangs on that picture and is placed by its size. The pager members are then left untouched.
bool CareerVIPScene::initPage() {
    if (!engine::Layer::init()) return false;
    MoreSceneFrame::takeTouches(this, false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("dialog_bg3.png");
    if (!back) return true;
    back->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(back, 0, kTagBackground);
    const float w = back->getContentSize().width;
    const float h = back->getContentSize().height;
    if (engine::TextLabel* title = addText(back, "VIP特权", GameUtil::getTTF(), 35, Vec2(w / 2, h - 42), Vec2(0.5f, 0.5f),
                                           engine::Rgb::WHITE)) {
        GameUtil::createStroke(title, engine::Rgb::BLACK, false, 1);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(w / 2, h - 83);
        line->setScaleX(895);
        back->addChild(line);
    }
    MoreSceneFrame::addPager(back, this, kPageWidth, 361, Vec2(40, 50), kTagView);
    iPageNum = kPages;
    iCurPage = 0;
    if (pScrollView) {
        // The content is as wide as all pages together, 5 x 855 = 4275, while the view shows one
        // page of 855.
        pScrollView->setContentSize(engine::Size(float(kPageWidth * kPages), 361));
        for (int level = 1; level <= kLevels; ++level) addLevel(pScrollView->getContainer(), level);
    }
    // Page 0 is current at the start, so the first dot gets the different picture. Subtracting 2
    // centres the five dots: they stand at -60, -30, 0, 30 and 60 from the middle. Their tags run
    // on from kTagFirstDot in page order.
    for (int i = 0; i < kPages; ++i) {
        if (engine::Sprite* dot = engine::Sprite::create(i == 0 ? "img_point_2_1.png" : "img_point_1_1.png")) {
            dot->setPosition(w / 2 + float(i - 2) * 30, 30);
            back->addChild(dot, 1, kTagFirstDot + i);
        }
    }
    return true;
}

// Level 8 has column 1 and page 2, so its x0 is 285 + 1710 = 1995. Three columns of 285 fill a
// page of 855 exactly; a change to one of these numbers needs the other changed too.
void CareerVIPScene::addLevel(engine::Node* content, int level) {
    const int column = (level - 1) % kPerPage;
    const int page = (level - 1) / kPerPage;
    const float x0 = 285.0f * float(column) + float(kPageWidth) * float(page);
    addBadge(content, Vec2(x0, 330), level);
    if (level == 1) {
        addText(content, "首次充值", GameUtil::getTTF(), 36, Vec2(x0 + 152, 285), Vec2(0.5f, 0), kGreen);
    } else {
        addText(content, "累计:", kFont, 20, Vec2(x0 + 20, 290), Vec2(0, 0), engine::Rgb::WHITE);
        engine::TextLabel* total = addText(content, formatted("%d", kRecharge[size_t(level - 1)]), GameUtil::getTTF(), 32,
                                           Vec2(x0 + 150, 285), Vec2(0.5f, 0), kGreen);
        // The total is centred on x0 + 150, so its right edge lies half its width further on. A
        // total 80 wide ends at x0 + 190 and the unit follows at x0 + 192, whatever the number of
        // digits.
        const float right = total ? x0 + 150 + total->getContentSize().width / 2 : x0 + 150;
        addText(content, "钻", kFont, 32, Vec2(right + 2, 285), Vec2(0, 0), kGreen);
    }
    for (const Row& row : rowsOf(level)) {
        engine::TextLabel* caption = addText(content, row.caption, kFont, 18, Vec2(x0 + 25, row.y), Vec2(0, 0),
                                             engine::Rgb::WHITE);
        // The value follows its caption directly, so captions of different lengths need no fixed
        // value column.
        const float after = caption ? caption->getContentSize().width : 0;
        addText(content, row.value, kFont, 18, Vec2(x0 + 25 + after, row.y), Vec2(0, 0), kYellow);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(x0 + 140, 280);
        line->setScaleX(230);
        content->addChild(line);
    }
    // The divider stands between neighbours only, so the last column of a page gets none. The
    // picture is turned upright, so its stretch along x becomes the divider's height.
    if (column < kPerPage - 1) {
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setPosition(x0 + 280, 190);
            line->setRotation(90);
            line->setScaleX(320);
            content->addChild(line);
        }
    }
}

// Returning true claims the touch, without which its end would not be reported here. The offset is
// noted together with the finger's position, before the drag moves the content.
bool CareerVIPScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void CareerVIPScene::onTouchEnded(engine::Touch*, engine::Event*) { adjustScrollView(); }

// The class name in the call is needed: without it the method would call itself without end.
void CareerVIPScene::chgScrollPoint() { MyScrollTool::chgScrollPoint(); }
