#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StandInServer.h"

// The stand-in's clubs as a text file, so that a run can be resumed: one fact
// a line, a version head first and a count of the lines last, so that a cut
// or foreign file is told from a good one. Names are written between quotes
// with their control bytes, spaces, quotes and "%" as %XX, so that any name
// a client sent reads back as it was.
//
//   courtserver snapshot 2                   (version 1, the same without career
//                                            lines, still loads)
//   account <account id>
//   club <id> <order> <has team 0|1> <logo> "<name>"
//   role <level> <experience> <energy> <diamonds> <coins> <guide byte>
//   energy <last point time> <refills bought> <day they count> <matches played>
//   card <model id> <colour> [<position>] [id=<card id> level=... exp=... skills=... tags=... strength=... lock=1]
//                                            (the words as a scenario's card line
//                                            reads them; without an id word a card
//                                            is numbered by its list place)
//   stars <s1> ... <sn>                      (the open challenge clubs)
//   chest <achievement id>                   (a chest claimed)
//   item <item id> <count>
//   reviews <day> <posts> <praises> <last post time>   (the club's review counters)
//   review <id> <model> <praises> <time> "<author>" "<text>"   (a review on a wall, any place)
//   store <recharged> <month card days> <automatic matches> <free-draw day>
//         <free draws used, tab 0> <tab 1> <draws made> <6 next free-draw times>
//   career <model id> <colour>               (a career card bought in the market)
//   careerplayer <model id> <colour> <level> <exp> <in career 0|1> <guide step>
//         <3 skill levels> <special trainings> <4 cool-down ends> "<look>" "<name>"
//   careercard <id> <model id> <colour> <level> <slot 0-5>
//   training <day> <points>                  (the training room's points won that day, UTC)
//   end <number of lines before this one>
//
// Login tokens and session keys are never part of it: a resumed server hands
// out new ones, and the partner tokens stay in the scenario.
class SnapshotFile {
public:
    static constexpr const char* kHead = "courtserver snapshot 2";
    // The version before the career lines: read as one without them.
    static constexpr const char* kHeadVersion1 = "courtserver snapshot 1";

    struct Account {
        uint32_t accountId = 0;
        int line = 0;  // where it was read, for messages
        std::vector<StandInServer::ClubState> clubs;
    };

    using Reviews = std::vector<StandInServer::Review>;

    static std::string format(const std::vector<Account>& accounts, const Reviews& reviews = {});
    // False with a message naming the line when the text is not a whole snapshot.
    static bool parse(const std::string& text, std::vector<Account>& out, std::string& error);
    static bool parse(const std::string& text, std::vector<Account>& out, Reviews& reviews, std::string& error);

    // Writes the text to a temporary file beside the path (mode 0600), then
    // renames it over the path, so a reader sees the old file or the new one.
    static bool save(const std::string& path, const std::string& text, std::string& error);
    // Removes the temporary files a killed save left beside the path; how many.
    static int removeStale(const std::string& path);
    // Only a regular file is opened (a FIFO or a device is refused unopened).
    enum class Read { Missing, Loaded, Refused };
    static Read load(const std::string& path, std::vector<Account>& out, std::string& error);
    static Read load(const std::string& path, std::vector<Account>& out, Reviews& reviews, std::string& error);
};
