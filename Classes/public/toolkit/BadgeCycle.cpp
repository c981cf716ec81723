/*
 * Plays a dot and a word as two separate action sequences on children of the button, started
 * together and not linked to each other. Only the dot's sequence carries the completion call, so
 * the dot alone sets when the owner hears that the cycle is over.
 */
#include "public/toolkit/BadgeCycle.h"

#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "label/TextLabel.h"
#include "public/toolkit/GameUtil.h"
#include "sprite/Sprite.h"

void BadgeCycle::run(engine::Node* button, const std::string& word, int dotTag, int wordTag, float wordFade,
                     std::function<void()> done) {
    // A null button ends the run here, and done is not called.
    if (!button) return;
    button->removeChildByTag(dotTag, true);
    button->removeChildByTag(wordTag, true);
    const engine::Size size = button->getContentSize();
    if (engine::Sprite* dot = engine::Sprite::create("home_mail_2.png")) {
        dot->setPosition(size.width - 20, size.height - 20);
        dot->setScale(0);
        dot->setOpacity(0);
        button->addChild(dot, 1, dotTag);
        // The cycle lasts 0.1 + 2.2 + 0.15 + 0.5 = 2.95 seconds; the last step takes no time.
        std::vector<engine::Action*> steps = {
            engine::Parallel::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.5f)),
            engine::Delay::create(2.2f),
            engine::Parallel::create(engine::ScaleTo::create(0.15f, 2.0f), engine::FadeOut::create(0.15f)),
            engine::Delay::create(0.5f),
            engine::ScaleTo::create(0, 0.2f),
        };
        if (done) steps.push_back(engine::Call::create(std::move(done)));
        dot->runAction(engine::Sequence::create(steps));
    }
    if (engine::TextLabel* label = engine::TextLabel::create(word, GameUtil::getTTF(), 22)) {
        label->setColor(engine::Rgb(255, 255, 0));
        label->setPosition(size.width - 20, size.height - 20);
        label->setScale(3);
        label->setOpacity(0);
        button->addChild(label, 2, wordTag);
        // With wordFade up to 0.2 the word also takes 2.95 seconds. A longer fade stretches the
        // parallel step, so the word then ends after the dot.
        label->runAction(engine::Sequence::create(
            engine::Delay::create(0.1f),
            engine::Parallel::create(engine::ScaleTo::create(0.2f, 1.0f), engine::FadeIn::create(wordFade)),
            engine::Delay::create(2.0f),
            engine::Parallel::create(engine::ScaleTo::create(0.15f, 1.5f), engine::FadeOut::create(0.15f)),
            engine::Delay::create(0.5f), engine::ScaleTo::create(0, 3.0f)));
    }
}
