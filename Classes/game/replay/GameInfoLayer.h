#pragma once

#include <memory>

#include "game/replay/GameDate.h"
#include "game/replay/TeamGameDate.h"
#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_GAMEINFO_RESPONSE_LIST;

// One page of the box-score dialog: a club's players, five rows a page
// (names tappable for the card's detail screen), or the two clubs'
// comparison. A player page takes touches at the list priority without
// swallowing them; the comparison ignores touches.
class GameInfoLayer : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kRowsPerPage = 5;
    static constexpr int kPageWidth = 850;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagFirstName = 10000;  // + the row
    static constexpr int kTagFirstTagIcon = 1000;
    static constexpr int kTagFirstTagPicture = 2000;

    // A player page of one club. `report` and `firstTeam` say where a
    // tapped name's card is found; without a report names open nothing.
    // The report is the match scene's and outlives the dialog.
    static GameInfoLayer* createWithInfo(TeamGameDate team, int three, const MSG_GAMEINFO_RESPONSE_LIST* report = nullptr,
                                         bool firstTeam = true);
    // The comparison page of both clubs.
    static GameInfoLayer* createWithAllInfo(GameDate date, int three);

    ~GameInfoLayer() override;
    const char* describe() const override { return "GameInfoLayer"; }

    virtual bool initWithInfo(TeamGameDate team);
    virtual bool initWithAllInfo(GameDate date);
    void doTouchSprite(engine::Node* cell) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Shows row `row`'s next tag, after the one shown, in turn for as long as the page lives.
    void tagActionCallback(engine::Node* node, int row);

    using StatRow = int[TeamGameDate::kColumns];
    // Player page only: its own copy of the club's rows.
    std::unique_ptr<StatRow[]> arrRow;
    int arrTagIdx[TeamGameDate::kRows] = {};
    int bThree = 0;

private:
    // The next tag slot of a row from arrTagIdx with a tag id, or -1.
    int nextTagSlot(int row) const;
    // The badge of a row's tag, at its place on the page; null when it has none left.
    bool addTagBadge(int row, bool first);
    const MSG_GAMEINFO_RESPONSE_LIST* pReport = nullptr;
    bool bFirstTeam = true;
    engine::Node* pContent = nullptr;  // not owned: the scroll view's content
};
