#pragma once

#include "more/MoreTabLayer.h"

namespace engine {
class Scene;
}  // namespace engine

// The rankings screen: a tab per ranking (clubs, star players, training
// scores) over the list of the chosen one.
class RankingTabLayer : public MoreTabLayer {
public:
    static constexpr int kTagList = kTagPage;

    static engine::Scene* scene();
    static RankingTabLayer* create();

    bool init() override;
    const char* describe() const override { return "RankingTabLayer"; }

protected:
    engine::Node* createPage(int tab) override;
};
