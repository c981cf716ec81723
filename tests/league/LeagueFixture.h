/*
 * Builds league frames for the loopback server and drives the league screen for the tests of this
 * folder. A test fills a LeagueState, and openLeague queues it as the answer to 44000 before the
 * screen asks for it. After that, helpers look up pages, tap areas and buttons by tag, while press
 * and toPage act through scripted touches. pageNode and what builds on it need a league screen
 * that is already open.
 */
#pragma once

#include "ModeFixture.h"
#include "modes/LegGameScene.h"
#include "modes/LegTapArea.h"

namespace modetest {

// A league state (44000) as the server writes it.
struct LeagueState {
    // The defaults describe season 1 in stage 1 with a club neither joined nor signed up, a state
    // in which the sign-up button shows.
    unsigned season = 1, stage = 1, joined = 0, signedUp = 0, group = 3, tier = 2, round = 0;
    unsigned hasLast = 0, lastMatch = 0, lastTeam1 = 0;
    std::string lastName1 = "甲队";
    unsigned lastScore1 = 0, lastTeam2 = 0;
    std::string lastName2 = "乙队";
    unsigned lastScore2 = 0;
    unsigned nextTime = unsigned(kNow) + 3600, nextTeam1 = 0;
    std::string nextName1 = "丙队";
    unsigned nextLogo1 = 1, nextTeam2 = 0;
    std::string nextName2 = "丁队";
    unsigned nextLogo2 = 2;
    unsigned reward = 0, rewardId = 0, rewardSeason = 0, rewardTier = 0, rewardRank = 0, rewardPrestige = 0;
    unsigned prestige = 0, signTime = 0;

    // The fields carry no names on the wire, so a swapped or resized one shifts everything after
    // it.
    Bytes frame() const {
        return FrameBuilder(44000)
            .u16(season).u8(stage).u8(joined).u8(signedUp).u16(group).u8(tier).u8(round).u8(hasLast)
            .u32(lastMatch).u32(lastTeam1).text16(lastName1).u16(lastScore1).u32(lastTeam2).text16(lastName2).u16(lastScore2)
            .u32(nextTime).u32(nextTeam1).text16(nextName1).u8(nextLogo1).u32(nextTeam2).text16(nextName2).u8(nextLogo2)
            .u8(reward).u32(rewardId).u16(rewardSeason).u8(rewardTier).u8(rewardRank).u16(rewardPrestige)
            .u32(prestige).u32(signTime)
            .frame();
    }
};

// A match result on the wire: the match id, then both sides and scores.
inline FrameBuilder& result(FrameBuilder& b, unsigned match, unsigned team1, const std::string& name1, unsigned score1,
                            unsigned team2, const std::string& name2, unsigned score2) {
    return b.u32(match).u32(team1).text16(name1).u16(score1).u32(team2).text16(name2).u16(score2);
}

class LeagueTest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        for (const char* p : {"leg_1_bg.png", "leg_sk_bg.png"}) addPicture(p, 940, 460);
    }
    LegGameScene* league() const { return dynamic_cast<LegGameScene*>(screen()); }
    // The state is queued before open(), because open() already waits for the first answer.
    void openLeague(const LeagueState& state) {
        reply(44000, state.frame());
        open(LegGameScene::scene());
        ASSERT_NE(league(), nullptr);
        ASSERT_NE(league()->legInfo(), nullptr) << dump();
    }
    engine::Node* pageNode(int page) const {
        // Null when the scroll view or the page is not there; areas() turns that into an empty
        // list.
        engine::Node* view = league()->getChildByTag(LegGameScene::kTagScroll);
        auto* pager = dynamic_cast<engine::ScrollView*>(view);
        return pager ? pager->getContainer()->getChildByTag(LegGameScene::kTagPageFirst + page) : nullptr;
    }
    // The tap areas a page (or the history panel) holds.
    static std::vector<LegTapArea*> areas(const engine::Node* holder) {
        std::vector<LegTapArea*> found;
        if (!holder) return found;
        for (engine::Node* child : holder->getChildren()) {
            if (auto* area = dynamic_cast<LegTapArea*>(child)) found.push_back(area);
        }
        return found;
    }
    static LegTapArea* areaFor(const engine::Node* holder, LegTapArea::Kind kind, uint32_t id) {
        for (LegTapArea* area : areas(holder)) {
            if (area->kind == kind && area->id == id) return area;
        }
        return nullptr;
    }
    // A button of the status picture's menu (sign-up, claim), or null.
    engine::Node* statusButton(int tag) const {
        engine::Node* status = pageNode(LegGameScene::kPageStatus);
        if (!status) return nullptr;
        // The button sits one level down, in a menu that is itself a child of the page, so each
        // child is searched in turn.
        for (engine::Node* child : status->getChildren()) {
            if (engine::Node* item = child->getChildByTag(tag)) return item;
        }
        return nullptr;
    }
    void press(int tag) { ASSERT_TRUE(play("tap 10000/1005/" + std::to_string(tag) + "\nframes 2\n")) << dump(); }
    // Moves the pager to a page with a swipe per page.
    void toPage(int page) {
        // Swipes are counted from page 0, so the pager has to stand there; page 2 takes two.
        // Waiting after each lets a page's own request finish first.
        for (int p = 0; p < page; ++p) {
            swipe(800, 300);
            untilAnswered();
        }
    }
};

}  // namespace modetest
