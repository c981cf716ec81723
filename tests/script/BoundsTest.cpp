/*
 * Tests the limits of what a script may do with buffers, queued records and the game's shared
 * objects. Each test hands a table of Lua snippets to check(), which rebuilds the game state,
 * starts a new runtime, runs the snippet and compares either its result or its error text. The
 * tables cover three subjects: lengths and reading past the end, who owns a record, and what is
 * left of a buffer after it is sent. The prepared state matters to the snippets, since they refer
 * to its two cards and to the queued ids 51048 and 20010.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "ScriptFixture.h"
#include "app/GameApp.h"
#include "net/CCMutableData.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"

namespace {

// What a script may do with lengths, borrowed records and the shared
// objects: each row either runs and yields a value, or fails with a script
// error whose text is given. Nothing here may touch memory it does not own.
struct Row {
    // Shown as the trace, so a failure names its row.
    const char* name;
    const char* code;      // run first; sets `result` when it succeeds
    // Compared as text, so a nil result is expected as the word nil, while a null pointer here
    // means the snippet has to fail.
    const char* expected;  // tostring(result), or null when the code must fail
    const char* error;     // part of the logged error when it fails
};

class ScriptBoundsTest : public NetFixture {
protected:
    // Each row starts from the same state.
    void prepare() {
        // The game object and the queue outlive a single row, so both are emptied first; otherwise
        // cards and messages of the previous row would still be found.
        GameApp::destroyInstance();
        CCQueue::shareCCQueue()->reset();
        // A cached card list of two cards, and a 9-byte frame on the queue.
        auto cards = std::make_unique<MSG_CARDINFO_LIST>();
        // Two cards make index 1 the last valid one, so getCard(2) and getCard(-1) are the cases
        // just outside and below.
        cards->arrCard.resize(2);
        cards->arrCard[0].modelId = 101;
        cards->arrCard[1].modelId = 102;
        cards->iNum = 2;
        GameApp::getInstance()->allCardList = std::move(cards);
        auto plain = std::make_unique<MSG_BASE>();
        // The first two bytes hold the length 9, the next two the id: 0xC7 * 256 + 0x68 = 51048.
        // The five bytes left are the body: the number 1, a two-byte text length of 2, and the
        // text ok. Changing any of them changes what the reading rows expect.
        const unsigned char frame[] = {0, 9, 0xC7, 0x68, 1, 0, 2, 'o', 'k'};
        plain->decodeBase(frame, sizeof frame);
        CCQueue::shareCCQueue()->pushMsg(std::move(plain));
        // A second record, given its id by hand and no frame, for the row that takes a record off
        // the queue and puts it back.
        auto result = std::make_unique<MSG_VALIDATE_RESPONSE>();
        result->id = 20010;
        CCQueue::shareCCQueue()->pushMsg(std::move(result));
    }
    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            prepare();
            // Declared after prepare() and local to the loop body, so it is destroyed before the
            // next row replaces the records its scripts may have pointed to.
            ScriptRuntime script;
            // A helper for the rows: fill(d, 11990) adds 11990 single bytes and so brings a buffer
            // close to its limit.
            ASSERT_TRUE(script.run("function fill(data, n) for i = 1, n do data:addBytes(0, 1) end end"));
            bool ok = script.run(std::string("result = nil\n") + row.code);
            if (row.expected != nullptr) {
                // A fatal check: it leaves check() and skips the rows that follow, whereas a
                // mismatch in the result below lets them run.
                ASSERT_TRUE(ok) << script.error;
                EXPECT_EQ(script.eval("tostring(result)").stringValue(), row.expected);
            } else {
                EXPECT_FALSE(ok);
                // Failing is not enough; the message must hold the row's text, so an unrelated
                // script error does not count as the refusal.
                EXPECT_NE(script.error.find(row.error), std::string::npos) << script.error;
                // The runtime goes on working after the refusal.
                EXPECT_TRUE(script.run("after = 1"));
            }
        }
    }
};

// Writing and reading treat bad counts differently. When writing, a count is cut down to the
// text's own length, and a negative one counts as 0. When reading, a count that is negative or
// longer than the rest of the frame gives an empty text and uses up the frame, so later numbers
// read 0. Neither raises a script error; only an argument of the wrong type does.
TEST_F(ScriptBoundsTest, LengthsAreBoundedByTheTextTheBufferAndTheFrame) {
    // addString() writes a two-byte length before the text, so three characters make 2 + 3 = 5
    // bytes and a count of -1 leaves just 2. From 11990 bytes the length brings the buffer to
    // 11992, where 20 characters no longer fit and none are written, while 8 fill it to exactly
    // 12000 and the addBytes() after them adds nothing. In the last reading row getString(5) takes
    // the whole five-byte body, which leaves no byte for the number.
    check({
        {"count within the text", "local d = CCMutableData:createWithLua(); d:addString('abcdef', 3); result = d:getLength()",
         "5", nullptr},
        {"count beyond the text reads only the text",
         "local d = CCMutableData:createWithLua(); d:addString('abc', 5000); result = d:getLength()", "5", nullptr},
        {"negative count writes nothing",
         "local d = CCMutableData:createWithLua(); d:addString('abc', -1); result = d:getLength()", "2", nullptr},
        {"a count past the 12000 bytes is refused whole",
         "local d = CCMutableData:createWithLua(); fill(d, 11990); d:addString(string.rep('x', 20), 20); "
         "result = d:getLength()",
         "11992", nullptr},
        {"the last bytes that fit still go in",
         "local d = CCMutableData:createWithLua(); fill(d, 11990); d:addString(string.rep('x', 20), 8); "
         "d:addBytes(1, 4); result = d:getLength()",
         "12000", nullptr},
        {"a huge count is a count like any other",
         "local d = CCMutableData:createWithLua(); d:addString('abc', 1e300); result = d:getLength()", "5", nullptr},
        {"reading a text within the frame",
         "local r = CCQueue.ccQueue:getMsgById(51048); result = r.data:getBytes(1) .. r.data:getString(r.data:getBytes(2))",
         "1ok", nullptr},
        {"a text longer than the frame is empty and ends the frame",
         "local d = CCQueue.ccQueue:getMsgById(51048).data; local t = d:getString(100); "
         "result = #t .. ',' .. d:getBytes(1)",
         "0,0", nullptr},
        {"a negative text count is empty",
         "local d = CCQueue.ccQueue:getMsgById(51048).data; result = #d:getString(-5) .. ',' .. d:getBytes(1)",
         "0,0", nullptr},
        {"a number past the frame reads 0",
         "local d = CCQueue.ccQueue:getMsgById(51048).data; d:getString(5); result = d:getBytes(4)", "0", nullptr},
        {"a text count that is no number", "CCMutableData:createWithLua():addString('abc', 'many')", nullptr,
         "error in function 'addString'."},
    });
}

// Ownership decides what a script may do. Records reached through the game object or through
// getMsgById() are borrowed: the script may read them but not delete them or put them on the
// queue. popMsg() and getMsgByIdAndPop() hand the record over, and the script may then delete it
// or give it back with pushMsg(). After a delete the Lua variable still exists, but each method
// called on it fails as an invalid self.
TEST_F(ScriptBoundsTest, BorrowedRecordsAndSharedObjectsAreNotTheScriptsToFreeOrReplace) {
    // Some rows pin less obvious forms. The field arrCard reads as the first card of the list,
    // which is why it gives model 101 beside getCard(1) with 102, and it cannot be assigned. A
    // card has three skill slots, so skId[3] is the first index outside. Lookups that find
    // nothing, such as getCard(2) or an id no longer queued, give nil and not an error. The frame
    // copy in a record's data belongs to that record, so it can be read but not sent.
    check({
        {"deleting a cached list", "GameApp:getInstance().allCardList:delete()", nullptr, "borrowed"},
        {"deleting a card of a list", "GameApp:getInstance().allCardList:getCard(0):delete()", nullptr, "borrowed"},
        {"deleting a record still queued", "CCQueue.ccQueue:getMsgById(51048):delete()", nullptr, "borrowed"},
        {"a record taken off the queue is the script's",
         "local r = CCQueue.ccQueue:getMsgByIdAndPop(51048); r:delete(); result = CCQueue.ccQueue:getMsgById(51048)",
         "nil", nullptr},
        {"deleting it twice", "local r = CCQueue.ccQueue:popMsg(); r:delete(); r:delete()", nullptr,
         "invalid 'self' in function 'delete'"},
        {"using it after delete", "local r = CCQueue.ccQueue:popMsg(); r:delete(); r:getMsId()", nullptr,
         "invalid 'self' in function 'getMsId'"},
        {"assigning a cached list", "local app = GameApp:getInstance(); app.allCardList = app.allCareerCardList",
         nullptr, "cannot assign 'allCardList'"},
        {"assigning the first card", "local l = GameApp:getInstance().allCardList; l.arrCard = l:getCard(1)", nullptr,
         "cannot assign 'arrCard'"},
        {"assigning a record's frame copy",
         "CCQueue.ccQueue:getMsgById(51048).data = CCMutableData:createWithLua()", nullptr, "cannot assign 'data'"},
        {"assigning the client", "SocketClient.sockClient = nil", nullptr, "cannot assign 'sockClient'"},
        {"assigning the queue", "CCQueue.ccQueue = nil", nullptr, "cannot assign 'ccQueue'"},
        {"one client object", "result = SocketClient.sockClient == SocketClient:createSocket()", "true", nullptr},
        {"sending a record's frame copy", "SocketClient.sockClient:sendData(CCQueue.ccQueue:getMsgById(51048).data)",
         nullptr, "not the script's to send"},
        {"putting a borrowed record back on the queue",
         "CCQueue.ccQueue:pushMsg(GameApp:getInstance().allCardList)", nullptr, "borrowed"},
        {"a record put back is the queue's again",
         "local q = CCQueue.ccQueue; local r = q:getMsgByIdAndPop(20010); q:pushMsg(r); "
         "result = q:getMsgById(20010):getMsId()",
         "20010", nullptr},
        {"first entry and bounds of a list",
         "local l = GameApp:getInstance().allCardList; result = l.arrCard.modelId .. ',' .. l:getCard(1).modelId .. "
         "',' .. tostring(l:getCard(2)) .. ',' .. tostring(l:getCard(-1))",
         "101,102,nil,nil", nullptr},
        {"no career card in the list", "result = GameApp:getInstance().allCardList:getCareerCard()", "nil", nullptr},
        {"an array index past its end", "local c = GameApp:getInstance().allCardList.arrCard; result = c.skId[3]",
         nullptr, "array indexing out of range."},
        {"wrong arguments name the function", "GameApp:getInstance().allCardList:getCard('x')", nullptr,
         "error in function 'getCard'."},
        {"a method on nil names the function", "MSG_CARDINFO_LIST.getCard(nil, 0)", nullptr,
         "invalid 'self' in function 'getCard'"},
    });
    // The game's records are all where they were.
    ASSERT_NE(GameApp::getInstance()->allCardList, nullptr);
    // The list was built anew for the last row, so 2 is the number prepare() put in.
    EXPECT_EQ(GameApp::getInstance()->allCardList->arrCard.size(), 2u);
}

// Sending takes the buffer over at once, whether through sendData() or sendDataToGate(), and
// whatever becomes of the request. The script's variable is left without an object, so the next
// use fails as an invalid self and the buffer can't be shared with the sending thread.
TEST_F(ScriptBoundsTest, ABufferIsSentOnceAndIsGoneAfterwards) {
    // No server is set: each request fails on its own thread; what matters
    // here is what the script may still do with the buffer.
    check({
        {"using a buffer after sending it",
         "local d = CCMutableData:createWithLua(); SocketClient.sockClient:sendData(d); d:getLength()", nullptr,
         "invalid 'self' in function 'getLength'"},
        {"sending it twice",
         "local d = CCMutableData:createWithLua(); SocketClient.sockClient:sendDataToGate(d); "
         "SocketClient.sockClient:sendData(d)",
         nullptr, "invalid 'self' in function 'sendData'"},
    });
}

}  // namespace
