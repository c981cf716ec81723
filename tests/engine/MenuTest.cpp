/*
 * Drives menus with simulated touches and checks which items react, in what order, and which
 * touches reach the layers behind. LoggingItem and CatchAll write to one shared log, so a single
 * joined string shows the whole sequence and who was served first. Handlers with lower priority
 * numbers come first, and a claimed touch does not go on to later ones. Nodes taken off the stage
 * can live on until the frame pool lets go of them, which is why some tests run frames between
 * touches. The second group checks how image and label items show their state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "ImageFixtures.h"
#include "PlatformTestUtil.h"
#include "input/TouchDispatcher.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "sprite/TextureCache.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

std::string join(const Log& log) {
    std::string out;
    // The space goes in front once out holds text, so there is none at either end, and an empty
    // log gives an empty string.
    for (const std::string& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
}

// An invisible sized item that reports its press sequence.
class LoggingItem : public MenuItem {
public:
    // The item keeps a bare pointer to log, so the log has to outlive it.
    static LoggingItem* create(const std::string& name, Log* log, const Vec2& at, const Size& size = Size(50, 50)) {
        auto* item = createAutoreleased<LoggingItem>();
        item->name_ = name;
        item->log_ = log;
        item->setContentSize(size);
        item->setPosition(at);
        return item;
    }
    void selected() override {
        MenuItem::selected();
        log_->push_back("selected:" + name_);
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back("unselected:" + name_);
    }
    void activate() override {
        // Logged before the base call, so this entry comes ahead of anything the base's activate
        // sets off.
        log_->push_back("activate:" + name_);
        MenuItem::activate();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

// A full-screen layer claiming every touch, to see which touches a menu let through.
class CatchAll : public Layer {
public:
    static CatchAll* create(Log* log, int priority, const std::string& name = "under") {
        auto* layer = createAutoreleased<CatchAll>();
        layer->log_ = log;
        layer->name_ = name;
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        // Enabling does not register the layer yet; that happens when it enters the stage, which
        // LayerRegistersOnlyWhileOnStage checks.
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(Touch*, Event*) override {
        log_->push_back("began:" + name_);
        // The callback may take this layer off its parent. The entry is already in the log by
        // then, and no member is touched afterwards.
        if (onBegan) onBegan();
        return true;
    }
    std::function<void()> onBegan;

private:
    Log* log_ = nullptr;
    std::string name_;
};

class MenuTest : public TouchSceneTest {
protected:
    // Press and release at one point under the same touch id, as the dispatcher matches the two by
    // id.
    void tap(const Vec2& at) {
        TouchDispatcher::getInstance()->touchBegan(1, at);
        TouchDispatcher::getInstance()->touchEnded(1, at);
    }
    Menu* addMenu(std::initializer_list<MenuItem*> items, Node* parent = nullptr) {
        Menu* menu = Menu::create(items);
        // With the menu at its parent's origin, item positions can be used directly as touch
        // points.
        menu->setPosition(0, 0);
        (parent ? parent : scene)->addChild(menu);
        return menu;
    }

    Log log;
};

// One row: arrange changes the finished menu just before the tap, and expected is the joined log.
struct ClaimCase {
    const char* what;
    std::function<void(Menu*, MenuItem*)> arrange;
    Vec2 touch;
    const char* expected;
};

TEST_F(MenuTest, ClaimsOnlyTouchesOnEnabledVisibleItems) {
    // Item a is 50 x 50 around (100, 100), so it spans 75 to 125 and (125, 125) is its outermost
    // point. At scale 2 it spans 50 to 150, which is why (140, 140) hits.
    const std::vector<ClaimCase> cases = {
        {"on an enabled item", [](Menu*, MenuItem*) {}, Vec2(110, 90),
         "selected:a unselected:a activate:a"},
        {"on its border", [](Menu*, MenuItem*) {}, Vec2(125, 125), "selected:a unselected:a activate:a"},
        {"disabled item", [](Menu*, MenuItem* a) { a->setEnabled(false); }, Vec2(110, 90), "began:under"},
        {"invisible item", [](Menu*, MenuItem* a) { a->setVisible(false); }, Vec2(110, 90), "began:under"},
        {"invisible parent", [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); }, Vec2(110, 90),
         "began:under"},
        {"invisible menu", [](Menu* m, MenuItem*) { m->setVisible(false); }, Vec2(110, 90), "began:under"},
        {"disabled menu", [](Menu* m, MenuItem*) { m->setEnabled(false); }, Vec2(110, 90), "began:under"},
        {"outside every item", [](Menu*, MenuItem*) {}, Vec2(300, 300), "began:under"},
        {"scaled item hit in its own space", [](Menu*, MenuItem* a) { a->setScale(2); }, Vec2(140, 140),
         "selected:a unselected:a activate:a"},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The nodes of the previous case go first, and one frame lets the pool release them, so
        // they cannot hear this case's tap.
        scene->removeAllChildren();
        frames(1);
        // The holder carries both the catch-all and the menu. Hiding it stops the menu from
        // claiming, yet the catch-all still hears the touch, as "began:under" in that row shows.
        Node* holder = Node::create();
        scene->addChild(holder);
        holder->addChild(CatchAll::create(&log, 0));
        MenuItem* a = LoggingItem::create("a", &log, Vec2(100, 100));
        Menu* menu = addMenu({a}, holder);
        c.arrange(menu, a);
        tap(c.touch);
        EXPECT_EQ(join(log), c.expected);
    }
}

TEST_F(MenuTest, TracksTheTouchAcrossItems) {
    MenuItem* a = LoggingItem::create("a", &log, Vec2(100, 100));
    MenuItem* b = LoggingItem::create("b", &log, Vec2(200, 100));
    addMenu({a, b});
    auto* touch = TouchDispatcher::getInstance();
    touch->touchBegan(1, Vec2(100, 100));
    touch->touchMoved(1, Vec2(105, 100));  // still on a
    // Crossing to another item unselects the old one before it selects the new one. At (400, 400)
    // nothing is selected, and coming back to a selects it again.
    touch->touchMoved(1, Vec2(200, 100));
    touch->touchMoved(1, Vec2(400, 400));
    touch->touchMoved(1, Vec2(100, 110));
    // Release unselects the item first and activates it afterwards.
    touch->touchEnded(1, Vec2(100, 110));
    EXPECT_EQ(join(log), "selected:a unselected:a selected:b unselected:b selected:a unselected:a activate:a");

    log.clear();
    touch->touchBegan(2, Vec2(100, 100));
    touch->touchMoved(2, Vec2(400, 400));
    touch->touchEnded(2, Vec2(400, 400));  // released off every item: nothing fires
    touch->touchBegan(3, Vec2(200, 100));
    // A cancelled touch unselects b but does not activate it, even though it ends on the item.
    touch->touchCancelled(3, Vec2(200, 100));
    EXPECT_EQ(join(log), "selected:a unselected:a selected:b unselected:b");
}

TEST_F(MenuTest, OneTouchAtATime) {
    addMenu({LoggingItem::create("a", &log, Vec2(100, 100)), LoggingItem::create("b", &log, Vec2(200, 100))});
    auto* touch = TouchDispatcher::getInstance();
    touch->touchBegan(1, Vec2(100, 100));
    // The menu follows one touch until it ends, so touch 2 leaves no entry although it lies on b.
    // Touch 1 still completes normally.
    touch->touchBegan(2, Vec2(200, 100));  // a second finger while the first presses a
    touch->touchEnded(2, Vec2(200, 100));
    touch->touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(join(log), "selected:a unselected:a activate:a");
}

class Screen : public Layer {
public:
    static Screen* create() { return createAutoreleased<Screen>(); }
    // The sender is the menu item that fired. The cast is unchecked, so this handler may be bound
    // only to senders that are nodes.
    void doMenu(RefCounted* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
    std::vector<int> tags;
};

TEST_F(MenuTest, CallbacksReceiveTheSender) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    // The two ways to give a callback: a target with a member function, and below it any callable.
    MenuItem* close = MenuItem::create(screen, MENU_HANDLER(Screen::doMenu));
    close->setContentSize(Size(40, 40));
    close->setPosition(50, 50);
    close->setTag(1002);
    int calls = 0;
    RefCounted* seen = nullptr;
    MenuItem* other = MenuItem::create([&](RefCounted* sender) {
        ++calls;
        seen = sender;
    });
    other->setContentSize(Size(40, 40));
    other->setPosition(150, 50);
    Menu* menu = addMenu({close, other}, screen);
    tap(Vec2(50, 50));
    tap(Vec2(150, 50));
    EXPECT_EQ(screen->tags, std::vector<int>{1002});
    EXPECT_EQ(calls, 1);
    // The callable must get the item itself and not the menu.
    EXPECT_EQ(seen, other);
    EXPECT_EQ(menu->getHandlerPriority(), Menu::kDefaultHandlerPriority);
}

TEST_F(MenuTest, DialogMenuAboveItsDialog) {
    // A dialog at -129 swallows everything; its own menu at -130 is served first.
    Layer* dialog = CatchAll::create(&log, testpriority::kModal, "dialog");
    scene->addChild(dialog);
    Menu* menu = addMenu({LoggingItem::create("ok", &log, Vec2(480, 200))}, dialog);
    // Set after the menu is already on stage, so the new priority has to reach the existing
    // registration.
    menu->setHandlerPriority(testpriority::kInnerMenu);
    scene->addChild(CatchAll::create(&log, testpriority::kMenu, "screen"));
    tap(Vec2(480, 200));
    // This point misses the ok item, so the menu passes it on and the dialog claims it. Neither
    // tap reaches the screen layer.
    tap(Vec2(10, 10));
    EXPECT_EQ(join(log), "selected:ok unselected:ok activate:ok began:dialog");
}

TEST_F(MenuTest, ScreenMenuAtEqualPriorityIsServedBeforeItsScreen) {
    Layer* screen = CatchAll::create(&log, testpriority::kMenu, "screen");
    scene->addChild(screen);
    // The menu is added after its screen and keeps its default priority. It is still asked first,
    // and the screen gets only the tap that misses the button.
    addMenu({LoggingItem::create("btn", &log, Vec2(100, 100))}, screen);
    tap(Vec2(100, 100));
    tap(Vec2(600, 600));
    EXPECT_EQ(join(log), "selected:btn unselected:btn activate:btn began:screen");
}

TEST_F(MenuTest, LayerRegistersOnlyWhileOnStage) {
    CatchAll* layer = CatchAll::create(&log, 0);
    // The test's own reference keeps the layer alive while it is off stage between the two
    // addChild calls.
    layer->retain();
    EXPECT_FALSE(TouchDispatcher::getInstance()->isRegistered(layer));
    scene->addChild(layer);
    EXPECT_TRUE(TouchDispatcher::getInstance()->isRegistered(layer));
    layer->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::getInstance()->isRegistered(layer));
    scene->addChild(layer);
    // Switching touches off while the layer is on stage must silence it at once.
    layer->setTouchEnabled(false);
    tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    layer->release();
}

TEST_F(MenuTest, ToggleStepsBeforeItsCallback) {
    // 99 is no index of the toggle, so a callback that never ran would be noticed.
    unsigned seenIndex = 99;
    MenuItem* off = MenuItem::create();
    off->setContentSize(Size(60, 30));
    MenuItem* on = MenuItem::create();
    on->setContentSize(Size(60, 30));
    ToggleMenuItem* toggle = ToggleMenuItem::create(
        [&](RefCounted* sender) { seenIndex = static_cast<ToggleMenuItem*>(sender)->getSelectedIndex(); }, {off, on});
    toggle->setPosition(300, 300);
    addMenu({toggle});
    EXPECT_EQ(toggle->selectedItem(), off);
    tap(Vec2(300, 300));
    // The callback already reads the new index 1, so the step comes before the call.
    EXPECT_EQ(seenIndex, 1u);
    EXPECT_EQ(toggle->selectedItem(), on);
    tap(Vec2(300, 300));
    // With two items, the step after index 1 wraps round to 0.
    EXPECT_EQ(seenIndex, 0u);
    toggle->setEnabled(false);
    // Disabling the toggle is passed on to the items inside it.
    EXPECT_FALSE(off->isEnabled());
}

TEST_F(MenuTest, ItemClosingItsScreenAndReplacingTheSceneIsSafe) {
    Layer* dialog = Layer::create();
    scene->addChild(dialog);
    // All this runs inside the item's own activate. The item and its menu therefore have to stay
    // alive until the release has been handled, although both have left the stage.
    MenuItem* close = MenuItem::create([&](RefCounted*) {
        dialog->removeFromParent(true);  // the menu and this item go with it
        director->replaceScene(Scene::create());
    });
    close->setContentSize(Size(40, 40));
    close->setPosition(100, 100);
    addMenu({close}, dialog);
    tap(Vec2(100, 100));
    // The frames give the scene change time to take effect before the running scene is compared.
    frames(2);
    EXPECT_NE(director->getRunningScene(), scene);
    tap(Vec2(100, 100));  // nobody is left to take it
    EXPECT_EQ(TouchDispatcher::getInstance()->activeTouchCount(), 0u);
}

TEST_F(MenuTest, LayerRemovingItselfFromItsTouchHandler) {
    CatchAll* popup = CatchAll::create(&log, testpriority::kOverlay, "popup");
    // The function is stored in the layer it removes, so it holds only a plain pointer; a
    // retaining one would keep the layer alive through itself.
    popup->onBegan = [popup] { popup->removeFromParent(true); };
    scene->addChild(popup);
    scene->addChild(CatchAll::create(&log, 0, "screen"));
    tap(Vec2(5, 5));
    frames(1);  // the pool lets go of the popup here
    tap(Vec2(5, 5));
    // The popup still claims the touch during which it leaves; only the second tap reaches the
    // screen layer.
    EXPECT_EQ(join(log), "began:popup began:screen");
}

TEST_F(MenuTest, ItemTakenAwayWhilePressedIsNotActivated) {
    MenuItem* a = LoggingItem::create("a", &log, Vec2(100, 100));
    addMenu({a});
    TouchDispatcher::getInstance()->touchBegan(1, Vec2(100, 100));
    a->removeFromParent();
    // The finger lifts exactly where the item was. The press is undone with unselected, but an
    // item no longer in the menu must not fire.
    TouchDispatcher::getInstance()->touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(join(log), "selected:a unselected:a");
}

}  // namespace

namespace {

// Adds real image files in a temporary folder to the touch scene, since image items load their
// pictures by file name.
class MenuItemLookTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Both are shared by the process. Starting afresh keeps textures and search paths of
        // earlier tests from standing in for the files written below.
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("btn.png", imagefixture::png(120, 60));
        dir.write("btn_h.png", imagefixture::png(120, 60));
        dir.write("btn_d.png", imagefixture::png(120, 60));
    }
    void TearDown() override {
        MenuTest::TearDown();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    testutil::TempDir dir;
};

TEST_F(MenuItemLookTest, ImageItemShowsTheImageOfItsState) {
    // The normal image is required: without it, create returns null even though the selected image
    // exists.
    EXPECT_EQ(ImageMenuItem::create("missing.png", "btn_h.png"), nullptr);
    ImageMenuItem* item = ImageMenuItem::create("btn.png", "btn_h.png", "btn_d.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(120, 60));
    // Gives one letter for each visible image, so a result of exactly "s" also proves that the
    // other two are hidden.
    auto shown = [&] {
        std::string s;
        if (item->getNormalImage()->isVisible()) s += "n";
        if (item->getSelectedImage()->isVisible()) s += "s";
        if (item->getDisabledImage()->isVisible()) s += "d";
        return s;
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");

    // Missing optional images are left out; the normal image stands in.
    ImageMenuItem* plain = ImageMenuItem::create("btn.png", "gone.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getSelectedImage(), nullptr);
    // With no selected image to switch to, the normal one must stay visible, or the item would
    // vanish while pressed.
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuItemLookTest, LabelItemsTakeTheirLabelsSize) {
    TextMenuItem* font = TextMenuItem::create("重置");
    font->setFontSize(20);
    EXPECT_EQ(font->getContentSize(), Size(40, 20));
    font->setString("连续动作1");
    // The item's size follows its text. At font size 20 a Chinese character is 20 wide and the
    // digit 10, so four characters and "1" give 4 * 20 + 10 = 90.
    EXPECT_EQ(font->getContentSize(), Size(90, 20));

    LabelMenuItem* item = LabelMenuItem::create(TextLabel::create("ok", "Arial", 20));
    item->getLabel()->setColor(Rgb::RED);
    // The label's own colour has to be kept while the disabled colour shows, so that enabling
    // brings back red and not some default.
    item->setEnabled(false);
    EXPECT_EQ(item->getLabel()->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    EXPECT_EQ(item->getLabel()->getColor(), Rgb::RED);
    item->selected();
    // A pressed label item grows to 1.2 times its size and returns to 1 when let go.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

}  // namespace
