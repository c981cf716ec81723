// A random walk over the bound script interface, run under AddressSanitizer
// by scripts/test-fuzz.sh: each walk starts a fresh game state (a running
// scene, cached lists, records on the reply queue, a picture) and a runtime
// with the game's bindings, then takes steps drawn from the seeded random:
// a script keeps handles in eight slots, uses any slot with any member,
// and the game between steps frees what it owns (its lists, the queue, the
// scene's children, the texture cache) and runs frames. Script errors are
// expected; the walk looks for what the sanitizers report.
//
//   script_walk [--seconds N] [--seed S] [--steps N]
//
// Each walk prints its seed before it starts; `--seed S --seconds 0` plays
// that walk again alone.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "Singletons.h"
#include "TempDir.h"
#include "app/GameApp.h"
#include "base/FramePool.h"
#include "base/Log.h"
#include "director/Director.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "script/GameBindings.h"
#include "script/LuaRuntime.h"
#include "sprite/TextureCache.h"

namespace {

constexpr int kSlots = 8;
constexpr int kCardListReply = 31001;

// A step of the script; A and B stand for two slots, N for a small number.
const char* const kScriptSteps[] = {
    // handles made or reached
    "A = Node:create()",
    "A = Sprite:create('pic.png')",
    "A = Layer:create()",
    "A = MenuItem:create()",
    "A = Director:getInstance():getRunningScene()",
    "A = GameApp:getInstance().allCardList",
    "A = GameApp:getInstance().allCardList:getCard(N)",
    "A = GameApp:getInstance().allCardList.arrCard",
    "A = CCQueue.ccQueue:getMsgById(31001)",
    "A = CCQueue.ccQueue:getMsgById(20010)",
    "A = CCQueue.ccQueue:getCurrentMsg()",
    "A = CCQueue.ccQueue:popMsg()",
    "A = CCQueue.ccQueue:getMsgByIdAndPop(31001)",
    "A = CCQueue.ccQueue:getMsgById(51048).data",
    "A = B.skId",
    "A = B.tagId",
    "A = B.arrCard",
    "A = B:getCard(N)",
    "A = B.data",
    "A = B.origin",
    "A = B.size",
    "A = B:getTexture()",
    "A = B:getParent()",
    "A = B:getChildByTag(N)",
    "A = Vec2:new(N, N)",
    "A = Rect(0, 0, N, N)",
    "A = Size:new(N, N)",
    "A = Rgba:new(1, 2, 3, 4)",
    "A = TextureCache:getInstance():addImage('pic.png')",
    "A = MoveBy:create(0.05, Vec2(1, 1))",
    "A = Sequence:create(Delay:create(0.02), Show:create())",
    "A = Call:create(function() last = A end)",
    "A = CCMutableData:createWithLua()",
    "A = PlayerAttributeUtils:getToolInfoById(N).equips",
    "A = PlayerAttributeUtils:getToolInfoById(N)",
    "A = B",
    "A = nil",
    // uses
    "last = A:getTag()",
    "A:setTag(N)",
    "last = A.iNum",
    "last = A.modelId",
    "A.modelId = N",
    "last = A[N]",
    "A[N] = 1",
    "last = A.x",
    "A.x = N",
    "last = A:getPixelsWide()",
    "last = A:getMsId()",
    "last = A:getValidate()",
    "last = A:getLength()",
    "A:addBytes(N, 1)",
    "last = A:getBytes(1)",
    "last = A:getReferenceCount()",
    "if attachable(A, B) then A:addChild(B, 0, N) end",
    "if attachable(Director:getInstance():getRunningScene(), A) then "
    "Director:getInstance():getRunningScene():addChild(A) end",
    "A:removeFromParent()",
    "A:removeAllChildren()",
    "if not ran[B] then ran[B] = true; A:runAction(B) end",
    "A:stopAllActions()",
    "A:delete()",
    "CCQueue.ccQueue:pushMsg(A)",
    "A:setTexture(B)",
    "last = A:isDone()",
    "A:scheduleHandler(function() last = A end, 0)",
    "A:registerTapHandler(function() A = nil end)",
    "A:activate()",
    "GameApp:getInstance():cleanCardList()",
    "collectgarbage()",
    "collectgarbage('step', 10)",
};

// What the script's helpers need: a child is added only where the engine
// takes it (no parent yet, not the parent itself or one of its ancestors),
// an action runs once.
const char kHelpers[] =
    "ran = setmetatable({}, {__mode = 'k'})\n"
    "function attachable(parent, child)\n"
    "  if parent == nil or child == nil or child:getParent() ~= nil then return false end\n"
    "  local at = parent\n"
    "  while at ~= nil do\n"
    "    if at == child then return false end\n"
    "    at = at:getParent()\n"
    "  end\n"
    "  return true\n"
    "end\n";

enum class GameStep { CleanCards, ReplaceCards, ResetQueue, RefillQueue, DropChildren, ReplaceScene, Frame,
                      PurgeTextures, DropTextures };
const GameStep kGameSteps[] = {GameStep::CleanCards,   GameStep::ReplaceCards, GameStep::ResetQueue,
                               GameStep::RefillQueue,  GameStep::DropChildren, GameStep::ReplaceScene,
                               GameStep::Frame,        GameStep::Frame,        GameStep::PurgeTextures,
                               GameStep::DropTextures};

std::unique_ptr<MSG_CARDINFO_LIST> cards(int first, int count) {
    auto list = std::make_unique<MSG_CARDINFO_LIST>();
    list->arrCard.resize(size_t(count));
    for (int i = 0; i < count; ++i) list->arrCard[size_t(i)].modelId = first + i;
    list->iNum = count;
    return list;
}

void refillQueue() {
    CCQueue* queue = CCQueue::shareCCQueue();
    auto plain = std::make_unique<MSG_BASE>();
    const unsigned char frame[] = {0, 9, 0xC7, 0x68, 1, 0, 2, 'o', 'k'};
    plain->decodeBase(frame, sizeof frame);
    queue->pushMsg(std::move(plain));
    auto list = cards(201, 3);
    list->id = kCardListReply;
    queue->pushMsg(std::move(list));
    auto result = std::make_unique<MSG_VALIDATE_RESPONSE>();
    result->id = 20010;
    queue->pushMsg(std::move(result));
}

void frame() {
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    engine::FramePool::getInstance().clear();
}

void gameStep(GameStep step) {
    engine::Director* director = engine::Director::getInstance();
    switch (step) {
    case GameStep::CleanCards: GameApp::getInstance()->cleanCardList(); break;
    case GameStep::ReplaceCards: GameApp::getInstance()->allCardList = cards(101, 2); break;
    case GameStep::ResetQueue: CCQueue::shareCCQueue()->reset(); break;
    case GameStep::RefillQueue: refillQueue(); break;
    case GameStep::DropChildren:
        if (director->getRunningScene() != nullptr) director->getRunningScene()->removeAllChildren();
        break;
    case GameStep::ReplaceScene: director->replaceScene(engine::Scene::create()); break;
    case GameStep::Frame: frame(); break;
    case GameStep::PurgeTextures: engine::TextureCache::getInstance()->purgeUnused(); break;
    case GameStep::DropTextures: engine::TextureCache::getInstance()->removeAllTextures(); break;
    }
}

std::string slotName(int slot) { return "s" + std::to_string(slot); }

// The step's text with its slots and number filled in.
std::string scriptStep(std::mt19937& random) {
    std::uniform_int_distribution<size_t> pick(0, sizeof kScriptSteps / sizeof kScriptSteps[0] - 1);
    std::uniform_int_distribution<int> slot(0, kSlots - 1);
    std::uniform_int_distribution<int> number(-1, 4);
    std::string text = kScriptSteps[pick(random)];
    const std::string a = slotName(slot(random));
    const std::string b = slotName(slot(random));
    const std::string n = std::to_string(number(random));
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a lone capital is a placeholder (not the A of "Action").
        const bool lone = (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))) &&
                          (i + 1 == text.size() || !std::isalnum(static_cast<unsigned char>(text[i + 1])));
        if (lone && text[i] == 'A') out += a;
        else if (lone && text[i] == 'B') out += b;
        else if (lone && text[i] == 'N') out += n;
        else out += text[i];
    }
    return out;
}

void walk(unsigned seed, int steps, const std::string& folder) {
    testutil::resetSingletons();
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->addSearchPath(folder);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    frame();
    GameApp::getInstance()->allCardList = cards(101, 2);
    refillQueue();

    std::mt19937 random(seed);
    {
        engine::LuaRuntime lua;
        registerGameBindings(lua);
        lua.executeString(kHelpers);
        std::uniform_int_distribution<int> scriptOrGame(0, 3);
        std::uniform_int_distribution<size_t> game(0, sizeof kGameSteps / sizeof kGameSteps[0] - 1);
        for (int i = 0; i < steps; ++i) {
            if (scriptOrGame(random) == 0) {
                gameStep(kGameSteps[game(random)]);
            } else {
                lua.executeString(scriptStep(random));
            }
        }
        // The runtime ends with handles still in its slots.
    }
    frame();
    testutil::resetSingletons();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    unsigned seed = unsigned(std::random_device{}());
    int steps = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (option == "--seed") seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--steps") steps = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: script_walk [--seconds N] [--seed S] [--steps N]\n");
            return 2;
        }
    }
    testutil::TempDir dir;
    dir.write("pic.png", pngwriter::rgba(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 0x80)));

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int walks = 0;
    do {
        std::printf("walk seed %u\n", seed);
        std::fflush(stdout);
        walk(seed, steps, dir.path());
        ++walks;
        seed = seed * 1103515245u + 12345u;
    } while (std::chrono::steady_clock::now() < end);
    std::printf("script walk: %d walks of %d steps, nothing found\n", walks, steps);
    return 0;
}
