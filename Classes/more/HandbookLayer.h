#pragma once

#include <vector>

#include "more/CardBookLayer.h"
#include "platform/Value.h"

namespace engine {
class Scene;
}

// The player book: every club of "HandBook.plist" on a page of its own.
// Only the pages around the current one hold card views: moving on builds
// the page two steps ahead and drops the one three steps behind.
class HandbookLayer : public CardBookLayer {
public:
    static constexpr int kTagClubName = 1005;
    static constexpr int kTagCardExtra = 20000;  // + model id: drawn over a card
    static constexpr const char* kFile = "HandBook.plist";

    static engine::Scene* scene();
    static HandbookLayer* create();

    bool init() override;
    void onEnter() override;
    const char* describe() const override { return "HandbookLayer"; }

    void initHandBook();
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void chgScrollPoint() override;

    int clubCount() const;
    // Whether the club's page holds its card views now.
    bool clubBuilt(int club) const;

private:
    const engine::Value& club(int index) const;
    void buildClub(int index);
    void removeClub(int index);
    void showClubName();

    engine::Value m_book;
    std::vector<bool> m_built;
    int iLastPage = 0;
    bool m_started = false;
};
