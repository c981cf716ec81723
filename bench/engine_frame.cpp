#include <benchmark/benchmark.h>

#include "actions/Actions.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "node/Scene.h"

using namespace engine;

// One headless frame of a screen-sized tree: 1,000 nodes (20 layers of 49
// children under a scene), 200 running actions and 50 timers. Reported as the
// median over repetitions of the per-frame time.
static void BM_EngineFrame(benchmark::State& state) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    int ticks = 0;
    int actions = 0;
    int timers = 0;
    for (int layerIndex = 0; layerIndex < 20; ++layerIndex) {
        Node* layer = Node::create();
        scene->addChild(layer, layerIndex % 3 - 1, layerIndex);
        for (int i = 0; i < 49; ++i) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(i * 19 % 960), static_cast<float>(layerIndex * 32));
            node->setContentSize(Size(40, 40));
            if (actions < 200 && i % 5 == 0) {
                node->runAction(Forever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                       MoveBy::create(0.5f, Vec2(-10, 0)))));
                ++actions;
            } else if (timers < 50 && i % 5 == 1) {
                node->schedule([&ticks](float) { ++ticks; }, "tick", 0.1f);
                ++timers;
            }
            layer->addChild(node, i % 4, i);
        }
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    state.counters["nodes"] = 1 + 20 + 20 * 49;
    state.counters["actions"] = actions;
    state.counters["timers"] = timers;
    Director::destroyInstance();
    FramePool::destroyInstance();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
