// The stand-in under load and under peers that do not play by the rules:
// connections are capped and their threads reaped, a frame is due whole
// within its time, and a snapshot that is no file, or cannot be written,
// neither hangs the start nor is answered as done.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "FrameListener.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "net/records/LoginRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 0 新球会\n";

std::unique_ptr<StandInServer> serverWith(const std::string& snapshot, FrameListener::Limits limits = {}) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(kWorld, scenario, error)) << error;
    StandInServer::Options options;
    options.snapshotPath = snapshot;
    options.limits = limits;
    return std::make_unique<StandInServer>(std::move(scenario), options);
}

// A connected socket that has sent nothing yet; -1 when it cannot connect.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server closed the connection within `ms` (what it sent
// before, if anything, is read and dropped).
bool closedWithin(int fd, int ms) {
    pollfd waiting{fd, POLLIN, 0};
    while (::poll(&waiting, 1, ms) > 0) {
        unsigned char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) return true;
    }
    return false;
}

const Bytes kServerList = FrameBuilder(StandInServer::kServerList).frame();

Bytes createRequest(const std::string& key) {
    FrameBuilder create(StandInServer::kCreateTeam);
    create.fixed(key).u32(100001).u8(17).text16("王者之队");
    const unsigned cards[7][3] = {{101, 1, 3}, {202, 2, 2}, {203, 3, 2}, {304, 4, 1},
                                  {305, 5, 1}, {351, 6, 1}, {352, 7, 1}};
    for (const auto& c : cards) create.u16(c[0]).u8(c[1]).u8(c[2]);
    return create.text16("d").u16(2).frame();
}

int createResult(StandInServer& server, const std::string& key) {
    auto result = decoded<MSG_VALIDATE_RESPONSE>(exchange(server.gamePort(), createRequest(key)),
                                                 StandInServer::kCreateTeam);
    return result ? result->getValidate() : -1;
}

TEST(StandInLimitsTest, AFloodIsCappedAndFinishedConnectionsLeaveNoThreads) {
    auto server = serverWith("", {std::chrono::milliseconds(30000), 4});
    ASSERT_TRUE(server->listening());
    const FrameListener& listener = *server->gameListener();

    // Four peers that connect and say nothing hold the four places.
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(connectTo(server->gamePort()));
    for (int fd : idle) ASSERT_GE(fd, 0);
    ASSERT_TRUE(testutil::waitFor("four connections served", [&] { return listener.threadsKept() == 4; }));

    // The next ones are closed unanswered at once.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(exchange(server->gamePort(), kServerList).empty());
    EXPECT_EQ(listener.refused(), 3u);

    // Once the peers go, so do their threads, and requests are answered again.
    for (int fd : idle) ::close(fd);
    ASSERT_TRUE(testutil::waitFor("the idle peers' threads to end", [&] { return listener.threadsKept() == 0; }));
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(exchange(server->gamePort(), kServerList).empty()) << "request " << i;
    }
    // A finished thread is joined by the accept loop's next turn: after a
    // long run none is kept.
    EXPECT_TRUE(testutil::waitFor("every finished thread joined", [&] { return listener.threadsKept() == 0; }));
}

TEST(StandInLimitsTest, APeerThatTricklesItsFrameIsClosedWhenTheFrameTimeIsUp) {
    auto server = serverWith("", {std::chrono::milliseconds(300), 8});
    ASSERT_TRUE(server->listening());
    // A frame of 200 bytes whose head is honest, one byte at a time, each
    // well within the old per-read limit.
    const Bytes frame = FrameBuilder(StandInServer::kServerList).fixed(std::string(196, 'x')).frame();
    ASSERT_EQ(frame.size(), 200u);
    const int fd = connectTo(server->gamePort());
    ASSERT_GE(fd, 0);
    size_t sent = 0;
    bool closed = false;
    while (!closed && sent < frame.size()) {
        if (::send(fd, &frame[sent], 1, MSG_NOSIGNAL) != 1) {
            closed = true;
            break;
        }
        ++sent;
        closed = closedWithin(fd, 50);
    }
    ::close(fd);
    EXPECT_TRUE(closed);
    EXPECT_LT(sent, frame.size());
    // A peer that sends its frame at once is still answered.
    EXPECT_FALSE(exchange(server->gamePort(), kServerList).empty());
}

TEST(StandInLimitsTest, ASnapshotThatIsAFifoIsRefusedWithoutOpeningIt) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto starting = std::async(std::launch::async, [&path] { return serverWith(path); });
    if (starting.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Opened as a reader, the FIFO waits for a writer: be one, so the
        // start can end and the test report it.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        ADD_FAILURE() << "the start waited on the FIFO";
    }
    std::unique_ptr<StandInServer> server = starting.get();
    EXPECT_FALSE(server->listening());
    EXPECT_NE(server->startError().find("not a regular file"), std::string::npos) << server->startError();
}

TEST(StandInLimitsTest, AChangeThatCannotBeSavedIsAnsweredAsFailedAndUndone) {
    testutil::TempDir dir;
    const std::string folder = dir.path() + "later/";
    auto server = serverWith(folder + "state.txt");
    ASSERT_TRUE(server->listening()) << server->startError();
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);

    // The folder is not there: the creation cannot be kept.
    EXPECT_EQ(createResult(*server, key), 4);
    StandInServer::ClubState club;
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    EXPECT_FALSE(club.club.hasTeam);

    // Once it can be written, the same request succeeds and is on disk.
    std::filesystem::create_directories(folder);
    EXPECT_EQ(createResult(*server, key), 0);
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    EXPECT_TRUE(club.club.hasTeam);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "state.txt"));
}

TEST(StandInLimitsTest, UnfinishedWritesOfAKilledRunAreRemovedAtStart) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    const std::vector<std::pair<std::string, bool>> files = {
        {"state.txt.Ab3xZ9", false},   // what a save's temporary file is named
        {"state.txt.000000", false},
        {"state.txt.Ab3xZ", true},     // five characters: not one of ours
        {"state.txt.keep-me", true},
        {"other.txt.Ab3xZ9", true},
    };
    for (const auto& file : files) dir.write(file.first, "x");
    auto server = serverWith(path);
    ASSERT_TRUE(server->listening()) << server->startError();
    for (const auto& [name, kept] : files) EXPECT_EQ(std::filesystem::exists(dir.path() + name), kept) << name;
}

}  // namespace
