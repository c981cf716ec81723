// Writes the stand-in fuzzer's seeds: the requests of the main road as
// chunks of its input format (see standin_fuzzer.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "StandInServer.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The values stay small, which leaves the top bit of the kind byte free for the flag set in the
// "create" seed.
enum Kind : unsigned char { kGate = 0, kKeyed = 1, kRaw = 2, kCross = 3 };

// One chunk: kind, id, the payload's length and the payload (a frame's
// bytes after its head).
void chunk(Bytes& out, unsigned char kind, int id, const Bytes& frame = {}) {
    // A frame of four bytes or fewer, such as the empty default, gives an empty payload.
    // FrameBuilder(0).u16(111) leaves two bytes after the head, so its chunk is seven bytes long:
    // one of kind, two of id, the length bytes 0 and 2, and the payload.
    const Bytes payload = frame.size() > 4 ? Bytes(frame.begin() + 4, frame.end()) : Bytes();
    out.push_back(kind);
    // Id and length go out high byte first; the second cast keeps the low eight bits. Two length
    // bytes hold at most 65535.
    out.push_back(static_cast<unsigned char>(id >> 8));
    out.push_back(static_cast<unsigned char>(id));
    out.push_back(static_cast<unsigned char>(payload.size() >> 8));
    out.push_back(static_cast<unsigned char>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// True only if all bytes were written and the close succeeded; the close runs either way.
bool write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_standin_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using S = StandInServer;
    std::vector<std::pair<std::string, Bytes>> seeds;

    // Requests sent without a payload, so each chunk is just its five leading bytes.
    Bytes hub;
    for (int id : {S::kCareerCooldown, S::kRoleInfo, S::kCareerPlayer, S::kCardList, S::kTrainerList, S::kUnreadMail,
                   S::kServerTime, S::kNews, S::kChallengeList, S::kChallengeChests}) {
        chunk(hub, kKeyed, id);
    }
    seeds.emplace_back("hub", hub);

    Bytes play;
    // The builder's id 0 does not matter: chunk cuts the head off and writes the id it was given.
    chunk(play, kKeyed, S::kChallengeMatch, FrameBuilder(0).u32(S::kFirstClubId + 1).frame());
    chunk(play, kKeyed, S::kGuideMatchFirst, FrameBuilder(0).u32(S::kFirstClubId + 2).frame());
    chunk(play, kKeyed, S::kChestClaim, FrameBuilder(0).u16(111).frame());
    chunk(play, kKeyed, S::kEnergyRefill);
    chunk(play, kKeyed, S::kItemList, FrameBuilder(0).u8(0).frame());
    chunk(play, kKeyed, S::kUseItem, FrameBuilder(0).u32(S::kEnergyDrink).u16(1).frame());
    seeds.emplace_back("play", play);

    // The more menu: a ranking, the mailbox read and claimed, the handbook.
    Bytes more;
    chunk(more, kKeyed, S::kRanking, FrameBuilder(0).u8(1).frame());
    chunk(more, kKeyed, S::kMailList);
    chunk(more, kKeyed, S::kReadMails, FrameBuilder(0).u32(1).u32(2).frame());
    // In the fuzzer's world, mail 2 is the one with goods attached; mail 1 has zeros in their
    // place.
    chunk(more, kKeyed, S::kClaimMail, FrameBuilder(0).u32(2).frame());
    chunk(more, kKeyed, S::kHandbook);
    seeds.emplace_back("more", more);

    // The second account creates its team.
    Bytes create;
    FrameBuilder team(0);
    // 100002 is the number of the second account in StandInWorld.h.
    team.u32(100002).u8(17).text16("王者之队");
    // Each row is sent as 16, 8 and 8 bits. The middle number runs from 1 to 7, and the first five
    // rows pair the same outer numbers as the world's card lines.
    const unsigned cards[7][3] = {{101, 1, 3}, {202, 2, 2}, {203, 3, 2}, {304, 4, 1},
                                  {305, 5, 1}, {351, 6, 1}, {352, 7, 1}};
    // No count is sent ahead of the seven cards.
    for (const auto& c : cards) team.u16(c[0]).u8(c[1]).u8(c[2]);
    // The top bit makes the kind byte 0x81; the text and the last number are added to the same
    // builder after the cards.
    chunk(create, kKeyed | 0x80, S::kCreateTeam, team.text16("d").u16(2).frame());
    // Asks for the role after the creation, so the order of these two chunks matters.
    chunk(create, kKeyed, S::kRoleInfo);
    seeds.emplace_back("create", create);

    Bytes others;
    chunk(others, kGate, S::kServerList);
    // 7001 here and 3001 below are the remote club and the national player of StandInWorld.h; they
    // must change together with it.
    chunk(others, kGate, S::kRemoteClub, FrameBuilder(0).u32(7001).frame());
    chunk(others, kCross, S::kNationalStatistics, FrameBuilder(0).u32(3001).frame());
    // The token and the user name are the first account's there, given in that order.
    chunk(others, kRaw, S::kClubList,
          FrameBuilder(0).text16("partner-token-1").text16("player-1").text16("d").text16("c").frame());
    // The hub seed sends this id keyed and without a payload; here it goes raw with 32 characters.
    chunk(others, kRaw, S::kRoleInfo, FrameBuilder(0).fixed(std::string(32, 'k')).frame());
    seeds.emplace_back("others", others);

    // Files are written only once all the seeds are built; the first failure ends the run with
    // status 1.
    for (const auto& [name, bytes] : seeds) {
        if (!write(folder, name, bytes)) {
            std::fprintf(stderr, "make_standin_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
