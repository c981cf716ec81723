/*
 * Builds two box-score screens from TeamGameDate values: one team's paged player table, and a
 * comparison of both teams with mirrored bars. Each is laid out once by its init method. The table
 * goes on working afterwards: a player's tag badges take turns, each icon's action calling
 * tagActionCallback to bring the next, and doTouchSprite opens a card's detail screen. Those later
 * steps read arrRow, pContent and pReport, not the team value passed at set-up.
 */
#include "game/replay/GameInfoLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "app/GameConstants.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/replay/MatchCard.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "node/ColorLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/tables/TacticsInfo.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

namespace {

using Col = TeamGameDate::Column;

constexpr int kCareerType = 255;  // the player table's type of a career player
constexpr int kZDetail = 5;
const engine::Rgb kHeaderColour(92, 153, 199);
const engine::Rgba kBandColour(6, 62, 105, 255);
const engine::Rgb kYellow(255, 255, 0);
const engine::Rgb kBestTactic(30, 221, 255);
const char* const kBold = "Arial-BoldMT";

// The columns of a player row: time, rebounds, assists, steals, blocks, made/attempted, points.
const float kColumnX[] = {310, 395, 475, 555, 635, 715, 795};

// Returns null when the label cannot be made, so callers test the result before colouring or
// anchoring it.
engine::TextLabel* addText(engine::Node* parent, const std::string& text, const char* font, float size,
                           const engine::Vec2& at, int z = 1, int tag = -1) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, z, tag);
    return label;
}

// A picture the page lays out on; an empty node of no size when it is missing,
// so the page is still built.
engine::Node* background(const char* file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    return engine::Node::create();
}

std::string madeOfShots(int made, int shots) {
    return std::to_string(made) + "/" + std::to_string(shots);
}

// Indexes outside 0-6 take the nearest end colour, so a quality of 0, passed as -1, still finds
// one.
const engine::Rgb& qualityColour(int index) {
    return arrQualityRGB[std::clamp(index, 0, 6)];
}

// The club's total of one column over its players.
int clubSum(const TeamGameDate& team, int column) {
    // Stops at kRows even when iPlayerNum is larger, the same limit the player table uses, so the
    // club row adds up the rows shown.
    int sum = 0;
    for (int i = 0; i < std::min(team.iPlayerNum, TeamGameDate::kRows); ++i) sum += team.stat(i, column);
    return sum;
}

// The card record a detail screen is opened with: what the match card carries.
MSG_CARDINFO_RESPONSE cardOf(const MSG_GAMECARD_INFO& match, int row) {
    MSG_CARDINFO_RESPONSE card = MatchCard::cardInfo(match);
    // The first six rows get 1 to 6 and later rows 0: row 0 gives 1, row 5 gives 6, row 6 gives 0.
    card.bUsed = row <= 5 ? uint8_t(row + 1) : 0;
    card.iModel = 0;
    return card;
}

}  // namespace

// The report is kept as a plain pointer and read again when a row is opened, so it has to stay
// alive as long as this layer can be touched. It may be null: the table is still built from the
// team value, but doTouchSprite then opens nothing.
GameInfoLayer* GameInfoLayer::createWithInfo(TeamGameDate team, int three, const MSG_GAMEINFO_RESPONSE_LIST* report,
                                             bool firstTeam) {
    return engine::createInitialised<GameInfoLayer>([&](GameInfoLayer* layer) {
        layer->bThree = three;
        layer->pReport = report;
        layer->bFirstTeam = firstTeam;
        return layer->initWithInfo(team);
    });
}

// bThree is set before the init method because the layout depends on it. This screen builds no
// scroll view and does not turn touches on.
GameInfoLayer* GameInfoLayer::createWithAllInfo(GameDate date, int three) {
    return engine::createInitialised<GameInfoLayer>([&](GameInfoLayer* layer) {
        layer->bThree = three;
        return layer->initWithAllInfo(date);
    });
}

GameInfoLayer::~GameInfoLayer() = default;

// Lays out the fixed parts (headers, club row, lines and stripes) on the picture, and the player
// rows on a separate wide content layer that scrolls over it. The order matters: arrRow and
// pContent must exist before the row loop, and the page count before the content gets its size.
bool GameInfoLayer::initWithInfo(TeamGameDate team) {
    if (!init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Keeps the row loop inside arrRow, which holds kRows rows; a negative count becomes an empty
    // table.
    const int n = std::clamp(team.iPlayerNum, 0, TeamGameDate::kRows);

    // The trailing parentheses zero the rows, so a row without a player has a tag count of 0 and
    // gets no badge.
    arrRow.reset(new StatRow[TeamGameDate::kRows]());
    for (int& idx : arrTagIdx) idx = 0;

    engine::Node* picture = background("dialog_bg1.png");
    picture->setPosition(win.width / 2, win.height / 2 - 50);
    addChild(picture);
    const float pw = picture->getContentSize().width;

    const char* const headers[] = {"球员名", "时间", "篮板", "助攻", "抢断", "盖帽", "命中", "得分"};
    const float headerX[] = {143, 310, 395, 475, 555, 635, 715, 795};
    for (int i = 0; i < 8; ++i) {
        if (engine::TextLabel* l = addText(picture, headers[i], kBold, 30, engine::Vec2(headerX[i], 460))) {
            l->setColor(kHeaderColour);
        }
    }

    if (engine::ColorLayer* band = engine::ColorLayer::create(kBandColour, 825, 55)) {
        // 412.5 is half of 825, which centres the band on the picture. Its middle is at 377.5 +
        // 27.5 = 405, behind the club row's text at 404.
        band->setPosition(pw / 2 - 412.5f, 377.5f);
        picture->addChild(band, 0);
    }
    addText(picture, "全队", kBold, 22, engine::Vec2(143, 404));
    addText(picture, "--", kBold, 30, engine::Vec2(310, 404));
    const int clubColumns[] = {Col::kRebounds, Col::kAssists, Col::kSteals, Col::kBlocks};
    for (int c = 0; c < 4; ++c) {
        // The c + 1 steps over the time column, which the club row fills with "--".
        addText(picture, std::to_string(clubSum(team, clubColumns[c])), kBold, 22, engine::Vec2(kColumnX[c + 1], 404));
    }
    addText(picture, madeOfShots(clubSum(team, Col::kMade), clubSum(team, Col::kShots)), kBold, 22,
            engine::Vec2(kColumnX[5], 404));
    addText(picture, std::to_string(clubSum(team, Col::kPoints)), kBold, 22, engine::Vec2(kColumnX[6], 404));

    for (float y : {375.0f, 75.0f}) {
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setPosition(pw / 2, y);
            line->setScaleX(825);
            picture->addChild(line);
        }
    }
    // The stripes lie behind the second and fourth rows of a page. The second row is at 210 in the
    // content, and the view starts at 75 on the picture: 285, the middle of a stripe from 255 to
    // 315.
    for (float y : {255.0f, 135.0f}) {
        if (engine::ColorLayer* stripe = engine::ColorLayer::create(kBandColour, 825, 60)) {
            stripe->setPosition(pw / 2 - 412.5f, y);
            picture->addChild(stripe, 0);
        }
    }

    iPageWidth = kPageWidth;
    iCurPage = 0;
    // Rounds up, so one player beyond a full page adds another page; with no players there is
    // still one empty page.
    iPageNum = std::max((n + kRowsPerPage - 1) / kRowsPerPage, 1);
    engine::Layer* content = engine::Layer::create();
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), 330));
    // Set before the row loop because addTagBadge puts its sprites into pContent.
    pContent = content;

    for (int i = 0; i < n; ++i) {
        const int page = i / kRowsPerPage;
        const int line = i % kRowsPerPage;
        const float x0 = float(page * kPageWidth);
        const float y = float(270 - 60 * line);
        // Copied because team is gone once this method returns, while the badges keep reading
        // their row. The copy must come before addTagBadge, which takes the tag count and the tags
        // from arrRow.
        for (int c = 0; c < TeamGameDate::kColumns; ++c) arrRow[size_t(i)][c] = team.stat(i, c);
        const StatRow& row = arrRow[size_t(i)];
        arrTagIdx[i] = 0;
        addTagBadge(i, true);

        const int model = row[Col::kModel];
        // Career players take their name from the team data; for others the player table gives it
        // by model.
        const std::string name = PlayerAttributeUtils::getPlayerTypeByModleId(model) == kCareerType
                                     ? team.cardName(i)
                                     : PlayerAttributeUtils::getNameByModelId(model);
        engine::TextLabel* nameLabel = addText(content, name, "Helvetica", 23, engine::Vec2(x0 + 163, y), 1, kTagFirstName + i);
        if (nameLabel) nameLabel->setColor(qualityColour(row[Col::kColor]));
        if (nameLabel && row[Col::kStrengthen] > 0) {
            if (engine::Sprite* badge = engine::Sprite::create("card_streng2.png")) {
                badge->setAnchorPoint(engine::Vec2(0, 0.5f));
                // The label's position is its centre, so half its width leads to its right end,
                // and 4 more leave a gap before the badge.
                badge->setPosition(nameLabel->getPositionX() + nameLabel->getContentSize().width / 2 + 4, y);
                content->addChild(badge, 1);
                const engine::Size bs = badge->getContentSize();
                if (engine::TextLabel* plus = addText(badge, "+" + std::to_string(row[Col::kStrengthen]), kBold, 15,
                                                      engine::Vec2(bs.width / 2 + 2, bs.height / 2 - 0.5f))) {
                    plus->setColor(engine::Rgb(0, 0, 0));
                }
            }
        }

        const int seconds = row[Col::kSeconds];
        engine::logAt(engine::LogLevel::Debug, "\n----%d***\n", seconds);
        // Rounds to the nearest whole minute: 89 seconds show as 1, 90 as 2.
        const std::string cells[] = {std::to_string(int(double(seconds) / 60.0 + 0.5)),
                                     std::to_string(row[Col::kRebounds]),
                                     std::to_string(row[Col::kAssists]),
                                     std::to_string(row[Col::kSteals]),
                                     std::to_string(row[Col::kBlocks]),
                                     madeOfShots(row[Col::kMade], row[Col::kShots]),
                                     std::to_string(row[Col::kPoints])};
        // The cells must stay in the order of kColumnX, as they are matched by index only.
        for (int c = 0; c < 7; ++c) addText(content, cells[c], "Helvetica", 30, engine::Vec2(x0 + kColumnX[c], y));
    }

    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, 330), content);
    // The view is a child of this layer and not of the picture, so the point on the picture has to
    // be converted first. The page dots below need the same.
    view->setPosition(picture->convertToWorldSpace(engine::Vec2(15, 75)));
    view->setTouchEnabled(true);
    view->setContentOffset(engine::Vec2(0, 0), false);
    view->setTouchPrority(kPriorityBlocker);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setListener(this);
    addChild(view, 1, kTagScroll);
    pScrollView = view;

    if (iPageNum > 1) {
        for (int j = 0; j < iPageNum; ++j) {
            if (engine::Sprite* dot = engine::Sprite::create(j == iCurPage ? "img_point_2_1.png" : "img_point_1_1.png")) {
                // Centres the row of dots, 30 apart: two pages give offsets of -15 and 15, three
                // give -30, 0 and 30.
                const float x = pw / 2 + (float(j) - float(iPageNum - 1) / 2) * 30;
                dot->setPosition(picture->convertToWorldSpace(engine::Vec2(x, 40)));
                addChild(dot, 1, kTagFirstDot + j);
            }
        }
    }

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // The layer only watches for taps; by not swallowing the touch it leaves it available to the
    // scroll view for dragging.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// Looks for the next filled tag slot, starting at arrTagIdx and wrapping round once. With a count
// of 3, an index of 2 and only slot 0 filled, it tries 2, then 0, and returns 0. The result is -1
// when no slot holds a positive tag. A count of 0 never enters the loop, so the remainder is never
// taken by 0.
int GameInfoLayer::nextTagSlot(int row) const {
    const StatRow& r = arrRow[size_t(row)];
    const int count = std::clamp(r[Col::kTagCount], 0, 4);
    for (int step = 0; step < count; ++step) {
        const int slot = (arrTagIdx[row] + step) % count;
        if (r[Col::kTag0 + slot] > 0) return slot;
    }
    return -1;
}

// Shows one tag of a row as two sprites on the same spot, an icon and the tag's picture, and moves
// arrTagIdx on for the next turn. False means the row has no tag to show, and nothing was added.
// It reads arrRow and pContent, so both must be set.
bool GameInfoLayer::addTagBadge(int row, bool first) {
    const int slot = nextTagSlot(row);
    if (slot < 0) return false;
    const StatRow& r = arrRow[size_t(row)];
    const int count = std::clamp(r[Col::kTagCount], 0, 4);
    // Must match the row formula in initWithInfo, or the badge leaves its row: same page and line,
    // at 60 from the page's left edge.
    const engine::Vec2 at(float((row / kRowsPerPage) * kPageWidth + 60), float(270 - 60 * (row % kRowsPerPage)));
    engine::Sprite* icon = engine::Sprite::create("tagicon.png");
    engine::Sprite* picture = engine::Sprite::create("tag" + std::to_string(r[Col::kTag0 + slot]) + ".png");
    // The count is at least 1 here, since a slot was found. After slot 2 of 3 the next search
    // starts at 0 again; a row with a single tag shows the same one each time.
    arrTagIdx[row] = (slot + 1) % count;
    for (engine::Sprite* s : {icon, picture}) {
        if (!s) continue;
        s->setPosition(at);
        // The tag number carries the row, which is how tagActionCallback finds the two sprites to
        // remove.
        pContent->addChild(s, 2, (s == icon ? kTagFirstTagIcon : kTagFirstTagPicture) + row);
        std::vector<engine::Action*> steps;
        // The first badge is there at once at its resting size of 0.7, waits 3 seconds, then grows
        // and fades out. Later ones start large and invisible, shrink into place, and leave in the
        // same way. Both sequences end invisible, so the swap that follows is not seen.
        if (first) {
            s->setScale(0.7f);
            steps = {engine::Delay::create(3), engine::ScaleTo::create(0.2f, 1.2f),
                     engine::Parallel::create(engine::ScaleTo::create(0.2f, 1.5f), engine::FadeOut::create(0.2f))};
        } else {
            s->setScale(1.7f);
            s->setOpacity(0);
            steps = {engine::Delay::create(1),
                     engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.5f), engine::FadeIn::create(0.05f)),
                     engine::ScaleTo::create(0.15f, 0.7f),
                     engine::Delay::create(3),
                     engine::ScaleTo::create(0.15f, 1.2f),
                     engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.5f), engine::FadeOut::create(0.15f))};
        }
        // The icon drives the cycle, so a missing tag picture does not stop it.
        if (s == icon) steps.push_back(engine::Call::create([this, icon, row] { tagActionCallback(icon, row); }));
        s->runAction(engine::Sequence::create(steps));
    }
    return true;
}

// Ends one badge's turn and starts the next, which schedules this callback again, so the cycle
// runs on without a timer.
void GameInfoLayer::tagActionCallback(engine::Node*, int row) {
    if (!pContent || !arrRow || row < 0 || row >= TeamGameDate::kRows) return;
    // Both old sprites go first because the new ones take the same two tags; otherwise a later
    // removal by tag could find the wrong sprite.
    pContent->removeChildByTag(kTagFirstTagIcon + row);
    pContent->removeChildByTag(kTagFirstTagPicture + row);
    addTagBadge(row, false);
}

// Draws the comparison around the picture's middle: the captions once, then the same code for each
// team, with s mirroring the horizontal offsets. Positions are counted from the picture's size,
// which is 0 when the picture is missing.
bool GameInfoLayer::initWithAllInfo(GameDate date) {
    if (!init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* picture = background("game_info_bg.png");
    picture->setPosition(win.width / 2, win.height / 2 - 50);
    addChild(picture);
    const float w = picture->getContentSize().width;
    const float h = picture->getContentSize().height;
    // This layout starts 18 lower, cuts the name panel to 260 by 70 and leaves out the tactics
    // line.
    const bool three = bThree == 1;
    const float base = three ? 440 : 458;

    if (engine::TextLabel* colon = addText(picture, ":", kBold, 72, engine::Vec2(w / 2, base - 32))) {
        colon->setColor(kYellow);
    }

    struct Bar {
        const char* caption;
        int column;
        // The club total at which the bar is full.
        int maximum;
    };
    const Bar bars[] = {{"得分", Col::kPoints, 150}, {"篮板", Col::kRebounds, 50}, {"助攻", Col::kAssists, 50},
                        {"抢断", Col::kSteals, 20},  {"盖帽", Col::kBlocks, 20},   {"命中", Col::kMade, 100}};
    for (int j = 0; j < 6; ++j) {
        if (engine::Sprite* back = engine::Sprite::create("game_info_bg3.png")) {
            // The team loop below uses the same y, so that the bars line up with their captions;
            // change both together.
            back->setPosition(w / 2, h / 2 + 20 - 45 * float(j));
            picture->addChild(back);
            const engine::Size bs = back->getContentSize();
            addText(back, bars[j].caption, kBold, 18, engine::Vec2(bs.width / 2, bs.height / 2));
        }
    }

    for (int k = 0; k < 2; ++k) {
        // The first team is on the left. An offset of 170 * s is 170 left of the middle for it and
        // 170 right for the second team.
        const float s = k == 0 ? -1.0f : 1.0f;
        const TeamGameDate& team = date.arrTeam[k == 0 ? GameDate::kFirstTeam : GameDate::kSecondTeam];
        // Anchored at the end nearer the middle, so a long name grows outwards and not over the
        // score.
        const engine::Vec2 nameAnchor(k == 0 ? 1.0f : 0.0f, 0.5f);

        engine::Sprite* panel = three ? engine::Sprite::create("game_info_bg1.png", engine::Rect(0, 0, 260, 70))
                                      : engine::Sprite::create("game_info_bg1.png");
        if (panel) {
            panel->setAnchorPoint(engine::Vec2(0.5f, 1));
            panel->setPosition(w / 2 + 170 * s, base);
            panel->setFlipX(k == 1);
            picture->addChild(panel);
        }
        if (engine::TextLabel* name = addText(picture, team.sName, kBold, 16, engine::Vec2(w / 2 + 245 * s, base - 20))) {
            name->setAnchorPoint(nameAnchor);
        }
        if (engine::TextLabel* level = addText(picture, "Lv." + std::to_string(team.iLevel), kBold, 16,
                                               engine::Vec2(w / 2 + 245 * s, base - 52))) {
            level->setAnchorPoint(nameAnchor);
        }
        if (engine::Sprite* logo = engine::Sprite::create("team_slogo_" + std::to_string(team.iLogo) + ".png")) {
            logo->setPosition(w / 2 + 200 * s, base - 35);
            logo->setScale(1.5f);
            picture->addChild(logo);
        }
        if (engine::TextLabel* points = addText(picture, std::to_string(clubSum(team, Col::kPoints)), kBold, 36,
                                                engine::Vec2(w / 2 + 100 * s, base - 35))) {
            points->setColor(kYellow);
        }

        if (!three) {
            engine::Node* tactics = engine::Node::create();
            tactics->setContentSize(engine::Size(260, 33));
            tactics->setPosition(w / 2 - 290 + 338 * float(k), h / 2 + 112);
            picture->addChild(tactics);
            // Runs along the line as texts are added, since their widths differ. A name 80 wide
            // and a level 12 wide put the level at 85 and the next name at 80 + 5 + 12 + 5 = 102.
            float x = 0;
            const int ids[] = {team.iAttackTactic, team.iDefendTactic};
            const int levels[] = {team.iAttackLevel, team.iDefendLevel};
            for (int t = 0; t < 2; ++t) {
                // An id of 0 stands for no tactic and takes up no room, so a lone defence tactic
                // starts at the left.
                if (ids[t] == 0) continue;
                const TacticsInfo info = PlayerAttributeUtils::getTacticsInfo(ids[t]);
                engine::TextLabel* name = addText(tactics, info.name, kBold, 20, engine::Vec2(x, 0));
                if (!name) continue;
                name->setAnchorPoint(engine::Vec2(0, 0));
                // Quality 3 has a colour of its own; other qualities count from 1 and the colour
                // table from 0.
                name->setColor(info.quality == 3 ? kBestTactic : qualityColour(info.quality - 1));
                float width = name->getContentSize().width + 5;
                if (engine::TextLabel* level =
                        addText(tactics, std::to_string(levels[t]), kBold, 20, engine::Vec2(x + width, 0))) {
                    level->setAnchorPoint(engine::Vec2(0, 0));
                    width += level->getContentSize().width;
                }
                x += width + 5;
            }
        }

        const char* fill = k == 0 ? "game_info_pro_yellow" : "game_info_pro_lv";
        for (int j = 0; j < 6; ++j) {
            const float y = h / 2 + 20 - 45 * float(j);
            const int value = clubSum(team, bars[j].column);
            // Limited to 1 so that the end cap and the number stay at the bar's end when a total
            // passes the maximum: 180 points of 150 still give 1.
            const float share = std::clamp(float(value) / float(bars[j].maximum), 0.0f, 1.0f);
            float barWidth = 0;
            if (engine::Sprite* barPicture = engine::Sprite::create(std::string(fill) + ".png")) {
                barWidth = barPicture->getContentSize().width;
                if (engine::ProgressNode* bar = engine::ProgressNode::create(barPicture)) {
                    bar->setType(engine::ProgressNode::Type::Bar);
                    // Fills from the end nearer the middle outwards.
                    bar->setMidpoint(engine::Vec2(k == 0 ? 1.0f : 0.0f, 0.5f));
                    bar->setBarChangeRate(engine::Vec2(1, 0));
                    bar->setPercentage(float(value) / float(bars[j].maximum) * 100);
                    bar->setPosition(w / 2 + 215 * s, y);
                    picture->addChild(bar);
                }
            }
            // The bar's end nearer the middle and the end of its filled part. For the left team
            // with a bar 200 wide and 90 of 150 points, share is 0.6: inner is 115 left of the
            // middle, outer 115 + 120 = 235 left, and the number 50 further out at 285.
            const float inner = w / 2 + s * (215 - barWidth / 2);
            const float outer = w / 2 + s * (215 - barWidth / 2 + share * barWidth);
            // An empty bar gets no end caps, but its 0 is still written, next to the inner end.
            if (value > 0) {
                if (engine::Sprite* start = engine::Sprite::create(std::string(fill) + "_1.png")) {
                    start->setPosition(inner, y);
                    picture->addChild(start, 1);
                }
                if (engine::Sprite* end = engine::Sprite::create(std::string(fill) + "_2.png")) {
                    end->setPosition(outer, y);
                    picture->addChild(end, 1);
                }
            }
            addText(picture, std::to_string(value), kBold, 20, engine::Vec2(outer + 50 * s, y));
        }
    }
    return true;
}

// Keeps where the finger and the content were at the start, for comparison when the touch ends.
// Without a scroll view the touch is refused.
bool GameInfoLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!pScrollView) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void GameInfoLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!pScrollView) return;
    adjustScrollView();
    // Only sideways travel decides between a tap and a drag, as the view scrolls horizontally; a
    // touch that moved kTapDistance or more opens nothing.
    if (std::abs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

// Opens the detail screen for a row, found from the tag of its name label. The same number indexes
// the report's card list, so the table's rows must stay in the order of that list. The first team
// reads the away cards and values, the second the home ones.
void GameInfoLayer::doTouchSprite(engine::Node* cell) {
    if (!cell || !pReport) return;
    const int i = cell->getTag() - kTagFirstName;
    const std::vector<MSG_GAMECARD_INFO>& cards = bFirstTeam ? pReport->arrAwayCard : pReport->arrHomeCard;
    // A row the report's card list does not have opens nothing.
    if (i < 0 || size_t(i) >= cards.size()) return;
    const MSG_GAMECARD_INFO& match = cards[size_t(i)];
    const MSG_CARDINFO_RESPONSE card = cardOf(match, i);
    // Both create calls below take these as v3, v1, v2, not in numeric order.
    const int v1 = int(bFirstTeam ? pReport->iAwayValue1 : pReport->iHomeValue1);
    const int v2 = int(bFirstTeam ? pReport->iAwayValue2 : pReport->iHomeValue2);
    const int v3 = int(bFirstTeam ? pReport->iAwayValue3 : pReport->iHomeValue3);
    PlayerCardDetailListLayerNew* detail = nullptr;
    // A career player needs a second record, built from the card with the name and look of the
    // match card; for others the card alone is enough.
    if (PlayerAttributeUtils::getPlayerTypeByModleId(match.modelId) == kCareerType) {
        const std::unique_ptr<MSG_CAREERPLAYER_INFO> career = PlayerAttributeUtils::getCareerPlayerMsg(
            &card, match.sName, match.sLook, PlayerAttributeUtils::getCareerPlayerInfo(&match));
        detail = PlayerCardDetailListLayerNew::createPlayerDetailWithMsg(&card, career.get(), false, false, v3, v1, v2, -1);
    } else {
        detail = PlayerCardDetailListLayerNew::createWithListOther(&card, false, false, v3, v1, v2, -1);
    }
    if (detail) addChild(detail, kZDetail);
}
