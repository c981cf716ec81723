#include "director/Director.h"

#include <algorithm>
#include <mutex>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/FramePool.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"

namespace engine {

TouchDispatcher* Director::getTouchDispatcher() const { return TouchDispatcher::getInstance(); }

namespace {
std::atomic<Director*> g_director{nullptr};
std::mutex g_directorMutex;
}  // namespace

Director* Director::getInstance() {
    Director* director = g_director.load(std::memory_order_acquire);
    if (director != nullptr) return director;
    std::lock_guard<std::mutex> lock(g_directorMutex);
    director = g_director.load(std::memory_order_relaxed);
    if (director == nullptr) {
        director = new Director();
        g_director.store(director, std::memory_order_release);
    }
    return director;
}

Director* Director::peekInstance() { return g_director.load(std::memory_order_acquire); }

void Director::destroyInstance() {
    Director* director = peekInstance();
    if (director == nullptr) return;
    // Scenes exit and nodes die while the director still answers getInstance,
    // so their destructors can take their timers and actions along.
    director->purge();
    director->m_renderQueue.clear();
    FramePool::getInstance().clear();
    {
        std::lock_guard<std::mutex> lock(g_directorMutex);
        g_director.store(nullptr, std::memory_order_release);
    }
    delete director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()) {
    m_view.setFrameSize(kDesignWidth, kDesignHeight);
    m_view.setDesignSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ShowAll);
}

Director::~Director() = default;

void Director::runOnRenderThread(std::function<void()> work) { m_renderQueue.post(std::move(work)); }

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    if (!m_sceneStack.empty() || m_runningScene) {
        log("Director: runWithScene while a scene runs; use replaceScene");
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) return;
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    m_sceneStack.back().reset(scene);
    m_nextScene.reset(scene);
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) return;
    m_sceneStack.emplace_back(scene);
    m_nextScene.reset(scene);
}

void Director::popScene() {
    if (m_sceneStack.empty()) return;
    m_sceneStack.pop_back();
    if (m_sceneStack.empty()) {
        end();
        return;
    }
    m_nextScene = m_sceneStack.back();
}

void Director::end() { m_purgeRequested = true; }

void Director::setFrameInterval(double interval) {
    if (interval > 0) m_frameInterval = interval;
}

void Director::applyNextScene() {
    Retained<Scene> next = std::move(m_nextScene);
    m_nextScene.reset();
    if (next == m_runningScene) return;
    Retained<Scene> old = std::move(m_runningScene);
    m_runningScene = next;
    if (old) {
        if (old->isRunning()) old->onExit();
        // A scene still on the stack was only covered and keeps its timers
        // and actions for when it comes back.
        if (std::find(m_sceneStack.begin(), m_sceneStack.end(), old) == m_sceneStack.end()) old->cleanup();
        // Let go of the old scene before the new one enters: a scene that
        // frees unused textures as it enters must find the old one gone.
        old.reset();
    }
    if (next) {
        next->onEnter();
        if (m_runningScene == next) next->onEnterTransitionDidFinish();
    }
}

void Director::purge() {
    m_purgeRequested = false;
    m_nextScene.reset();
    if (m_runningScene) {
        Retained<Scene> running = std::move(m_runningScene);
        m_runningScene.reset();
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    // Suspended scenes were exited when they were covered.
    std::vector<Retained<Scene>> stack;
    stack.swap(m_sceneStack);
    for (auto& scene : stack) scene->cleanup();
    stack.clear();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_animating = false;
    m_ended = true;
}

void Director::mainLoop(float dt) {
    if (m_purgeRequested) {
        purge();
        FramePool::getInstance().clear();
        return;
    }
    if (!(dt > 0)) dt = 0;  // a clock that stepped back moves nothing backwards
    m_deltaTime = dt;
    m_renderQueue.runPending();
    if (m_animating && !m_ended) {
        if (m_nextScene) applyNextScene();
        m_scheduler->update(dt);
        m_actionManager->update(dt);
        if (m_runningScene) {
            // Held through the traversal: a draw step may replace the scene.
            Retained<Scene> scene = m_runningScene;
            scene->visit();
        }
        ++m_totalFrames;
    }
    FramePool::getInstance().clear();
}

}  // namespace engine
