#include "team/TeamScreens.h"

#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/JumpTable.h"
#include "node/Scene.h"
#include "team/LineupTabLayer.h"

namespace {
constexpr int kLineup = 1002;
}  // namespace

void registerTeamScreens() {
    JumpTable::setScene(kLineup, [] { return LineupTabLayer::scene(); });
    DetailFactories::setFactory(DetailFactories::kLineupByCard,
                                [](const DetailFactories::Args& args) -> engine::Node* {
                                    return LineupTabLayer::sceneWithCardID(args.a);
                                });
}
