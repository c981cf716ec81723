#pragma once

#include <memory>

namespace engine {
class Node;
}
struct MSG_HEAD;

// The cached records the team screens load before they draw (the line-up
// editor, the card warehouse, the club information page): a reply taken
// into GameApp's cache replaces, and deletes, what it held.
class TeamCache {
public:
    TeamCache() = delete;

    static constexpr int kRequestTraining = 54000;

    // True when the reply is that record and now cached (the reply is then
    // empty); false leaves it.
    static bool takeCardList(std::unique_ptr<MSG_HEAD>& reply);      // 20000: allCardList
    static bool takeLineList(std::unique_ptr<MSG_HEAD>& reply);      // 11001: lineList
    static bool takeTrainingList(std::unique_ptr<MSG_HEAD>& reply);  // 54000: buffTeamList
    // Asks for the own club's training teams (54000, i32 0) with the wait
    // layer on the screen when none are cached; false when they are.
    static bool askTrainingListIfMissing(engine::Node* screen);
};
