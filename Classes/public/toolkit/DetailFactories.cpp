/*
 * Keeps one creator function per destination in a table indexed by the enum, which setFactory
 * fills and create looks up and calls.
 */
#include "public/toolkit/DetailFactories.h"

#include <array>
#include <utility>

#include "base/Log.h"

namespace {

std::array<DetailFactories::Factory, DetailFactories::kDestinations>& factories() {
    // Built on first use, so a factory can be registered whatever the order in which other static
    // objects start.
    static std::array<DetailFactories::Factory, DetailFactories::kDestinations> table;
    return table;
}

}  // namespace

const std::vector<DetailFactories::Row>& DetailFactories::rows() {
    // Rows must stay in enum order, because create uses the destination as an index to find the
    // name it logs.
    static const std::vector<Row> table = {
        {kPlayerFoster, "PlayerFosterLayer::sceneWithTab", true},
        {kTrainerFoster, "PlayerTrainerFoster::sceneWithTab", true},
        {kLineupByCard, "LineupTabLayer::sceneWithCardID", true},
        {kRoleInfoBuff, "RoleInfoTabLayer::sceneShowBuff", true},
        {kPlayerEvaluation, "PlayerEvaluationScene::createWithID", false},
        {kCareerNationalInfo, "CareerInfoTabLayer::createWithNationalID", false},
    };
    return table;
}

void DetailFactories::setFactory(Destination destination, Factory factory) {
    if (destination < 0 || destination >= kDestinations) return;
    factories()[size_t(destination)] = std::move(factory);
}

void DetailFactories::clear() {
    // Empties the slots but keeps the table, so create returns null until factories are set again.
    for (Factory& f : factories()) f = nullptr;
}

engine::Node* DetailFactories::create(Destination destination, const Args& args) {
    if (destination < 0 || destination >= kDestinations) return nullptr;
    const Factory& f = factories()[size_t(destination)];
    if (!f) {
        engine::log("detail: %s is not available", rows()[size_t(destination)].name);
        return nullptr;
    }
    return f(args);
}
