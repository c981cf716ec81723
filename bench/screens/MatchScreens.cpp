#include "screens/ScreenBench.h"

#include "StandInServer.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/replay/GameScene.h"
#include "game/replay/ReplayLayout.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/SocketClient.h"
#include "node/Scene.h"

// A challenge match: its pre-match screen, the match scene's first frame and
// the result screen. The three-a-side match is started only by its mode's
// script ("GameThree.lua" and the career match scripts), which is not part of
// this build, so no button here reaches it.
namespace {

using screenbench::FullClub;

constexpr int kChallengeMap = 1007;
// The map's challenge button: it plays the club on the centre page.
const char* const kChallenge = "10000/1005/1001";
const char* const kNextQuarter = "1/8888/8000";
constexpr int kQuarters = 4;
// Each open plays a match, paid in energy and its refills in diamonds: a
// few are enough for the figure.
constexpr int kOpens = 20;
// Longer than the pre-match screen's show and a quarter's banner.
constexpr int kMostFrames = 60 * 30;

engine::Node* matchLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* layer = scene ? scene->getChildByTag(ReplayLayout::kTagLayer) : nullptr;
    return dynamic_cast<GameScene*>(layer);
}

bool resultShown() {
    engine::Node* layer = matchLayer();
    return layer && layer->getChildByTag(ReplayLayout::kTagResult);
}

// Frames until `done`, at most `most`; how many it took, -1 for never.
template <typename Done>
int framesUntil(Done done, int most = kMostFrames) {
    for (int frames = 1; frames <= most; ++frames) {
        FullClub::get().runner().runFrames(1);
        if (done()) return frames;
    }
    return -1;
}

// The full club's account and club (scripts/make-full-club.sh).
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;

// The energy refill once the stand-in's record is down to half, asked of it
// directly as the map's refill dialog asks it; the client's record is then
// set to the stand-in's, as its next role reply would (the client prices a
// match by the club's place on the map, the stand-in at a flat rate, so the
// two drift apart otherwise).
void refillWhenLow() {
    StandInServer& server = FullClub::get().server();
    StandInServer::ClubState club;
    MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (!role || !server.findClub(kAccount, kClub, club)) return;
    if (club.club.role.energy < StandInServer::kEnergyMax / 2) {
        CCMutableData request;
        request.addBytes(StandInServer::kEnergyRefill, 2);
        SocketClient::addSessionKey(request);
        request.addHeadLength(static_cast<unsigned>(request.getLength()), 2);
        const unsigned char* bytes = request.getBuffer();
        server.answerGame(StandInServer::Bytes(bytes, bytes + request.getLength()));
        if (!server.findClub(kAccount, kClub, club)) return;
    }
    role->iEnergy = club.club.role.energy;
}

// The map, on a club's page: a win that opens the club after a chest
// centres the chest (no challenge button there), so the page before it is
// brought to the centre, a club already played.
bool toMap() {
    refillWhenLow();
    if (!screenbench::via(kChallengeMap)()) return false;
    auto challenge = [] {
        engine::Node* button = screenbench::nodeAt(kChallenge);
        return button && button->isVisible();
    };
    for (int swipe = 0; swipe < 3 && !challenge(); ++swipe) {
        FullClub::get().play("down 300 320\nframes 1\nmove 800 320\nframes 1\nup 800 320\nwait 1\n");
    }
    return challenge();
}

// The challenge pressed: the pre-match screen shows.
bool toPreMatch() { return toMap() && FullClub::get().tapAt(kChallenge); }

// The pre-match screen starts the match scene after its show, about the
// same number of frames after each press (the clock is fixed-step): each
// preparation runs one frame fewer than the shortest show seen, and starts
// again when the show was shorter still.
bool toMatchStart() {
    static int framesBefore = kMostFrames;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!toPreMatch()) return false;
        const int took = framesUntil(matchLayer, framesBefore);
        if (took < 0) return true;
        framesBefore = took - 1;
    }
    return false;
}

// Every quarter but the last told, its banner gone.
bool toLastQuarter() {
    if (!toMatchStart() || framesUntil(matchLayer) < 0) return false;
    FullClub& club = FullClub::get();
    for (int quarter = 1; quarter < kQuarters; ++quarter) {
        club.runner().runFrames(kMostFrames / 10);
        if (!club.tapAt(kNextQuarter)) return false;
    }
    club.runner().runFrames(kMostFrames / 10);
    return !resultShown();
}

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        {"pre_match", toMap, [] { return FullClub::get().tapAt(kChallenge); }, kOpens},
        {"match", toMatchStart, [] { return framesUntil(matchLayer) > 0; }, kOpens},
        // The last quarter's press, up to the first frame the result shows in.
        {"result", toLastQuarter,
         [] { return FullClub::get().tapAt(kNextQuarter) && (resultShown() || framesUntil(resultShown) > 0); }, kOpens},
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
