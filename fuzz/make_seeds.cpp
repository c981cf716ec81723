// Writes one seed frame per record family (the tests' fixtures) and one
// small frame per id of the reply table into the given folder.
#include <cstdio>
#include <string>
#include <vector>

#include "CardFixtures.h"
#include "FrameBuilder.h"
#include "MatchFixtures.h"
#include "net/records/ReplyTable.h"

namespace {

// False when the file cannot be opened, takes fewer bytes than given or fails to close. The folder
// must already exist, as fopen does not create it.
bool writeSeed(const std::string& folder, const std::string& name, const std::vector<unsigned char>& frame) {
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(frame.data(), 1, frame.size(), file) == frame.size();
    return std::fclose(file) == 0 && ok;
}

// The leading 2 is the number of writeCard calls that follow, so a third card needs a 3 here. The
// id heads the frame and is also handed to writeCard.
std::vector<unsigned char> cardList(uint16_t id) {
    FrameBuilder b(id);
    b.u16(2);
    writeCard(b, id, playerCard());
    writeCard(b, id, careerCard());
    return b.frame();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<std::string, std::vector<unsigned char>>> seeds;

    for (uint16_t id : {11001, 20000, 55036, 23000}) seeds.emplace_back("cards_" + std::to_string(id), cardList(id));
    {
        // One possession is shared by all the reports below: a single away entry against two home
        // entries, so the two sides differ in length.
        WirePossession p;
        p.away = {{2, 7, 0}};
        p.home = {{1, 6, 3}, {4, 9, 0}};
        seeds.emplace_back("report_41000", ordinaryReport(41000, 5, 4, p).frame());
        seeds.emplace_back("report_48004", ordinaryReport(48004, 5, 2, p).frame());
        // Kept as a builder instead of being framed at once, so that more fields can be appended
        // behind the ordinary report.
        FrameBuilder dungeon = ordinaryReport(45001, 5, 2, p);
        dungeon.u8(1).u8(2).u8(1).u16(1201).u16(1).text16("[9]");
        seeds.emplace_back("report_45001", dungeon.frame());
        FrameBuilder award(41008);
        writeTeams(award, 41008, 3, 3);
        writePeriods(award, 2, 2, p);
        // The tail follows the teams and periods; the widths and the order of these calls fix the
        // byte layout, so a changed width moves all that comes after it.
        award.u8(4).u8(1).u32(501).u32(2).u8(0).u32(1).u32(3).u8(2).u32(1301).u32(5).u8(1).u32(7).u32(8).u8(3);
        seeds.emplace_back("report_41008", award.frame());
        FrameBuilder task(41003);
        writeTeams(task, 41003, 3, 3);
        writePeriods(task, 2, 2, p);
        // The 4 stands before four bytes and the 2 before two 16-bit values; change such a number
        // together with its list.
        task.u8(3).u32(1).u32(2).u8(3).u32(4).bytes({1, 0, 1, 1}).u8(2).u16(61).u16(62);
        seeds.emplace_back("report_41003", task.frame());
    }
    // Every routed id with a payload of mixed small counts and texts.
    for (const auto& route : replyRoutes()) {
        for (uint16_t id : route.ids) {
            FrameBuilder b(id);
            // The same payload goes out under each id, so it is not fitted to the fields of any
            // one reply. The "id_" prefix keeps these files apart from the "cards_" and "report_"
            // seeds of the same id.
            b.u8(0).u8(2).u16(3).text16("ab").u32(1).u8(1).text8("c").u16(1).u32(2).u8(0);
            seeds.emplace_back("id_" + std::to_string(id), b.frame());
        }
    }
    for (const auto& seed : seeds) {
        if (!writeSeed(folder, seed.first, seed.second)) {
            std::fprintf(stderr, "make_seeds: cannot write %s\n", seed.first.c_str());
            return 1;
        }
    }
    std::printf("make_seeds: %zu seeds\n", seeds.size());
    return 0;
}
