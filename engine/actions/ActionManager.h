#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Node;
struct ActionTargetRecord;

// Runs every node's actions once per frame (the director calls update after
// the scheduler). Targets are not retained: a node removes its actions when it
// dies. The manager holds one reference to each action it runs.
//
// Order is fixed: targets in the order they first got an action, and a
// target's actions in the order they were added. Callbacks may add, stop or
// remove anything, including the action that is running and its node: actions
// added during an update first step in the next frame; removed actions are
// skipped at once and released after the update. An action stopped and run
// again within one update (a sequence whose last callback restarts it)
// starts afresh when the update is over.
//
// Cost: a target's actions and pause are found through fields of the node
// itself, with no table look-up, and a target that goes leaves its slot marked; the slots are compacted once, after the next update
// (or once marked slots outnumber the live ones), so tearing down a tree costs
// time in proportion to its nodes and actions.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; `paused` pauses the whole target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    // Drops the target's actions; a pause of the target stays.
    void removeAllActionsFromTarget(const Node* target);
    // Drops everything, pauses included.
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;
    // Pausing holds the target's actions, current and future, until resumed.
    // A target that pauses itself resumes before it dies.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    using Element = ActionTargetRecord;

    Element* find(const Node* target) const;
    void discard(Element& element, std::size_t index);
    // Marks an action and its parts as running on `target` (delta 1) or
    // not any more (delta -1).
    static void markRunning(Action& action, const Node* target, int delta);
    static bool runsElsewhere(const Action& action, const Node* target);
    void startDeferred();
    void compact();
    void compactIfMostlyRemoved();

    std::vector<std::unique_ptr<Element>> m_elements;
    // Paused nodes in no order; each knows its slot. The truth: each element
    // keeps a copy of its flag.
    std::vector<Node*> m_pausedTargets;
    std::vector<Action*> m_released;  // dropped during an update, released after it
    std::vector<std::pair<Action*, Node*>> m_deferredStarts;  // run again after being dropped in this update
    std::size_t m_removedElements = 0;  // marked, awaiting compaction
    bool m_updating = false;
    bool m_compacting = false;
    bool m_needsCompaction = false;
};

}  // namespace engine
