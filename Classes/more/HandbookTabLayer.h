#pragma once

#include "more/MoreTabLayer.h"

namespace engine {
class Scene;
}  // namespace engine

// The handbooks screen: a tab each for the player, legend and coach books.
class HandbookTabLayer : public MoreTabLayer {
public:
    static constexpr int kTag = 1111;
    static constexpr int kTagBook = kTagPage;

    static engine::Scene* scene();
    static HandbookTabLayer* create();

    bool init() override;
    const char* describe() const override { return "HandbookTabLayer"; }

protected:
    engine::Node* createPage(int tab) override;
};
