/*
 * Prepares data tables, own-club records and a loopback server for club profile tests, and offers
 * helpers that open a profile, press its buttons and look at its page and requests. The test data
 * sits in plain fields which the server's handler reads when it answers, so a test changes a field
 * first and opens the profile afterwards. The open and press helpers end in settleProfile, so what
 * is read after them belongs to a finished page. Requests are counted from the last markRequests,
 * or from the start without one.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../more/MoreFixture.h"
#include "app/GameApp.h"
#include "base/Retained.h"
#include "home/HomePageScene.h"
#include "modes/ModeClubProfile.h"
#include "more/RankingInfoLayer.h"
#include "net/NetConfig.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "team/HonorScene.h"
#include "team/LineupTabLayer.h"
#include "team/RoleInfoScene.h"
#include "team/RoleInfoTabLayer.h"
#include "team/TeamScreens.h"

namespace profiletest {

using moretest::Bytes;

// Finding this tag after an overlay has closed proves that the screen below survived.
constexpr int kBaseMarker = 5151;
constexpr uint32_t kOtherClub = 5001;
constexpr uint32_t kRemoteClub = 7001;

// A card of a club the test's server shows: model, colour, line-up position.
struct Card {
    int model;
    int colour = 1;
    // Places count from 1. A card at 0 belongs to the club but not to the line-up, so it gets no
    // view in the strip.
    int position = 0;
};

// What a page of the tab table was made with (the titles, achievements and
// team-training pages are stand-ins that record it).
struct Made {
    int page;
    RoleInfoTabLayer::PageArgs args;
};

// The club profile against a loopback server that is also the cross-server
// gate: the own club (GameApp's records and 11001), another club of this
// server (11002, 20018), one of another server (46007) and honours (11003).
class ProfileTest : public moretest::MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        std::vector<std::pair<std::string, std::string>> models, colours, levels;
        for (int m : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110}) {
            models.push_back({std::to_string(m), "<key>p_pos</key><integer>1</integer><key>quality</key><integer>1"
                                                 "</integer><key>type</key><integer>1</integer><key>name</key><string>球员" +
                                                     std::to_string(m) + "</string>"});
        }
        // The career card's model, set apart from the ordinary ones by type 255. Tests put it into
        // a line-up by changing a card's model to 3001.
        models.push_back({"3001", "<key>p_pos</key><integer>1</integer><key>quality</key><integer>4</integer>"
                                  "<key>type</key><integer>255</integer><key>name</key><string>生涯</string>"});
        for (int c = 1; c <= 7; ++c)
            colours.push_back({std::to_string(c), "<key>salary</key><integer>" + std::to_string(c * 100) + "</integer>"});
        // Level n needs n x 1000 more, from a total of n x (n - 1) x 500.
        for (int l = 1; l <= 10; ++l)
            levels.push_back({std::to_string(l), "<key>exp</key><integer>" + std::to_string(l * 1000) +
                                                     "</integer><key>total_exp</key><integer>" +
                                                     std::to_string(l * (l - 1) * 500 + l * 1000) + "</integer>"});
        addTable("PlayerModel.plist", models);
        addTable("PlayerColorProperty.plist", colours);
        // total_exp is the total at the end of a level: for level 5 it is 5 x 4 x 500 + 5000 =
        // 15000, while the level begins at 10000.
        addTable("ClubExp.plist", levels);
        addPicture("player_bg1.png", 880, 520);
        addPicture("tab_normal.png", 130, 50);
        addPicture("btn_close.png", 60, 60);
        addPicture("btn_yellow.png", 160, 60);
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->sName = "我的球队";
        role->iLevel = 5;
        role->iRoleValue1 = 11500;  // 1500 into level 5
        role->iDiamond = 50;
        role->iMoney = 1000;
        role->iEnergy = 30;
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::move(role);
        app->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
        registerTeamScreens();
        // Set after registerTeamScreens, so that nothing it registers can replace these recording
        // pages.
        for (int page : {RoleInfoTabLayer::kTabTitles, RoleInfoTabLayer::kTabAchievements, RoleInfoTabLayer::kPageTraining}) {
            RoleInfoTabLayer::setPage(page, [this, page](const RoleInfoTabLayer::PageArgs& args) {
                made.push_back({page, args});
                return engine::Layer::create();
            });
        }
        RoleInfoScene::setCareerProfile([this](int club) {
            careerOpened.push_back(club);
            return engine::Layer::create();
        });
        // The handler goes through the virtual answer(), so a derived fixture can change replies.
        // A test can also install its own handler and pass the remaining ids on to answer().
        serve([this](unsigned id, const Bytes& request) { return answer(id, request); });
        NetConfig::setCrossHost("127.0.0.1");
        // The gate is the same server, so requests for a club of another server reach the same
        // handler and the same request list.
        NetConfig::setGatePort(server->port());
        // Models 101 to 107 at places 1 to 7, in colours 1, 2, 3, 1, 2, 3, 1. The other two clubs
        // are copies, so changing one leaves the rest alone.
        for (int i = 0; i < 7; ++i) own.push_back({101 + i, 1 + i % 3, i + 1});
        other = own;
        remote = own;
    }
    void TearDown() override {
        MoreTest::TearDown();
        // The hooks are static and outlive the fixture, and some capture this. Clearing them keeps
        // a later test from calling into a destroyed object.
        for (int page = 0; page < RoleInfoTabLayer::kPages; ++page) RoleInfoTabLayer::setPage(page, nullptr);
        RoleInfoScene::setCareerProfile(nullptr);
        RankingInfoLayer::setClubProfileFactory(nullptr);
        ModeClubProfile::setClubProfileFactory(nullptr);
        HomePageScene::setProfileScene(nullptr);
        LineupTabLayer::setWarehouse(nullptr);
    }

    // The fields have no names on the wire, so dropping or moving one shifts all that follow. Card
    // ids are club x 100 + index: the third card of club 5001 is 500102. Only one field depends on
    // the message: four zero bytes for 46007, the text "0" otherwise.
    static void cards(FrameBuilder& f, const std::vector<Card>& list, unsigned id, uint32_t club) {
        f.u16(unsigned(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            f.u32(club * 100 + unsigned(i)).u16(unsigned(list[i].model)).u8(unsigned(list[i].colour)).u16(1);
            if (id == 46007) {
                f.u32(0);
            } else {
                f.text8("0");
            }
            f.u8(unsigned(list[i].position)).u8(0).u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);
            f.u16(10000).u16(0);
        }
    }
    // A total of 4200 at level 3 shows as 1200/3000, since level 3 begins at 3 x 2 x 500 = 3000.
    // The tail differs: 11002 ends with a career id, whose record takes a second request (20018)
    // when it is not 0, while 46007 ends with a flag and, if that is set, the career record
    // itself.
    Bytes clubFrame(unsigned id, uint32_t club, const std::vector<Card>& list) const {
        FrameBuilder f{uint16_t(id)};
        f.text8(id == 46007 ? "远方球会" : "对手球会").u32(4200).u8(3).u8(0).u32(0).u32(0).u32(0).u8(7);
        f.u32(strength).u32(0).u8(0).u32(0).u8(0);
        cards(f, list, id, club);
        if (id == 46007) {
            f.u8(remoteCareer ? 1 : 0);
            if (remoteCareer) f.u16(1).u16(2).u16(3).text16("23").text8("远方生涯");
        } else {
            f.u32(careerId);
        }
        return f.frame();
    }
    // Replies follow from the message id and the fields, not from the request's content: 11002
    // describes the same club whatever id was asked for, so tests check the sent bytes separately.
    // An id without a case still gets a reply, one zero byte.
    virtual Bytes answer(unsigned id, const Bytes&) {
        switch (id) {
        case 11001: {
            FrameBuilder f(11001);
            cards(f, own, 11001, 1);
            return f.frame();
        }
        case 54000: return FrameBuilder(54000).u32(0).frame();
        case 11002: return clubFrame(11002, kOtherClub, other);
        case 46007: return clubFrame(46007, kRemoteClub, remote);
        case 20018: {
            FrameBuilder f(20018);
            f.u32(careerId).u16(3001).u8(4).u16(9).text8("0").u8(1).u8(0);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
            // These five fields have the same layout as the career part inside 46007.
            f.u16(1).u16(2).u16(3).text16("23").text8("生涯球员");
            return f.frame();
        }
        case 11003: {
            FrameBuilder f(11003);
            for (unsigned v : honours) f.u16(v);
            return f.frame();
        }
        default: return FrameBuilder(uint16_t(id)).u8(0).frame();
        }
    }

    // A screen of marker layer kBaseMarker with the overlay `make` gives on it.
    void openOverlay(std::function<engine::Layer*()> make) {
        auto scene = [make] {
            engine::Scene* s = engine::Scene::create();
            s->addChild(engine::Layer::create(), 0, kBaseMarker);
            // make may return null, which leaves the bare marker screen for a test that adds its
            // overlay later.
            if (engine::Layer* overlay = make()) s->addChild(overlay, 10, RoleInfoTabLayer::kTagLayer);
            return s;
        };
        // The first opening of a test starts the app. Later ones swap the scene in the running
        // app, so a loop over cases keeps GameApp's state from one case to the next.
        if (runner) {
            engine::Director::getInstance()->replaceScene(scene());
            frames(1);
        } else {
            open(scene);
        }
        settleProfile();
    }
    void openScene(std::function<engine::Scene*()> make) {
        if (runner) {
            engine::Director::getInstance()->replaceScene(make());
            frames(1);
            settle();
        } else {
            open(make);
        }
        settleProfile();
    }
    void settleProfile() {
        // A page counts as finished when the client is idle and no child tagged 21000 is left on
        // it. The page is looked up again on each poll, since a tab change replaces it; with no
        // profile open, being idle is enough.
        until("the profile's replies", [this] {
            engine::Node* p = page();
            return idle() && !(p && p->getChildByTag(21000));
        });
        frames(2);
    }
    RoleInfoTabLayer* profile() const { return findInScene<RoleInfoTabLayer>({RoleInfoTabLayer::kTagLayer}); }
    engine::Node* page() const { return profile() ? profile()->getChildByTag(RoleInfoTabLayer::kTagPage) : nullptr; }
    // Null when another tab's page is showing. The pointer is good only until the next tab change
    // or close.
    RoleInfoScene* clubPage() const { return dynamic_cast<RoleInfoScene*>(page()); }
    void pressProfile(int tag) {
        tapNode(find<engine::Node>(profile(), {RoleInfoTabLayer::kTagMenu, tag}));
        // Lets the tap be handled before settleProfile asks whether the client is idle, which it
        // may still be from before the tap.
        frames(2);
        settleProfile();
    }
    int tabButtons() const {
        int n = 0;
        while (find<engine::Node>(profile(), {RoleInfoTabLayer::kTagMenu, n})) ++n;
        // Tags are counted upwards from 0, so the first gap ends the count.
        return n;
    }
    // The requests since the mark, and their ids.
    std::vector<Bytes> since() const {
        const std::vector<Bytes> all = server->requests();
        // Both iterators come from the one local copy, and min() keeps the start within it.
        return std::vector<Bytes>(all.begin() + long(std::min(mark, all.size())), all.end());
    }
    void markRequests() { mark = server->requests().size(); }
    std::vector<unsigned> sentIds() const {
        std::vector<unsigned> ids;
        for (const Bytes& r : since()) ids.push_back(moretest::idOf(r));
        return ids;
    }
    std::vector<Bytes> sent(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : since()) {
            if (moretest::idOf(r) == id) out.push_back(r);
        }
        return out;
    }
    std::string pageLabel(int tag) const {
        auto* l = page() ? dynamic_cast<engine::TextLabel*>(page()->getChildByTag(tag)) : nullptr;
        // A missing page, a missing tag and a node that is no text label all give "(none)", so a
        // comparison fails with a readable value instead of a crash.
        return l ? l->getString() : "(none)";
    }
    // The views of the strip (all tagged 10000).
    std::vector<engine::Node*> stripViews() const {
        std::vector<engine::Node*> out;
        if (RoleInfoScene* p = clubPage()) {
            for (engine::Node* child : p->pScrollView->getContainer()->getChildren()) out.push_back(child);
        }
        return out;
    }

    std::vector<Card> own, other, remote;
    uint32_t strength = 8800;
    // 0 means the other club has no career player, and then no 20018 is expected.
    uint32_t careerId = 0;
    bool remoteCareer = false;
    std::vector<unsigned> honours = {0, 0, 0, 0};
    // Grows with each recorded page; a test that opens several profiles clears it between them.
    std::vector<Made> made;
    std::vector<int> careerOpened;
    size_t mark = 0;
};

}  // namespace profiletest
