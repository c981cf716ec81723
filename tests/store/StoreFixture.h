#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../more/MoreFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "platform/Clock.h"
#include "public/toolkit/CCDialog.h"
#include "store/StoreScreens.h"
#include "store/StoreTabLayer.h"

namespace storetest {

using Bytes = moretest::Bytes;

constexpr int64_t kNow = 1800000000;  // the test's wall clock, in seconds

// One item of the store list the test server sends (50002).
struct ListItem {
    uint32_t articleId = 0;
    uint32_t saleTime = 0;
    uint32_t discountTime = 0;
    uint16_t stockNum = 0;
    uint8_t discount = 100;
};

// A store table entry, written as "Store.plist" holds it.
struct Entry {
    int id = 0;
    int type = 1;
    int status = 0;
    int itemId = 10001;
    int category = 1;
    int price = 100;
    int priceTen = 900;
};

// The store against a loopback server the test scripts: the draw timers,
// the store list and whatever else `answer` gives, with the wall clock
// the test moves.
class StoreTest : public moretest::MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        engine::Clock::setSource([this] { return clockSeconds * 1000; });
        addPicture("store_toolbg_1.png", 110, 210);
        addPicture("store_btn_1.png", 160, 60);
        addPicture("ac7_btn.png", 160, 60);
        addPicture("btn_close.png", 60, 60);
        registerStoreScreens();
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->roleInfo->iDiamond = 1000;
        app->roleInfo->iMoney = 5000;
        app->roleInfo->iLevel = 50;
        app->guideStep = 14;
    }
    void TearDown() override {
        MoreTest::TearDown();
        engine::Clock::reset();
    }

    MSG_ROLEINFO_RESPONSE& role() { return *GameApp::getInstance()->roleInfo; }

    void writeStoreTable(const std::vector<Entry>& entries) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const Entry& e : entries) {
            const auto field = [](const char* key, int value) {
                return std::string("<key>") + key + "</key><integer>" + std::to_string(value) + "</integer>";
            };
            rows.push_back({std::to_string(e.id), field("type", e.type) + field("status", e.status) +
                                                      field("item_id", e.itemId) + field("category", e.category) +
                                                      field("price", e.price) + field("price_10", e.priceTen)});
        }
        addTable("Store.plist", rows);
    }

    static Bytes timersFrame(const std::array<uint32_t, 12>& values) {
        FrameBuilder reply(StoreTabLayer::kTimersRequest);
        for (uint32_t v : values) reply.u32(v);
        return reply.frame();
    }
    static Bytes listFrame(const std::vector<ListItem>& items) {
        FrameBuilder reply(StoreTabLayer::kStoreListRequest);
        reply.u8(uint32_t(items.size()));
        for (const ListItem& i : items) reply.u32(i.articleId).u32(i.saleTime).u32(i.discountTime).u16(i.stockNum).u8(i.discount);
        return reply.frame();
    }

    // Serves 50001 and 50002 from the fields below; any other id from `other`.
    void serveStore(std::function<Bytes(unsigned id, const Bytes& request)> other = nullptr) {
        serve([this, other](unsigned id, const Bytes& request) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back({id, moretest::payloadOf(request)});
                if (id == StoreTabLayer::kTimersRequest) return timersFrame(timers);
                if (id == StoreTabLayer::kStoreListRequest) return listFrame(list);
            }
            return other ? other(id, request) : Bytes();
        });
    }
    // The requests the server saw (id, payload after the key), in order.
    std::vector<std::pair<unsigned, Bytes>> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    int countOf(unsigned id) {
        int n = 0;
        for (const auto& r : seen()) n += r.first == id ? 1 : 0;
        return n;
    }

    // Opens the store on a tab and waits until its two records are in.
    void openStore(int tab, bool career = false) {
        auto make = [tab, career] {
            return career ? StoreTabLayer::sceneCareerWithTab(tab) : StoreTabLayer::sceneWithTab(tab);
        };
        if (runner) {
            // A store again on the running host, as the router opens it.
            engine::Director::getInstance()->replaceScene(make());
            frames(2);
            settle();
        } else {
            open(make);
        }
        until("the store's records", [this] { return store() && store()->storeList() && idle(); });
        frames(2);
    }
    StoreTabLayer* store() const { return findInScene<StoreTabLayer>({StoreTabLayer::kTag}); }
    engine::Node* content() const { return store() ? store()->getChildByTag(StoreTabLayer::kTagContent) : nullptr; }
    // The wall clock moves on; the frames after it see the new second.
    void advance(int seconds) {
        clockSeconds += seconds;
        frames(2);
    }
    // The dialog the screen shows on top, anywhere below the scene.
    static CCDialog* topDialog(engine::Node* from) {
        if (!from) return nullptr;
        CCDialog* found = nullptr;
        for (engine::Node* child : from->getChildren()) {
            if (auto* d = dynamic_cast<CCDialog*>(child)) found = d;
            if (CCDialog* deeper = topDialog(child)) found = deeper;
        }
        return found;
    }
    void pressDialog(int button) {
        CCDialog* d = topDialog(running());
        ASSERT_NE(d, nullptr) << dump();
        engine::Node* panel = d->getChildByTag(CCDialog::kTagBackground);
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        tapNode(menu ? menu->getChildByTag(button) : nullptr);
    }

    int64_t clockSeconds = kNow;
    std::array<uint32_t, 12> timers{};
    std::vector<ListItem> list;
    std::mutex mutex;
    std::vector<std::pair<unsigned, Bytes>> requests;
};

}  // namespace storetest
