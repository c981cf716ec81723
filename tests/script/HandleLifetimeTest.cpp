/*
 * Checks what becomes of a script's handle when the game frees or lets go of the object behind it.
 * Most cases are table rows: check() rebuilds the game state, runs the hold code, lets between()
 * change the game, then runs the use code and compares its result or its error. Handles to records
 * and tables turn empty once their owner frees them, while handles to views hold a reference that
 * keeps the object alive. The last tests look at reference counts, the collector's own table and
 * members of value types directly.
 */
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <memory>
#include <string>
#include <vector>

#include "../engine/PlatformTestUtil.h"
#include "NetFixture.h"
#include "PngWriter.h"
#include "ScriptFixture.h"
#include "app/GameApp.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "sprite/TextureCache.h"

namespace {

// What the game does between the script taking a handle and using it again.
enum class Between {
    Nothing,
    ResetQueue,       // the queue is emptied (a new login, a test's reset)
    ReplaceCards,     // the next card list reply replaces the cached one
    SceneLetsGo,      // the running scene drops its children, the frame ends
    PurgeTextures,    // the texture cache drops what only it holds
    DropTables,       // the design tables are dropped (going home, a new login)
};

// A script keeps a handle (`hold`), the game goes on (`between`), the
// script uses the handle (`use`): either that yields `expected`, or it is a
// script error containing `error`. Nothing may touch freed memory (ASan).
struct Row {
    const char* name;
    // Runs as a chunk of its own, so whatever the use code needs must be left in a global; a Lua
    // local ends with its chunk.
    const char* hold;
    Between between;
    const char* use;
    const char* expected;  // tostring(result), or null when `use` must fail
    // Looked for as a part of the message, so a short text is enough; null in rows that must
    // succeed.
    const char* error;
};

constexpr int kListId = 31001;  // a card list reply left on the queue

class HandleLifetimeTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // An opaque white picture, 2 by 3 pixels at 4 bytes each, 24 bytes in all. Width and
        // height differ, so a mix-up of the two would show in the texture rows.
        dir.write("pic.png", pngwriter::rgba(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 0xff)));
        // A design table with the single entry 1, named "drink". The table rows read that name,
        // also after the tables were dropped and loaded anew.
        dir.write("Tool.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>1</key><dict>"
                  "<key>name</key><string>drink</string></dict></dict></plist>\n");
        engine::FileUtils::getInstance()->addSearchPath(dir.path());
    }
    void TearDown() override {
        // The scene tree and the pooled objects go before the texture cache, so sprites give up
        // their textures while the cache is still there. The application and the queue follow, and
        // with them the records they own.
        engine::Director::destroyInstance();
        engine::FramePool::getInstance().clear();
        engine::TextureCache::destroyInstance();
        PlayerAttributeUtils::destoryPlist();
        GameApp::destroyInstance();
        CCQueue::shareCCQueue()->reset();
        NetFixture::TearDown();
    }

    // Gives the cards consecutive model ids so that a result tells which card was read: cards(201,
    // 3) makes 201, 202 and 203, and getCard(1) of it must yield 202.
    static std::unique_ptr<MSG_CARDINFO_LIST> cards(int first, int count) {
        auto list = std::make_unique<MSG_CARDINFO_LIST>();
        list->arrCard.resize(size_t(count));
        for (int i = 0; i < count; ++i) list->arrCard[size_t(i)].modelId = first + i;
        list->iNum = count;
        return list;
    }

    // Builds the same starting state for each row: a running scene, a cached list with models 101
    // and 102, and three queued records with the ids 51048, 31001 and 20010. What the row before
    // left behind is dropped first, since a row may have emptied the queue, replaced the list or
    // changed the scene.
    void prepare() {
        GameApp::destroyInstance();
        CCQueue::shareCCQueue()->reset();
        engine::Director::destroyInstance();
        engine::FramePool::getInstance().clear();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        // One frame runs with the new scene before any hold code asks the director for it.
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        GameApp::getInstance()->allCardList = cards(101, 2);
        auto plain = std::make_unique<MSG_BASE>();
        // A whole frame: length 9, which counts its own two bytes, then the id 0xC768, which is
        // 51048, then five payload bytes. The row about the frame copy finds the record by that
        // id.
        const unsigned char frame[] = {0, 9, 0xC7, 0x68, 1, 0, 2, 'o', 'k'};
        plain->decodeBase(frame, sizeof frame);
        CCQueue::shareCCQueue()->pushMsg(std::move(plain));
        auto listReply = cards(201, 3);
        listReply->id = kListId;
        CCQueue::shareCCQueue()->pushMsg(std::move(listReply));
        auto result = std::make_unique<MSG_VALIDATE_RESPONSE>();
        // This record is not decoded from a frame, so its id is set by hand. It is pushed last,
        // which makes it the one getCurrentMsg returns.
        result->id = 20010;
        CCQueue::shareCCQueue()->pushMsg(std::move(result));
    }

    void between(Between step) {
        switch (step) {
        case Between::Nothing: break;
        case Between::ResetQueue: CCQueue::shareCCQueue()->reset(); break;
        // Assigning the new list frees the old one, so handles to the old list or its cards must
        // turn empty while a fresh lookup finds model 301.
        case Between::ReplaceCards: GameApp::getInstance()->allCardList = cards(301, 1); break;
        case Between::SceneLetsGo:
            engine::Director::getInstance()->getRunningScene()->removeAllChildren();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            // Objects made by create() also have a reference in the frame pool. Clearing it leaves
            // the script's handle as what keeps the object alive, which is what these rows are
            // about.
            engine::FramePool::getInstance().clear();
            break;
        case Between::DropTables: PlayerAttributeUtils::destoryPlist(); break;
        case Between::PurgeTextures:
            // The pool goes first, because a texture it still referred to would not count as
            // unused. After that only the script's handle can keep the texture.
            engine::FramePool::getInstance().clear();
            engine::TextureCache::getInstance()->purgeUnused();
            break;
        }
    }

    // Runs each row against a fresh state and a fresh runtime, so no global or handle passes from
    // one row to the next. The runtime is made after prepare() and ends with the loop body, before
    // the next prepare(). A failed ASSERT leaves this function, so the rows after it are not run.
    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            prepare();
            ScriptRuntime script;
            // Globals set by this chunk stay for the use code, which runs later in the same
            // runtime. The assignment in front also gives rows with an empty hold something to
            // run.
            ASSERT_TRUE(script.run(std::string("result = nil\n") + row.hold)) << script.error;
            between(row.between);
            bool ok = script.run(row.use);
            if (row.expected != nullptr) {
                ASSERT_TRUE(ok) << script.error;
                // The result is turned into text inside Lua, so numbers, booleans and strings can
                // all be compared with one expected string.
                EXPECT_EQ(script.eval("tostring(result)").stringValue(), row.expected);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_NE(script.error.find(row.error), std::string::npos) << script.error;
            }
            // Whatever the script still holds is given back when it ends.
            EXPECT_TRUE(script.run("collectgarbage()"));
        }
    }

    testutil::TempDir dir;
};

// Covers the ways a record can go: cleaned from the cache, replaced, dropped with the queue,
// deleted by the script or taken by the collector. A card or array inside a record must turn empty
// together with the record that contains it, and a handle fetched afterwards must work again.
TEST_F(HandleLifetimeTest, RecordsTheGameFreesLeaveEmptyHandles) {
    // The common start of the messages. A method call adds the function's name and an array access
    // adds "in array indexing", so those rows give the longer text.
    const char* kInvalid = "invalid 'self'";
    // Ownership decides the outcome. getMsgById only lends a record, so the queue's reset empties
    // the handle; getMsgByIdAndPop gives it to the script, so it outlives the reset for as long as
    // the script holds it, and pushMsg hands it back to the queue. Rows about the collector run it
    // twice, so that what the first pass's finalisers let go is collected as well.
    check({
        {"a cached list after cleanCardList", "l = GameApp:getInstance().allCardList", Between::Nothing,
         "GameApp:getInstance():cleanCardList(); result = l.iNum", nullptr, kInvalid},
        {"a card of that list", "c = GameApp:getInstance().allCardList:getCard(1)", Between::Nothing,
         "GameApp:getInstance():cleanCardList(); result = c.modelId", nullptr, kInvalid},
        {"the first card of that list", "c = GameApp:getInstance().allCardList.arrCard", Between::Nothing,
         "GameApp:getInstance():cleanCardList(); result = c.modelId", nullptr, kInvalid},
        {"an array of a card of that list", "c = GameApp:getInstance().allCardList:getCard(0)", Between::Nothing,
         "GameApp:getInstance():cleanCardList(); result = c.skId[0]", nullptr, kInvalid},
        {"an array read before the list went", "a = GameApp:getInstance().allCardList:getCard(0).skId; x = a[0]",
         Between::Nothing, "GameApp:getInstance():cleanCardList(); result = a[1]", nullptr,
         "invalid 'self' in array indexing"},
        {"an array of a record the collector took", "a = CCQueue.ccQueue:getMsgByIdAndPop(31001).arrCard.tagId",
         Between::Nothing, "collectgarbage(); collectgarbage(); a[2] = 1", nullptr, "invalid 'self' in array indexing"},
        {"an array of a table copy the collector took", "e = PlayerAttributeUtils:getToolInfoById(1).equips",
         Between::Nothing, "collectgarbage(); collectgarbage(); result = e[19]", nullptr,
         "invalid 'self' in array indexing"},
        {"a card of the list the next reply replaced", "c = GameApp:getInstance().allCardList:getCard(0)",
         Between::ReplaceCards, "result = c.modelId", nullptr, kInvalid},
        {"the new list is there for a new handle", "c = GameApp:getInstance().allCardList:getCard(0)",
         Between::ReplaceCards, "result = GameApp:getInstance().allCardList:getCard(0).modelId", "301", nullptr},
        {"a queued record across the queue's reset", "r = CCQueue.ccQueue:getMsgById(20010)", Between::ResetQueue,
         "result = r:getValidate()", nullptr, "invalid 'self' in function 'getValidate'"},
        {"the newest record across the reset", "r = CCQueue.ccQueue:getCurrentMsg()", Between::ResetQueue,
         "result = r:getMsId()", nullptr, "invalid 'self' in function 'getMsId'"},
        {"a queued record's frame copy across the reset", "d = CCQueue.ccQueue:getMsgById(51048).data",
         Between::ResetQueue, "result = d:getLength()", nullptr, "invalid 'self' in function 'getLength'"},
        {"a card of a queued list across the reset", "c = CCQueue.ccQueue:getMsgById(31001):getCard(2)",
         Between::ResetQueue, "result = c.modelId", nullptr, kInvalid},
        {"a card of a list the script deleted",
         "l = CCQueue.ccQueue:getMsgByIdAndPop(31001); c = l:getCard(0); l:delete()", Between::Nothing,
         "result = c.modelId", nullptr, kInvalid},
        {"a card of a list the collector took", "c = CCQueue.ccQueue:getMsgByIdAndPop(31001):getCard(1)",
         Between::Nothing, "collectgarbage(); collectgarbage(); result = c.modelId", nullptr, kInvalid},
        {"a card of a list the script still holds", "l = CCQueue.ccQueue:getMsgByIdAndPop(31001); c = l:getCard(1)",
         Between::ResetQueue, "collectgarbage(); result = c.modelId", "202", nullptr},
        {"a card of a list put back on the queue, across the reset",
         "local q = CCQueue.ccQueue; local l = q:getMsgByIdAndPop(31001); c = l:getCard(0); q:pushMsg(l)",
         Between::ResetQueue, "result = c.modelId", nullptr, kInvalid},
        {"a table after the tables were dropped", "t = PlayerAttributeUtils:sharePlist(PLIST_TOOL)", Between::DropTables,
         "result = t:count()", nullptr, "invalid 'self' in function 'count'"},
        {"an entry of that table", "e = PlayerAttributeUtils:sharePlist(PLIST_TOOL):objectForKey('1')",
         Between::DropTables, "result = e:valueForKey('name')", nullptr, "invalid 'self' in function 'valueForKey'"},
        {"the table read again", "e = PlayerAttributeUtils:sharePlist(PLIST_TOOL):objectForKey('1')",
         Between::DropTables, "result = PlayerAttributeUtils:sharePlist(PLIST_TOOL):objectForKey('1'):valueForKey('name')",
         "drink", nullptr},
        {"a list nobody freed", "l = GameApp:getInstance().allCardList", Between::ResetQueue,
         "result = l:getCard(1).modelId .. ',' .. l.iNum", "102,2", nullptr},
    });
}

// The opposite rule to that for records: after the scene, the pool or the cache has let go, the
// object must still answer with the state it had. The node row expects "5,nil", its tag kept but
// its parent gone; tostring is needed there because Lua cannot join nil to a string.
TEST_F(HandleLifetimeTest, ViewObjectsLiveWhileAScriptHoldsThem) {
    check({
        {"a node kept after its scene let it go",
         "n = Node:create(); n:setTag(5); Director:getInstance():getRunningScene():addChild(n)", Between::SceneLetsGo,
         "result = n:getTag() .. ',' .. tostring(n:getParent())", "5,nil", nullptr},
        {"a node's child kept after the node went",
         "local n = Node:create(); c = Node:create(); c:setTag(9); n:addChild(c); "
         "Director:getInstance():getRunningScene():addChild(n)",
         Between::SceneLetsGo, "result = c:getTag()", "9", nullptr},
        {"a node the script may add again",
         "n = Sprite:create(); Director:getInstance():getRunningScene():addChild(n)", Between::SceneLetsGo,
         "Director:getInstance():getRunningScene():addChild(n, 0, 4); "
         "result = Director:getInstance():getRunningScene():getChildByTag(4) == n",
         "true", nullptr},
        {"a texture after purgeUnused", "t = TextureCache:getInstance():addImage('pic.png')", Between::PurgeTextures,
         "result = t:getPixelsWide() .. 'x' .. t:getPixelsHigh()", "2x3", nullptr},
        {"a sprite's texture after the sprite and the cache let go",
         "local s = Sprite:create('pic.png'); t = s:getTexture(); s = nil; collectgarbage()", Between::PurgeTextures,
         "result = t:getPixelsHigh()", "3", nullptr},
        {"an action kept after its node ended",
         "a = MoveBy:create(1, Vec2(2, 0)); local n = Node:create(); "
         "Director:getInstance():getRunningScene():addChild(n); n:runAction(a)",
         Between::SceneLetsGo, "result = a:isDone()", "false", nullptr},
        {"a sequence kept after it was made", "s = Sequence:create(Delay:create(1), Show:create())",
         Between::SceneLetsGo, "result = s:isDone()", "false", nullptr},
        {"the running scene kept across a replacement",
         "old = Director:getInstance():getRunningScene(); old:setTag(3); Director:getInstance():replaceScene(Scene:create())",
         Between::SceneLetsGo, "result = old:getTag() .. ',' .. tostring(old:isRunning())", "3,false", nullptr},
    });
}

// Reference counts and ownership belong to the bindings, so these calls must not exist for
// scripts. Lua then reports an attempt to call a missing method or function and names it, which is
// the text looked for.
TEST_F(HandleLifetimeTest, ScriptsCannotCountReferencesOrTakeOwnershipByHand) {
    check({
        {"retain", "", Between::Nothing, "Node:create():retain()", nullptr, "attempt to call method 'retain'"},
        {"release", "n = Node:create()", Between::Nothing, "n:release()", nullptr, "attempt to call method 'release'"},
        {"taking a cached list for the collector", "", Between::Nothing,
         "tolua.takeownership(GameApp:getInstance().allCardList)", nullptr, "takeownership"},
        {"giving up a record taken off the queue", "r = CCQueue.ccQueue:popMsg()", Between::Nothing,
         "tolua.releaseownership(r)", nullptr, "releaseownership"},
    });
}

TEST_F(HandleLifetimeTest, AHandleHoldsOneReferenceAndTheCollectorGivesItBack) {
    prepare();
    engine::Node* node = engine::Node::create();
    // The test takes its own reference before the pool lets go of the one from create(), which
    // leaves a count of exactly 1 to measure from.
    node->retain();
    engine::FramePool::getInstance().clear();
    ASSERT_EQ(node->getReferenceCount(), 1u);
    {
        ScriptRuntime script;
        // keep() stores the node in a global table, so the handle outlives the call, and starts a
        // new table after held was set to nil.
        ASSERT_TRUE(script.run("function keep(n) held = held or {}; held[#held + 1] = n; return #held end"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(script.lua.executeGlobalFunction("keep", {engine::ScriptValue::object(node, "Node")}));
        }
        // Three handles to one node are one handle.
        EXPECT_EQ(node->getReferenceCount(), 2u);
        ASSERT_TRUE(script.run("held = nil; collectgarbage(); collectgarbage()"));
        EXPECT_EQ(node->getReferenceCount(), 1u);
        // Once the handle was collected, the node must get a new one with a reference of its own.
        // It is deliberately still held when the block ends the runtime.
        ASSERT_TRUE(script.lua.executeGlobalFunction("keep", {engine::ScriptValue::object(node, "Node")}));
        EXPECT_EQ(node->getReferenceCount(), 2u);
    }
    // The runtime's end gives back what its scripts still held.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    // Gives up the test's own reference, the last one, which frees the node.
    node->release();
}

TEST_F(HandleLifetimeTest, ValueTypesMadeByNewAreTheCollectors) {
    prepare();
    ScriptRuntime script;
    lua_State* L = script.lua.getLuaState();
    // The last entry uses the call form instead of new; both forms must end up owned by the
    // collector.
    for (const char* make : {"Vec2:new(1, 2)", "Vec2:new()", "Size:new(3, 4)", "Rgba:new(1, 2, 3, 4)",
                             "Rect:new(0, 0, 1, 1)", "Rgb:new()", "Vec2(5, 6)"}) {
        SCOPED_TRACE(make);
        ASSERT_TRUE(script.run(std::string("made = ") + make));
        void* object = script.eval("made").objectValue();
        ASSERT_NE(object, nullptr);
        // Registered with the collector, which frees it with the handle.
        lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
        lua_pushlightuserdata(L, object);
        // The lookup replaces the key on the stack with the value found, nil if the object is not
        // registered. That leaves the table and the value, hence the two pops below.
        lua_rawget(L, -2);
        EXPECT_FALSE(lua_isnil(L, -1));
        lua_pop(L, 2);
    }
    // Collects the last value while the runtime is still open, so its finaliser runs within the
    // test.
    ASSERT_TRUE(script.run("made = nil; collectgarbage()"));
}

// origin and size lie inside the Rect's own memory, so a handle to either must keep the whole Rect
// alive after r is gone. The x of origin goes from 1 to 11 after the collections, and the other
// three values must stay 2, 3 and 4.
TEST_F(HandleLifetimeTest, AMemberKeepsTheValueItLiesIn) {
    prepare();
    ScriptRuntime script;
    ASSERT_TRUE(script.run("local r = Rect(1, 2, 3, 4); o = r.origin; s = r.size; r = nil; "
                           "collectgarbage(); collectgarbage(); o.x = o.x + 10"));
    EXPECT_EQ(script.eval("o.x .. ',' .. o.y .. ',' .. s.width .. ',' .. s.height").stringValue(), "11,2,3,4");
}

}  // namespace
