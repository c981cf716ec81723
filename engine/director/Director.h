#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Retained.h"
#include "base/Types.h"
#include "director/Surface.h"
#include "director/RenderQueue.h"

namespace engine {

class ActionManager;
class Scene;
class TouchDispatcher;
class Scheduler;

// The design resolution the game lays itself out in.
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;

// Runs the frames: owns the scheduler, the action manager, the view and the
// scene stack. Time is injected: the host (or a test) calls mainLoop(dt) once
// per frame with the frame's length; the director reads no clock.
//
// One frame, mainLoop(dt):
//   1. work posted with runOnRenderThread, in posting order;
//   2. a pending scene change (runWithScene, replaceScene, pushScene,
//      popScene): the old scene gets onExit (and cleanup unless it stays on
//      the stack) and the director lets go of it (a replaced scene nobody
//      else holds is gone), then the new one gets onEnter and
//      onEnterTransitionDidFinish;
//   3. the scheduler, 4. the actions, 5. visit() of the running scene, which
//      calls draw() on every visible node;
//   6. the frame pool is drained.
// Scene calls made during a frame take effect at the start of the next one.
//
// While animation is stopped (the host is in the background) a frame runs
// only steps 1 and 6: posted work still arrives, nothing moves or draws, and
// scene changes wait until animation starts again.
//
// end() shuts down at the start of the next frame: every scene on the stack
// exits and is cleaned up, and hasEnded() turns true.
class Director {
public:
    static Director* getInstance();
    // The director if one exists, without creating it.
    static Director* peekInstance();
    // Ends and destroys the director (tests start each case with a fresh one).
    static void destroyInstance();

    void mainLoop(float dt);

    // Thread-safe: runs `work` on the render thread at the start of the next frame.
    void runOnRenderThread(std::function<void()> work);
    RenderQueue& getRenderQueue() { return m_renderQueue; }

    // --- scenes ---------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Suspends the running scene (onExit, no cleanup) under the new one.
    void pushScene(Scene* scene);
    // Back to the scene under the top one; with none left the director ends.
    void popScene();
    // The scene being shown; nullptr before the first frame after runWithScene.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    std::size_t getSceneCount() const { return m_sceneStack.size(); }
    void end();
    bool hasEnded() const { return m_ended; }

    // --- view -------------------------------------------------------------
    Surface* getSurface() { return &m_view; }
    Size getWinSize() const { return m_view.getDesignSize(); }
    Size getVisibleSize() const { return m_view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return m_view.getVisibleOrigin(); }
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor > 0 ? factor : 1; }

    // --- timing -----------------------------------------------------------
    // The frame interval the host should call mainLoop at (default 1/60 s).
    void setFrameInterval(double interval);
    double getFrameInterval() const { return m_frameInterval; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Frames that ran fully (not counting frames while animation was stopped).
    uint64_t getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    // The process's touch dispatcher (TouchDispatcher::getInstance()).
    TouchDispatcher* getTouchDispatcher() const;

private:
    Director();
    ~Director();
    void applyNextScene();
    void purge();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    RenderQueue m_renderQueue;
    Surface m_view;

    std::vector<Retained<Scene>> m_sceneStack;
    Retained<Scene> m_runningScene;
    Retained<Scene> m_nextScene;

    double m_frameInterval = 1.0 / 60;
    float m_contentScaleFactor = 1;
    float m_deltaTime = 0;
    uint64_t m_totalFrames = 0;
    bool m_animating = true;
    bool m_purgeRequested = false;
    bool m_ended = false;
};

}  // namespace engine
