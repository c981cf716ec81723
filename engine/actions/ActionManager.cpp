#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "base/Prefetch.h"
#include "node/Node.h"

namespace engine {

namespace {

// How many targets ahead of the running one update() starts loading each
// stage of a target's data.
constexpr std::size_t kPrefetchElement = 12;
constexpr std::size_t kPrefetchList = 8;
constexpr std::size_t kPrefetchAction = 4;

}  // namespace

struct ActionTargetRecord {
    Node* target = nullptr;
    std::vector<Action*> actions;  // nullptr where an action was dropped mid-update
    bool removed = false;  // off its node; freed by the next compaction
    bool paused = false;   // the target's entry in m_pausedTargets, read every frame
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    for (Action* action : m_released) action->release();
}

void ActionManager::markRunning(Action& action, const Node* target, int delta) {
    struct Mark {
        const Node* target;
        int delta;
    } mark{target, delta};
    action.m_runs = std::max(0, action.m_runs + delta);
    action.m_runningOn = action.m_runs > 0 ? target : nullptr;
    action.forEachPart([](Action& part, void* context) {
        const auto* m = static_cast<const Mark*>(context);
        markRunning(part, m->target, m->delta);
    }, &mark);
}

bool ActionManager::runsElsewhere(const Action& action, const Node* target) {
    if (action.m_runs > 0 && action.m_runningOn != target) return true;
    struct Search {
        const Node* target;
        bool found;
    } search{target, false};
    action.forEachPart([](Action& part, void* context) {
        auto* s = static_cast<Search*>(context);
        if (!s->found) s->found = runsElsewhere(part, s->target);
    }, &search);
    return search.found;
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    return target == nullptr ? nullptr : target->m_actionRecord;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    // One node at a time: a second node would share the first one's state
    // and pointer, which dangles once the first node goes.
    if (runsElsewhere(*action, target)) {
        log("ActionManager: the action already runs on another node, ignored");
        return;
    }
    Element* element = find(target);
    if (element == nullptr) {
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
        element->paused = isTargetPaused(target);
        target->m_actionRecord = element;
        target->m_hasActionRecord = true;
    } else if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        log("ActionManager: the action already runs on this node, ignored");
        return;
    }
    if (paused) pauseTarget(target);
    action->retain();
    action->m_owner = nullptr;
    element->actions.push_back(action);
    markRunning(*action, target, 1);
    if (m_updating && std::find(m_released.begin(), m_released.end(), action) != m_released.end()) {
        // Dropped earlier in this update, so its own step may still be
        // running further up the stack (a callback that stopped it and runs
        // it again). It stays cancelled, which ends that step, and starts
        // afresh once the update is over.
        m_deferredStarts.push_back({action, target});
        return;
    }
    action->m_cancelled = false;
    action->startWithTarget(target);
}

void ActionManager::discard(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    if (action == nullptr) return;
    action->m_cancelled = true;
    markRunning(*action, element.target, -1);
    if (m_updating) {
        element.actions[index] = nullptr;
        m_released.push_back(action);
        m_needsCompaction = true;
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    Element* element = find(action->getOriginalTarget());
    if (element == nullptr) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) discard(*element, static_cast<std::size_t>(it - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (element == nullptr) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) {
            discard(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (element == nullptr) return;
    // Off the node first: its later actions must get a fresh element, not
    // this dying one.
    const_cast<Node*>(target)->m_actionRecord = nullptr;
    const_cast<Node*>(target)->m_hasActionRecord = isTargetPaused(target);
    element->removed = true;
    ++m_removedElements;
    if (m_updating) {
        for (std::size_t i = element->actions.size(); i-- > 0;) discard(*element, i);
        return;
    }
    // Taken out before any release: a release may free nodes whose own
    // clean-up comes back here and compacts, freeing this element.
    std::vector<Action*> doomed;
    doomed.swap(element->actions);
    for (Action* action : doomed) {
        if (action == nullptr) continue;
        action->m_cancelled = true;
        markRunning(*action, target, -1);
    }
    for (std::size_t i = doomed.size(); i-- > 0;) {
        if (doomed[i] != nullptr) doomed[i]->release();
    }
    compactIfMostlyRemoved();
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets;
    targets.reserve(m_elements.size());
    for (const auto& entry : m_elements) {
        if (!entry->removed) targets.push_back(entry->target);
    }
    for (const Node* target : targets) removeAllActionsFromTarget(target);
    // Paused targets are alive: a node lifts its pause as it dies.
    for (Node* target : m_pausedTargets) {
        target->m_pausedSlot = Node::kNotPaused;
        if (find(target) == nullptr) target->m_hasActionRecord = false;
    }
    m_pausedTargets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* element = find(target)) {
        for (Action* action : element->actions) {
            if (action != nullptr && action->getTag() == tag) return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    const Element* element = find(target);
    if (element == nullptr) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (target == nullptr) return;
    Node* node = const_cast<Node*>(target);
    if (node->m_pausedSlot == Node::kNotPaused) {
        node->m_pausedSlot = m_pausedTargets.size();
        m_pausedTargets.push_back(node);
    }
    node->m_hasActionRecord = true;
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (!isTargetPaused(target)) return;
    const std::size_t slot = target->m_pausedSlot;
    Node* last = m_pausedTargets.back();
    m_pausedTargets[slot] = last;
    last->m_pausedSlot = slot;
    m_pausedTargets.pop_back();
    const_cast<Node*>(target)->m_pausedSlot = Node::kNotPaused;
    if (Element* element = find(target)) {
        element->paused = false;
    } else {
        const_cast<Node*>(target)->m_hasActionRecord = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return target != nullptr && target->m_pausedSlot != Node::kNotPaused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    const std::size_t elementCount = m_elements.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        // Targets lie apart in memory: three stages, each a few targets
        // further on than the next, start loading the element, then its list
        // of actions, then its node and first action, so that by a target's
        // turn all of them are on their way. (In the loop itself: a helper
        // that only prefetches is taken for one without effects and dropped.)
        if (e + kPrefetchElement < elementCount) prefetch(m_elements[e + kPrefetchElement].get());
        if (e + kPrefetchList < elementCount) prefetch(m_elements[e + kPrefetchList]->actions.data());
        if (e + kPrefetchAction < elementCount && !m_elements[e + kPrefetchAction]->removed) {
            const Element& next = *m_elements[e + kPrefetchAction];
            // The node's first line (its vtable, for the calls actions make
            // on it) and the line of its position, which most actions change.
            prefetch(next.target);
            prefetch(&next.target->m_position);
            // The first 64 bytes of the first action, which may straddle two
            // lines: a small action's state, or a composite's own.
            if (!next.actions.empty() && next.actions.front() != nullptr) {
                const char* action = reinterpret_cast<const char*>(next.actions.front());
                prefetch(action);
                prefetch(action + 63);
            }
        }
        Element& element = *m_elements[e];
        if (element.removed || element.paused) continue;
        // Kept alive across its actions' callbacks, which may drop the
        // parent's last reference to it.
        Node* target = element.target;
        target->retain();
        const std::size_t actionCount = element.actions.size();
        for (std::size_t i = 0; i < actionCount && !element.removed; ++i) {
            Action* action = element.actions[i];
            if (action == nullptr) continue;
            action->step(dt);
            // The step may have dropped it or paused the target.
            if (element.actions[i] != action) continue;
            if (action->isDone()) {
                action->stop();
                if (element.actions[i] == action) discard(element, i);
            }
            if (element.paused) break;
        }
        target->release();
    }
    startDeferred();
    m_updating = false;
    compact();
}

void ActionManager::startDeferred() {
    while (!m_deferredStarts.empty()) {
        std::vector<std::pair<Action*, Node*>> starts;
        starts.swap(m_deferredStarts);
        for (const auto& [action, target] : starts) {
            // Only if it is still there: it may have been dropped again, or
            // its node may have gone (then the target is never touched).
            const Element* element = find(target);
            if (element == nullptr ||
                std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end()) {
                continue;
            }
            action->m_cancelled = false;
            action->startWithTarget(target);
        }
    }
}

void ActionManager::compactIfMostlyRemoved() {
    if (!m_updating && m_removedElements > 64 && m_removedElements * 2 > m_elements.size()) {
        m_needsCompaction = true;
        compact();
    }
}

void ActionManager::compact() {
    if (m_compacting) return;
    m_compacting = true;
    std::vector<Action*> released;
    released.swap(m_released);
    if (m_needsCompaction || m_removedElements > 0) {
        m_needsCompaction = false;
        m_removedElements = 0;
        for (auto& element : m_elements) {
            auto& list = element->actions;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        }
        // Elements that ran out of actions go, unless the target keeps a pause.
        m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                        [this](const std::unique_ptr<Element>& element) {
                                            if (element->removed) return true;
                                            if (!element->actions.empty()) return false;
                                            // A live target: a dying one removed its element.
                                            element->target->m_actionRecord = nullptr;
                                            element->target->m_hasActionRecord =
                                                isTargetPaused(element->target);
                                            return true;
                                        }),
                         m_elements.end());
    }
    m_compacting = false;
    // Released last: an action's destructor may free nodes that call back in.
    for (Action* action : released) action->release();
}

}  // namespace engine
