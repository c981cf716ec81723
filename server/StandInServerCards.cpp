// The card records every card list is written from. A card keeps its id
// for good, so that removing a card (a material used up) leaves the others'
// ids, and the line-up places that go with them, as they were.
#include <algorithm>

#include "FrameBuilder.h"
#include "StandInServer.h"

void StandInServer::numberCards(ClubState& club) {
    for (size_t i = 0; i < club.cards.size(); ++i) {
        if (club.cards[i].id == 0) club.cards[i].id = club.club.id * 100 + uint32_t(i + 1);
    }
}

StandInServer::Card& StandInServer::addCard(ClubState& club, uint16_t model, uint8_t colour) {
    uint32_t id = club.club.id * 100 + uint32_t(club.cards.size());
    for (const Card& c : club.cards) id = std::max(id, c.id);
    Card card{model, colour};
    card.id = id + 1;
    club.cards.push_back(std::move(card));
    return club.cards.back();
}

int StandInServer::cardIndex(const ClubState& club, uint32_t id) {
    for (size_t i = 0; i < club.cards.size(); ++i) {
        if (club.cards[i].id == id) return int(i);
    }
    return -1;
}

void StandInServer::removeCards(ClubState& club, const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> places;
    for (size_t k = 0; k < club.cards.size(); ++k) places.push_back(positionOf(club, k));
    std::vector<Card> kept;
    club.positions.clear();
    for (size_t k = 0; k < club.cards.size(); ++k) {
        if (std::find(ids.begin(), ids.end(), club.cards[k].id) != ids.end()) continue;
        kept.push_back(std::move(club.cards[k]));
        club.positions.push_back(places[k]);
    }
    club.cards = std::move(kept);
}

void StandInServer::writeCard(FrameBuilder& out, const Card& card, uint8_t position, bool textExperience) {
    out.u32(card.id).u16(card.model).u8(card.colour).u16(card.level);
    if (textExperience) {
        out.text8(std::to_string(card.experience));
    } else {
        out.u32(card.experience);
    }
    out.u8(position).u8(card.locked ? 1 : 0);
    for (uint16_t skill : card.skills) out.u16(skill);
    for (uint8_t level : card.skillLevels) out.u8(level);
    const size_t tags = std::min(card.tags.size(), Card::kTagSlots);
    out.u8(uint32_t(tags));
    for (size_t i = 0; i < tags; ++i) out.u8(card.tags[i]);
    out.u8(card.strength);
}
