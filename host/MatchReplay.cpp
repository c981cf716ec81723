/*
 * Plays a saved match report through the match scene and prints the course of the match, and
 * formats the score line and box score as text. The file is read, decoded and checked before
 * anything starts; the record then passes through ReplayIntro to the scene. HostRunner advances
 * the frames while MatchFollower tells what happened, until the result shows or the frame cap is
 * reached. An unusable report gives 2, a replay that does not start or finish gives 1.
 */
#include "MatchReplay.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "MatchFollower.h"
#include "base/Utf8.h"
#include "director/Director.h"
#include "game/replay/GameDate.h"
#include "game/replay/GameScene.h"
#include "game/replay/MatchIntro.h"
#include "game/replay/TeamGameDate.h"
#include "net/records/MatchRecords.h"
#include "net/records/ReplyDecoder.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/tables/PlayerAttributeUtils.h"

#ifndef COURTCLUB_SAMPLE_REPORT
#define COURTCLUB_SAMPLE_REPORT "tests/data/match/sample_report.bin"
#endif
#ifndef COURTCLUB_SAMPLE_FOLDER
#define COURTCLUB_SAMPLE_FOLDER "tests/data/match"
#endif

namespace host {

const char* const kSampleReport = COURTCLUB_SAMPLE_REPORT;
const char* const kSampleFolder = COURTCLUB_SAMPLE_FOLDER;

namespace {

// A reply frame is never longer than what the client reads off a connection.
constexpr std::size_t kMaxFrameBytes = 12000;

// Stands in for the pre-match screen: it hands the decoded report over.
class ReplayIntro : public engine::Layer, public MatchIntro {
public:
    static ReplayIntro* create(std::unique_ptr<MSG_HEAD> report) {
        ReplayIntro* intro = engine::createAutoreleased<ReplayIntro>();
        // If creation failed, the report stays in the parameter and is destroyed on return.
        if (intro != nullptr) intro->report_ = std::move(report);
        return intro;
    }
    const char* describe() const override { return "ReplayIntro"; }
    // Ownership leaves with the first call; a later one gets null.
    std::unique_ptr<MSG_HEAD> takeReport() override { return std::move(report_); }
    engine::Node* introNode() override { return this; }
    void doOpen() override {}

private:
    std::unique_ptr<MSG_HEAD> report_;
};

bool readFrame(const std::string& file, std::vector<unsigned char>& bytes, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    // The stream is binary and the iterators skip no whitespace, so the bytes arrive exactly as
    // stored.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > kMaxFrameBytes) {
        why = "is not one reply frame (1 to 12000 bytes)";
        return false;
    }
    return true;
}

// The player type of a career player's model.
constexpr int kCareerPlayerType = 255;
// The box score's name column, in terminal columns.
constexpr int kNameColumns = 12;

// Characters a terminal draws two columns wide: the CJK ideographs, kana,
// hangul and the full-width forms.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

GameScene* runningMatch() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Gives null when nothing runs, when the layer's tag is absent, or when the node under it is
    // of another type. The pointer is borrowed from the scene.
    return scene != nullptr ? dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTagLayer)) : nullptr;
}

}  // namespace

std::string scoreLine(const char* label, const MSG_GAMEINFO_RESPONSE_LIST& report, int first, int second) {
    std::ostringstream line;
    // The away team comes first, so `first` must be the score that belongs beside its name.
    line << label << "  " << report.sAwayName << " " << first << " : " << second << " " << report.sHomeName << "\n";
    return line.str();
}

std::string playerName(int model, const std::string& cardName) {
    // A career player's model is his template: his name is the card's own.
    std::string name = PlayerAttributeUtils::getPlayerTypeByModleId(model) == kCareerPlayerType
                           ? std::string()
                           : PlayerAttributeUtils::getNameByModelId(model);
    // The card's name also serves a model with no name in the table. With neither, model 1234
    // shows as "#1234".
    if (name.empty()) name = cardName;
    return name.empty() ? "#" + std::to_string(model) : name;
}

std::string playerName(const TeamGameDate& team, int card) {
    return playerName(team.stat(card, TeamGameDate::kModel), team.cardName(card));
}

// Cuts or fills text to an exact terminal width, without splitting a character. In 12 columns, one
// narrow and five wide characters use 11; a sixth wide one would need 13, so it is left out and a
// space fills the gap.
std::string padded(const std::string& text, int columns) {
    std::string out;
    int used = 0;
    for (std::size_t at = 0; at < text.size();) {
        const engine::Utf8Char c = engine::decodeUtf8At(text, at);
        const int width = isWide(c.code) ? 2 : 1;
        if (used + width > columns) break;
        out.append(text, c.offset, c.length);
        used += width;
        at += c.length;
    }
    return out + std::string(std::size_t(columns - used), ' ');
}

std::string boxScoreTable(MSG_GAMEINFO_RESPONSE_LIST& report) {
    GameDate date = GameDate::tally(report);
    std::ostringstream table;
    char line[160];
    // These point into the local tally, which lives until the table is finished.
    const TeamGameDate* teams[2] = {&date.arrTeam[GameDate::kFirstTeam], &date.arrTeam[GameDate::kSecondTeam]};
    for (const TeamGameDate* team : teams) {
        table << team->sName << "\n";
        std::snprintf(line, sizeof line, "  %-12s %6s %5s %7s %4s %4s %4s %4s %6s\n", "player", "model", "pts", "fg",
                      "reb", "ast", "stl", "blk", "min");
        table << line;
        for (int c = 0; c < team->iPlayerNum; ++c) {
            using C = TeamGameDate::Column;
            const std::string made = std::to_string(team->stat(c, C::kMade)) + "/" + std::to_string(team->stat(c, C::kShots));
            const int seconds = team->stat(c, C::kSeconds);
            char played[16];
            // Seconds are padded to two digits: 754 gives "12:34" and 605 gives "10:05".
            std::snprintf(played, sizeof played, "%d:%02d", seconds / 60, seconds % 60);
            std::snprintf(line, sizeof line, " %6d %5d %7s %4d %4d %4d %4d %6s\n", team->stat(c, C::kModel),
                          team->stat(c, C::kPoints), made.c_str(), team->stat(c, C::kRebounds),
                          team->stat(c, C::kAssists), team->stat(c, C::kSteals), team->stat(c, C::kBlocks), played);
            // The name is padded separately because printf widths count bytes, which would
            // misalign names with multi-byte characters. The two leading spaces and 12 columns
            // match the heading's layout.
            table << "  " << padded(playerName(*team, c), kNameColumns) << line;
        }
    }
    return table.str();
}

// Takes the options by value, so turning placeholders on below does not reach the caller's copy.
int runReplay(const std::string& file, HostOptions options, std::ostream& out, std::ostream& err) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readFrame(file, bytes, why)) {
        err << "gamehost: the report \"" << file << "\" " << why << "\n";
        return 2;
    }
    std::vector<std::unique_ptr<MSG_HEAD>> records = decodeReplyFrame(bytes.data(), bytes.size());
    // Exactly one record is accepted. The cast only looks at it; the list still owns it until the
    // move below.
    auto* report = records.size() == 1 ? dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(records[0].get()) : nullptr;
    if (report == nullptr) {
        err << "gamehost: \"" << file << "\" holds no match report\n";
        return 2;
    }
    if (MSG_GAMEINFO_RESPONSE_LIST::courtSize(report->getMsId()) != 5) {
        err << "gamehost: \"" << file << "\" is a three-a-side report; the replay plays five-a-side matches\n";
        return 2;
    }
    std::unique_ptr<MSG_HEAD> record = std::move(records[0]);

    // The art is not part of the project: players need their card pictures.
    options.placeholderImages = true;
    HostHooks hooks;
    // The record is captured by reference because std::function needs a copyable callable and a
    // unique_ptr cannot be copied. It must therefore outlive the call to start, and a second call
    // would find it empty.
    hooks.start = [&record](int width, int height) {
        engine::Director* director = engine::Director::getInstance();
        engine::Surface* view = director->getSurface();
        view->setFrameSize(float(width), float(height));
        // Tests width / height > 3 / 2 in whole numbers. 1136 x 640 gives 2272 > 1920 and is wide;
        // 960 x 640 gives 1920 on both sides and is not.
        const bool wide = width * 2 > height * 3;
        view->setDesignSize(960, 640, wide ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::FixedWidth);
        ReplayIntro* intro = ReplayIntro::create(std::move(record));
        // When no scene is made nothing is put on stage, and the check after the first frame
        // reports it.
        if (engine::Scene* match = GameScene::scene(static_cast<MatchIntro*>(intro))) director->runWithScene(match);
    };
    HostRunner runner(options, hooks, out, err);
    runner.start();
    runner.runFrames(1);  // the scene goes on stage
    GameScene* match = runningMatch();
    if (match == nullptr || !match->pReport) {
        err << "gamehost: the match scene did not start\n";
        return 1;
    }
    // Text goes through the runner's print so that each piece is flushed as it is told. The
    // follower is declared after the runner it refers to and so is destroyed before it.
    MatchFollower follower(*match, [&runner](const std::string& text) { runner.print(text); });
    while (!follower.follow() && runner.framesRun() < kReplayFrameCap) runner.runFrames(1);
    // The loop also ends at the frame cap, so only the follower can say whether the result was
    // reached.
    if (!follower.finished()) {
        err << "gamehost: the replay did not reach the result in " << runner.framesRun() << " frames\n";
        return 1;
    }
    std::ostringstream seconds;
    seconds.setf(std::ios::fixed);
    seconds.precision(1);
    // This is game time from the fixed step, not time on the clock: 750 frames print as 12.5.
    seconds << runner.gameSeconds();
    runner.print("(" + std::to_string(runner.framesRun()) + " frames, " + seconds.str() + " s of match time)\n");
    return 0;
}

}  // namespace host
