/*
 * Builds a row of tab buttons and swaps one page at a time beneath them. A press reaches doTab,
 * which turns the button's tag into an index for show. No tab is selected after creation, so the
 * page area stays empty until doTab is called.
 */
#include "public/toolkit/MyTabView.h"

#include "menu/Menu.h"
#include "public/toolkit/DialogSprite.h"
#include "public/toolkit/MyMenuItem.h"

namespace {
constexpr float kTabY = 590;
constexpr float kFirstTabX = 130;
}  // namespace

MyTabView* MyTabView::createWithLayers(const int* pageCodes, int count, const char* const* captions) {
    return engine::createInitialised<MyTabView>(
        [&](MyTabView* view) { return view->initWithLayers(pageCodes, count, captions); });
}

// A null pageCodes is accepted only with a count of 0; captions, or single entries of it, may be
// null.
bool MyTabView::initWithLayers(const int* pageCodes, int count, const char* const* captions) {
    if (!Layer::init() || count < 0 || (count > 0 && pageCodes == nullptr)) return false;
    pageCodes_.assign(pageCodes, pageCodes + count);
    count_ = count;
    pages_.resize(size_t(count));
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    float x = kFirstTabX;
    for (int i = 0; i < count; ++i) {
        MyMenuItem* tab = MyMenuItem::createWithFileName("image_top_normal.png", this, MENU_HANDLER(MyTabView::doTab));
        if (tab == nullptr) return false;
        tab->setPosition(x, kTabY);
        if (captions != nullptr && captions[i] != nullptr) tab->addString(captions[i]);
        menu->addChild(tab, 0, kFirstTabTag + i);
        tabs_.push_back(tab);
        // Each tab starts one width after the last: with 200-wide images, x runs 130, 330, 530.
        x += tab->getContentSize().width;
    }
    return true;
}

void MyTabView::doTab(engine::RefCounted* sender) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (tab != nullptr) show(tab->getTag() - kFirstTabTag);
}

void MyTabView::show(int tab) {
    if (tab < 0 || tab >= count_ || tab == current_) return;
    for (int i = 0; i < count_; ++i) tabs_[size_t(i)]->changeSprite(i == tab ? "image_top.png" : "image_top_normal.png");
    if (!pages_[size_t(tab)]) pages_[size_t(tab)].reset(DialogSprite::createWithSort(pageCodes_[size_t(tab)]));
    // pages_ still holds the outgoing page, so it survives removal and is reused when its tab is
    // pressed again.
    removeChildByTag(kTagPage, true);
    if (pages_[size_t(tab)]) addChild(pages_[size_t(tab)].get(), 0, kTagPage);
    current_ = tab;
}
