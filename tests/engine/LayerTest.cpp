/*
 * Checks when layers hear touches and how a colour layer gets its size. A test puts Probe layers
 * on the fixture's scene, feeds touches into the dispatcher and reads from heard which of the two
 * handlers ran. The dispatcher is shared by the whole process, so probes added earlier in a test
 * still take part in later touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "input/TouchDispatcher.h"
#include "node/Layer.h"
#include "node/ColorLayer.h"
#include "node/Scene.h"

using namespace engine;

namespace {

class LayerTest : public TouchSceneTest {};

// Records both handler kinds; which one hears a touch shows how it registered.
class Probe : public Layer {
public:
    static Probe* create() { return createAutoreleased<Probe>(); }
    bool onTouchBegan(Touch*, Event*) override {
        heard.push_back("one");
        // True claims the touch, which is what keeps it from the multi-touch probe.
        return true;
    }
    void onTouchesBegan(const TouchSet& touches, Event*) override {
        heard.push_back("all" + std::to_string(touches.size()));
    }
    std::vector<std::string> heard;
};

TEST_F(LayerTest, RegistrationFollowsTouchModeAndPriority) {
    Probe* multi = Probe::create();
    multi->setTouchEnabled(true);  // all at once unless asked otherwise
    scene->addChild(multi);
    TouchDispatcher::getInstance()->touchesBegan({{1, Vec2(1, 1)}, {2, Vec2(2, 2)}});
    EXPECT_EQ(multi->heard, std::vector<std::string>{"all2"});

    Probe* single = Probe::create();
    // Mode and priority are set before the layer is enabled and on stage, so its first
    // registration already carries both.
    single->setTouchMode(Layer::TouchMode::OneByOne);
    single->setTouchPriority(testpriority::kModal);
    single->setTouchEnabled(true);
    scene->addChild(single);
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(single), testpriority::kModal);
    single->setTouchPriority(testpriority::kOverlay);  // while registered: registers anew
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(single), testpriority::kOverlay);
    TouchDispatcher::getInstance()->touchBegan(3, Vec2(5, 5));
    EXPECT_EQ(single->heard, std::vector<std::string>{"one"});
    EXPECT_EQ(multi->heard.size(), 1u);  // swallowed before the multi-touch handlers
}

TEST_F(LayerTest, ColourLayerSizeAndColour) {
    // No width or height is given, so the layer takes the window's size.
    ColorLayer* dim = ColorLayer::create(Rgba(0, 0, 0, 180));
    EXPECT_EQ(dim->getContentSize(), director->getWinSize());
    EXPECT_EQ(dim->getOpacity(), 180);
    ColorLayer* stripe = ColorLayer::create(Rgba(6, 62, 105, 255), 825, 60);
    EXPECT_EQ(stripe->getContentSize(), Size(825, 60));
    EXPECT_EQ(stripe->getRgba(), Rgba(6, 62, 105, 255));
    // Only the size changes here; it replaces 825 x 60 instead of scaling it.
    stripe->changeWidthAndHeight(10, 20);
    EXPECT_EQ(stripe->getContentSize(), Size(10, 20));
    EXPECT_TRUE(Layer::create()->isIgnoreAnchorPointForPosition());
}

}  // namespace
