#pragma once

#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <string>

#include "node/Node.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/MyScrollTool.h"
#include "widgets/ScrollView.h"

namespace roadtest {

// The road with the full club of scripts/make-full-club.sh (made at build
// time): a level-60 club past the lessons whose lists are as long as their
// reply frames allow. The tests open each screen once and compare its first
// and last entries with the stand-in's state, so they never name a count or
// a card: the lists may grow with the frames.
class FullClubTest : public RoadTest {
protected:
    static Scenario fullClub() {
        Scenario world;
        std::string error;
        EXPECT_TRUE(Scenario::parse(readFile(ROAD_FULL_CLUB), world, error)) << error;
        return world;
    }
    // The stand-in with the full club, the client logged in at the hub.
    void startAtHub() {
        // The card choosers take touches on their backdrop only: it is drawn at its size.
        folder.write("art/player_bg1.png", imagefixture::png(880, 520));
        artRoots = {folder.path() + "art"};
        startServer(fullClub());
        startClient();
        toHub();
    }
    // The router's destination, as the host's "route" command opens it.
    void route(int code) { EXPECT_TRUE(play("route " + std::to_string(code) + "\nwait 1\n")) << err.str() << dump(); }

    // The first node below `from` (itself included) of that class.
    template <typename T>
    static T* find(engine::Node* from) {
        if (from == nullptr) return nullptr;
        if (auto* hit = dynamic_cast<T*>(from)) return hit;
        for (engine::Node* child : from->getChildren()) {
            if (T* hit = find<T>(child)) return hit;
        }
        return nullptr;
    }
    template <typename T>
    static T* onStage() {
        return find<T>(engine::Director::getInstance()->getRunningScene());
    }
    // The texts shown below a node, in the scene dump's words.
    static bool nodeShows(engine::Node* node, const std::string& text) {
        return node != nullptr && textsOf(node).find("\"" + text + "\"") != std::string::npos;
    }
    // A paged list at its last page: the view's own offset to the page
    // before it (building that page as a drag past it would), then a real
    // drag onto the last one.
    void toLastPage(MyScrollTool* list) {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->pScrollView, nullptr);
        if (list->iPageNum > 2) {
            list->pScrollView->setContentOffset(engine::Vec2(float(-(list->iPageNum - 2) * list->iPageWidth), 0), false);
            list->iCurPage = list->iPageNum - 2;
        }
        if (list->iPageNum > 1) dragView(list->pScrollView, -300);
        EXPECT_EQ(list->iCurPage, list->iPageNum - 1) << dump();
    }
    // The card view of a list entry below a list's content, by its tag.
    static const MSG_CARDINFO_RESPONSE* cardShown(engine::ScrollView* view, int tag) {
        auto* item = view ? dynamic_cast<PlayerCardItem*>(view->getContainer()->getChildByTag(tag)) : nullptr;
        return item ? &item->getCard() : nullptr;
    }
    // The client's card list (20000) is the server's, whole: the same cards
    // in the same order, the first and last of them included, and the
    // career player's own card after them.
    void expectCardsAsServer() {
        const StandInServer::ClubState server = club();
        const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
        ASSERT_NE(cards, nullptr);
        ASSERT_FALSE(server.cards.empty());
        ASSERT_EQ(cards->arrCard.size(), server.cards.size() + (server.career.hasPlayer() ? 1 : 0));
        for (size_t i = 0; i < server.cards.size(); ++i) {
            const MSG_CARDINFO_RESPONSE& mine = cards->arrCard[i];
            const StandInServer::Card& theirs = server.cards[i];
            EXPECT_EQ(mine.cardId, theirs.id) << i;
            EXPECT_EQ(mine.modelId, theirs.model) << i;
            EXPECT_EQ(mine.color, theirs.colour) << i;
            EXPECT_EQ(mine.iLevel, theirs.level) << i;
            EXPECT_EQ(mine.bLock != 0, theirs.locked) << i;
        }
    }
    // A paged list of cards of the client's card list, in `order` (the
    // screen's own), `perPage` to a page, each card's view tagged
    // tagBase + its list index: as many pages as the cards fill, the first
    // card on the first page and, once turned to the end, the last on the
    // last, with its name (a player's, or a trainer's for a trainer list).
    void expectCardEnds(MyScrollTool* list, const std::vector<int>& order, int perPage, int tagBase,
                        const MSG_CARDINFO_LIST* cards, bool trainers = false) {
        ASSERT_NE(list, nullptr) << dump();
        ASSERT_NE(cards, nullptr);
        ASSERT_GT(order.size(), size_t(perPage)) << "the full club fills more than a page";
        EXPECT_EQ(list->iPageNum, int(order.size() + size_t(perPage) - 1) / perPage);
        const MSG_CARDINFO_RESPONSE& first = cards->arrCard.at(size_t(order.front()));
        const MSG_CARDINFO_RESPONSE& last = cards->arrCard.at(size_t(order.back()));
        const MSG_CARDINFO_RESPONSE* onFirst = cardShown(list->pScrollView, tagBase + order.front());
        ASSERT_NE(onFirst, nullptr) << dump();
        EXPECT_EQ(onFirst->cardId, first.cardId);
        toLastPage(list);
        const MSG_CARDINFO_RESPONSE* onLast = cardShown(list->pScrollView, tagBase + order.back());
        ASSERT_NE(onLast, nullptr) << dump();
        EXPECT_EQ(onLast->cardId, last.cardId);
        const std::string name = trainers ? PlayerAttributeUtils::getTrainerNameByModelId(last.modelId)
                                          : PlayerAttributeUtils::getNameByModelId(last.modelId);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(nodeShows(list->pScrollView->getContainer()->getChildByTag(tagBase + order.back()), name)) << dump();
    }
    // A finger on a list entry's view on the page shown.
    void pressEntry(MyScrollTool* list, int tag) {
        ASSERT_NE(list, nullptr);
        pressNode(list->pScrollView->getContainer()->getChildByTag(tag));
    }
    // An open lock chooser on `cards`: its ends shown (expectCardEnds), its
    // last card's lock turned over and confirmed. That card's id and lock
    // before.
    void turnLastLock(PlayerExpLayer* chooser, const MSG_CARDINFO_LIST* cards, bool trainers, uint32_t& id,
                      bool& wasLocked) {
        ASSERT_NE(chooser, nullptr) << dump();
        const std::vector<int> offered = chooser->offeredIndices();
        expectCardEnds(chooser, offered, PlayerExpLayer::kCardsPerPage, PlayerExpLayer::kTagCard, cards, trainers);
        ASSERT_FALSE(offered.empty());
        id = cards->arrCard.at(size_t(offered.back())).cardId;
        wasLocked = cards->arrCard.at(size_t(offered.back())).bLock != 0;
        pressEntry(chooser, PlayerExpLayer::kTagCard + offered.back());
        pressNode(chooser->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        EXPECT_TRUE(play("wait 1\n"));
    }
    // Confirms the dialog a layer shows on itself (the tabs and frames
    // add theirs there), when it shows one; false when none.
    bool confirmDialogOn(engine::Node* layer) {
        CCDialog* d = nullptr;
        if (layer != nullptr) {
            for (engine::Node* child : layer->getChildren()) {
                if (auto* found = dynamic_cast<CCDialog*>(child)) d = found;
            }
        }
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        if (menu == nullptr || menu->getChildByTag(CCDialog::kTagOk) == nullptr) return false;
        pressNode(menu->getChildByTag(CCDialog::kTagOk));
        return true;
    }
    // The server's card of that id, or null.
    const StandInServer::Card* serverCard(const StandInServer::ClubState& state, uint32_t id) const {
        for (const StandInServer::Card& c : state.cards) {
            if (c.id == id) return &c;
        }
        return nullptr;
    }
    // A label below a node holds the text (an indented paragraph, a caption).
    static bool nodeHolds(engine::Node* node, const std::string& text) {
        return node != nullptr && textsOf(node).find(text) != std::string::npos;
    }
    static std::string textsOf(engine::Node* node) {
        std::string texts;
        if (auto* label = dynamic_cast<engine::TextLabel*>(node)) texts += "\"" + label->getString() + "\"";
        for (engine::Node* child : node->getChildren()) texts += textsOf(child);
        return texts;
    }
};

}  // namespace roadtest
