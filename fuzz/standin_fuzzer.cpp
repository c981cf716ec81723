// Feeds the stand-in server's request handlers a run of requests, as a
// logged-in client (or anyone) could send them. Input: chunks of
// [u8 kind][u16 id][u16 n][n payload bytes]; kind % 4 is 0 the gate, 1 the
// game port with the session key before the payload, 2 the game port as
// given, 3 the cross port; the first byte's top bit picks the account
// (a club with a team, or one still to create it). The sanitizers catch
// faults; every answer must also be a frame the client takes whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInServer.h"
#include "base/Log.h"
#include "net/records/MSG_BASE.h"
#include "net/records/ReplyDecoder.h"
#include "StandInWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Scenario& world() {
    static const Scenario scenario = [] {
        Scenario s;
        std::string error;
        if (!Scenario::parse(standin_fuzz::kWorld, s, error)) {
            std::fprintf(stdout, "fuzz world: %s\n", error.c_str());
            std::abort();
        }
        return s;
    }();
    return scenario;
}

// Every answer is one frame of the length its head says, within the
// client's limit, that the client's decoder reads without running short.
void checkAnswer(const Bytes& reply) {
    if (reply.empty()) return;
    if (reply.size() < 4 || reply.size() > 12000) std::abort();
    if ((size_t(reply[0]) << 8 | reply[1]) != reply.size()) std::abort();
    for (const auto& record : decodeReplyFrame(reply.data(), reply.size())) {
        if (auto* base = dynamic_cast<MSG_BASE*>(record.get())) {
            if (base->bCut) std::abort();
        }
    }
}

std::string textAt(const Bytes& frame, size_t at, size_t count) {
    if (at + count > frame.size()) return "";
    return std::string(frame.begin() + long(at), frame.begin() + long(at + count));
}

uint32_t u32At(const Bytes& frame, size_t at) {
    if (at + 4 > frame.size()) return 0;
    return uint32_t(frame[at]) << 24 | uint32_t(frame[at + 1]) << 16 | uint32_t(frame[at + 2]) << 8 | frame[at + 3];
}

// Logs in through the handlers as the client does; the session key, or
// empty when refused.
std::string logIn(StandInServer& server, int account) {
    const standin_fuzz::Login& login = standin_fuzz::kLogins[account];
    const Bytes clubs = server.answerGame(
        FrameBuilder(StandInServer::kClubList).text16(login.token).text16(login.user).text16("d").text16("c").frame());
    // [head 4][result 1][account 4][time 4][token 32]...
    if (clubs.size() < 45 || clubs[4] != 0) return "";
    const Bytes session = server.answerGame(FrameBuilder(StandInServer::kSession)
                                                .fixed(textAt(clubs, 13, 32))
                                                .u32(u32At(clubs, 5))
                                                .u32(u32At(clubs, 9))
                                                .u8(1)
                                                .u32(login.club)
                                                .text16("d")
                                                .frame());
    // [head 4][result 1][has team 1][key length 1][key 32]
    if (session.size() < 39 || session[4] != 0) return "";
    return textAt(session, 7, 32);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    // The server's own lines for every request it cannot answer would bury
    // the fuzzer's; the sanitizers and the fuzzer write to the descriptor,
    // not through this stream.
    if (FILE* quiet = std::fopen("/dev/null", "w")) stderr = quiet;
    (void)world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StandInServer::Options options;
    options.listen = false;
    StandInServer server(world(), options);
    const int account = size > 0 && (data[0] & 0x80) ? 1 : 0;
    const std::string key = logIn(server, account);
    if (key.size() != StandInServer::kKeyBytes) std::abort();

    size_t at = 0;
    while (at + 5 <= size) {
        const int kind = data[at] & 3;
        const uint16_t id = uint16_t(data[at + 1] << 8 | data[at + 2]);
        size_t n = size_t(data[at + 3]) << 8 | data[at + 4];
        at += 5;
        if (n > size - at) n = size - at;
        const std::string payload(reinterpret_cast<const char*>(data + at), n);
        at += n;
        FrameBuilder request(id);
        if (kind == 1) request.fixed(key);
        request.fixed(payload);
        const Bytes frame = request.frame();
        if (frame.size() > 12000) continue;  // the listener never hands these on
        switch (kind) {
        case 0: checkAnswer(server.answerGate(frame)); break;
        case 3: checkAnswer(server.answerCross(frame)); break;
        default: checkAnswer(server.answerGame(frame)); break;
        }
    }
    return 0;
}
