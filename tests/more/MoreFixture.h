#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "net/CCQueue.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpTable.h"

namespace moretest {

using Bytes = LoopbackServer::Bytes;

inline const std::string kKey = "0123456789abcdef0123456789abcdef";
constexpr int kHubMarker = 4242;

inline unsigned idOf(const Bytes& request) { return request.size() >= 4 ? unsigned(request[2] << 8 | request[3]) : 0; }
// What follows the id and the session key.
inline Bytes payloadOf(const Bytes& request) {
    return request.size() > 36 ? Bytes(request.begin() + 36, request.end()) : Bytes();
}

// The menu screens run headless, pictures they do not find stand in as
// placeholders; the panels they lay out on are given their real size.
class MoreTest : public screentest::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        addPicture("player_bg.png", 960, 640);
        addPicture("dialog_bg1.png", 880, 520);
        addPicture("login_dialog_bg.png", 640, 520);
        addPicture("sort_btn.png", 160, 60);
        // The hub the close buttons lead to.
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Layer::create(), 0, kHubMarker);
            return hub;
        });
    }
    void TearDown() override {
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        ScreenTest::TearDown();
    }

    // Starts the host on `first` and lets its slide from below finish.
    void open(std::function<engine::Scene*()> first) {
        host::HostOptions options;
        options.searchRoots = {resources.path()};
        options.writablePath = resources.path();
        options.placeholderImages = true;
        options.surfaceWidth = 960;
        options.surfaceHeight = 640;
        host::HostHooks hooks;
        hooks.start = [first](int, int) { engine::Director::getInstance()->runWithScene(first()); };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
        runner->start();
        frames(1);
        settle();
    }
    void settle() { ASSERT_TRUE(play("wait 0.5\n")); }
    void tap(const std::string& path) { EXPECT_TRUE(play("tap " + path + "\nframes 2\n")) << path; }
    // A finger down and up on the centre of `node` (for nodes no tag path reaches).
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        touch(at, at);
    }
    // A finger from `from` to `to`, lifted there.
    void touch(const engine::Vec2& from, const engine::Vec2& to) {
        const std::string a = std::to_string(int(from.x)) + " " + std::to_string(int(from.y));
        const std::string b = std::to_string(int(to.x)) + " " + std::to_string(int(to.y));
        ASSERT_TRUE(play("down " + a + "\nframes 1\nmove " + b + "\nframes 1\nup " + b + "\nframes 2\n"));
    }

    // A loopback game server answering each request with what `answer` gives.
    void serve(std::function<Bytes(unsigned id, const Bytes& request)> answer) {
        server = std::make_unique<LoopbackServer>([this, answer](const Bytes& request) {
            gate.pass();
            return LoopbackServer::whole(answer(idOf(request), request));
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
    }
    // Frames until `done` holds (replies come in on the network threads).
    void until(const std::string& what, std::function<bool()> done) {
        testutil::waitFor(what, [&] {
            frames(1);
            return done();
        });
        frames(1);
    }
    bool idle() { return CCQueue::shareCCQueue()->requestsInFlight() == 0; }

    bool shows(const std::string& text) const { return dump().find("\"" + text + "\"") != std::string::npos; }
    bool onHub() const { return running() && running()->getChildByTag(kHubMarker); }
    template <typename T>
    T* find(engine::Node* from, std::initializer_list<int> path) const {
        engine::Node* node = from;
        for (int tag : path) {
            if (!node) return nullptr;
            node = node->getChildByTag(tag);
        }
        return dynamic_cast<T*>(node);
    }
    template <typename T>
    T* findInScene(std::initializer_list<int> path) const {
        return find<T>(running(), path);
    }
    // The first child of `from` (not deeper) of that class.
    template <typename T>
    T* childOf(engine::Node* from) const {
        if (!from) return nullptr;
        for (engine::Node* child : from->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // The texts of the dialogs and toasts open anywhere in the running scene
    // (their first text that is not a button's caption).
    std::vector<std::string> dialogTexts() const {
        std::vector<std::string> texts;
        collectDialogTexts(running(), texts);
        return texts;
    }
    static void collectDialogTexts(engine::Node* node, std::vector<std::string>& texts) {
        if (!node) return;
        if (auto* dialog = dynamic_cast<CCDialog*>(node)) {
            texts.push_back(firstText(dialog));
            return;
        }
        for (engine::Node* child : node->getChildren()) collectDialogTexts(child, texts);
    }
    static std::string firstText(engine::Node* node) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(node)) {
            const std::string& text = label->getString();
            if (!text.empty() && text != "确定" && text != "取消") return text;
        }
        for (engine::Node* child : node->getChildren()) {
            std::string text = firstText(child);
            if (!text.empty()) return text;
        }
        return "";
    }

    ReplyGate gate;  // before the server, which it outlives
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace moretest
