/*
 * Picks one of three places at random, stores it through the caller's reference and adds a
 * particle effect there.
 */
#include "game/results/RewardBlink.h"

#include "director/Director.h"
#include "platform/Random.h"
#include "widgets/ParticleSystem.h"

void RewardBlink::add(engine::Node* layer, int& lastPlace) {
    // With lastPlace 1, another 1 is drawn again; a value such as -1 rules nothing out.
    int pos = engine::Random::nextInt(0, 2);
    while (pos == lastPlace) pos = engine::Random::nextInt(0, 2);
    lastPlace = pos;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 places[] = {engine::Vec2(win.width / 2 + 100, win.height / 2 + 300),
                                   engine::Vec2(win.width / 2 - 200, win.height / 2 + 180),
                                   engine::Vec2(win.width / 2 + 300, win.height / 2 + 180)};
    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create("winorover_blink.plist")) {
        sparkle->setPosition(places[pos]);
        layer->addChild(sparkle, 3);
    }
}
