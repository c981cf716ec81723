#include <benchmark/benchmark.h>

#include <chrono>

#include "actions/Actions.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "node/Scene.h"

using namespace engine;

namespace {

constexpr int kChildrenPerLayer = 49;

struct Counts {
    int nodes = 1;  // the scene
    int actions = 0;
    int timers = 0;
};

// A scene of about `nodes` nodes: layers of 49 children under the scene, a
// running back-and-forth action on a fifth of the nodes and a 0.1 s timer on a
// twentieth of them.
Scene* buildScene(int nodes, int* ticks, Counts* counts) {
    Scene* scene = Scene::create();
    const int layers = nodes / (kChildrenPerLayer + 1) > 0 ? nodes / (kChildrenPerLayer + 1) : 1;
    const int actionCap = nodes / 5;
    const int timerCap = nodes / 20;
    for (int layerIndex = 0; layerIndex < layers; ++layerIndex) {
        Node* layer = Node::create();
        scene->addChild(layer, layerIndex % 3 - 1, layerIndex);
        ++counts->nodes;
        for (int i = 0; i < kChildrenPerLayer; ++i) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(i * 19 % 960), static_cast<float>(layerIndex * 32 % 640));
            node->setContentSize(Size(40, 40));
            if (counts->actions < actionCap && i % 5 == 0) {
                node->runAction(Forever::create(
                    Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
                ++counts->actions;
            } else if (counts->timers < timerCap && i % 5 == 1) {
                node->schedule([ticks](float) { ++*ticks; }, "tick", 0.1f);
                ++counts->timers;
            }
            layer->addChild(node, i % 4, i);
            ++counts->nodes;
        }
    }
    return scene;
}

void report(benchmark::State& state, const Counts& counts) {
    state.counters["nodes"] = counts.nodes;
    state.counters["actions"] = counts.actions;
    state.counters["timers"] = counts.timers;
}

}  // namespace

// One headless frame of the running scene: timers, actions and the traversal.
static void BM_EngineFrame(benchmark::State& state) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    int ticks = 0;
    Counts counts;
    director->runWithScene(buildScene(static_cast<int>(state.range(0)), &ticks, &counts));
    director->mainLoop(1.0f / 60);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    report(state, counts);
    Director::destroyInstance();
    FramePool::destroyInstance();
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Replacing a running scene by an empty one: the frame that exits, cleans up
// and frees the old tree with its actions and timers. Only that frame is timed.
static void BM_SceneTeardown(benchmark::State& state) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    int ticks = 0;
    Counts counts;
    director->runWithScene(Scene::create());
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        counts = Counts();
        director->replaceScene(buildScene(static_cast<int>(state.range(0)), &ticks, &counts));
        director->mainLoop(1.0f / 60);
        director->mainLoop(1.0f / 60);
        director->replaceScene(Scene::create());
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(ticks);
    report(state, counts);
    state.SetComplexityN(counts.nodes + counts.actions);
    Director::destroyInstance();
    FramePool::destroyInstance();
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
