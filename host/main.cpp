#include <cstdio>

#include "director/Director.h"
#include "node/Scene.h"
#include "node/TreeDump.h"

// Headless start: stands in for the Android application until the desktop
// host exists. Builds a small scene, runs a few frames and prints the tree.
int main() {
    using namespace engine;
    Director* director = Director::getInstance();
    director->getGLView()->setFrameSize(1136, 640);
    director->getGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::FixedHeight);

    Scene* scene = Scene::create();
    Node* layer = Node::create();
    layer->setContentSize(director->getWinSize());
    scene->addChild(layer, 0, 10000);
    Node* badge = Node::create();
    badge->setPosition(480, 320);
    badge->setContentSize(Size(64, 64));
    badge->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->addChild(badge, 1, 1);
    director->runWithScene(scene);

    for (int frame = 0; frame < 3; ++frame) director->mainLoop(static_cast<float>(director->getAnimationInterval()));

    std::printf("gamehost: %llu frames, running scene:\n%s",
                static_cast<unsigned long long>(director->getTotalFrames()),
                dumpTree(director->getRunningScene()).c_str());
    Director::destroyInstance();
    return 0;
}
