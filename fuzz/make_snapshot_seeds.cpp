// Writes the snapshot fuzzer's seeds: the files a few club states save to.
#include <cstdio>
#include <string>
#include <vector>

#include "SnapshotFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_snapshot_seeds FOLDER\n");
        return 2;
    }
    StandInServer::ClubState plain;
    plain.club.id = 5001;
    plain.club.order = 1;
    plain.club.name = "新球会";
    // A copy taken here keeps order 1 from the plain club; the lines below replace the id and the
    // name and fill in the rest.
    StandInServer::ClubState playing = plain;
    playing.club.id = 6001;
    playing.club.hasTeam = true;
    // The name holds a space, a quote, a percent sign and a line break followed by what looks like
    // a further line, all of which belong to one value in the saved text.
    playing.club.name = "王者 \"之%队\nend 1";
    playing.club.role = {3, 500, 12, 60, -1000, 9};
    playing.logo = 17;
    // Must come before the cards[0] lines below, which change the first entry of this list.
    playing.cards = {{101, 3}, {202, 2}, {203, 2}, {304, 1}, {305, 1}};
    // One card with the whole record, so that the fuzzer starts from its words.
    playing.cards[0].id = 600107;
    playing.cards[0].level = 40;
    playing.cards[0].experience = 1234;
    playing.cards[0].skills[0] = 12;
    playing.cards[0].skillLevels[0] = 3;
    playing.cards[0].tags = {1, 4};
    playing.cards[0].strength = 2;
    playing.cards[0].locked = true;
    playing.stars = {3, 3, 2, 0};
    playing.energyTime = 1700000000;
    playing.energyBuys = 2;
    playing.matches = 14;
    playing.claimedChests = {111, 113};
    playing.items = {{10144, 3}, {20001, 1}};
    Scenario::Mail mail;
    mail.id = 2;
    mail.kind = Scenario::Mail::kRewards;
    mail.gold = 100;
    mail.items[0] = 10144;
    mail.counts[0] = 2;
    mail.title = "礼包";
    // The bar is also what parts title and content in the mail lines of StandInWorld.h; here it is
    // inside the content.
    mail.content = "奖励|说明";
    playing.club.mails = {mail};
    // From small to large: no accounts, one account with one club, then an account with two clubs
    // beside one with none. The clubs are copied in, so changes to them must be made above.
    const std::vector<std::vector<SnapshotFile::Account>> states = {
        {},
        {{100001, 0, {plain}}},
        {{100001, 0, {plain, playing}}, {100002, 0, {}}},
    };
    int n = 0;
    for (const auto& state : states) {
        const std::string text = SnapshotFile::format(state);
        // The counter numbers the files in list order, state0 to state2.
        const std::string path = std::string(argv[1]) + "/state" + std::to_string(n++);
        FILE* file = std::fopen(path.c_str(), "wb");
        // The open is tested first, so fwrite is not reached with a null file.
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "make_snapshot_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
