#pragma once

#include <string>
#include <vector>

#include "base/Retained.h"
#include "node/Layer.h"

class DialogSprite;
class MyMenuItem;

// A row of tabs over DialogSprite pages: pressing a tab marks it and shows
// its page (built on first use) in place of the one shown before.
class MyTabView : public engine::Layer {
public:
    static constexpr int kTagPage = 2000;
    static constexpr int kTagMenu = 100;
    static constexpr int kFirstTabTag = 1;  // tab i has tag kFirstTabTag + i

    static MyTabView* createWithLayers(const int* pageCodes, int count, const char* const* captions);
    bool initWithLayers(const int* pageCodes, int count, const char* const* captions);
    const char* describe() const override { return "MyTabView"; }

    void doTab(engine::RefCounted* sender);
    int getCurrentTab() const { return current_; }

private:
    void show(int tab);

    std::vector<int> pageCodes_;
    int count_ = 0;
    int current_ = -1;
    std::vector<engine::Retained<DialogSprite>> pages_;  // null until first shown
    std::vector<MyMenuItem*> tabs_;                      // children of the menu
};
