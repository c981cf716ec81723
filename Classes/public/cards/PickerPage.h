#pragma once

#include <functional>
#include <vector>

#include "base/Retained.h"

namespace engine {
class Node;
}
class PlayerCardItem;

// The page a four-card picker shows: which of its cards stay built around
// it, where a card stands, and the turn of the page's cards to their backs
// and again. A picker keeps one, tells it the shown page's faces as it
// builds the page, and asks it to turn.
//
// A face's back is the content's child under the face's tag plus
// backOffset, made from the face the first time it turns.
class PickerPage {
public:
    static constexpr int kCardsPerPage = 4;

    PickerPage(int backOffset, float backScale, int turnTag);
    ~PickerPage();
    PickerPage(const PickerPage&) = delete;
    PickerPage& operator=(const PickerPage&) = delete;

    // Whether the card at place k stays built while `page` shows: the page
    // and its neighbours on either side.
    static bool keeps(int k, int page);
    static bool onPage(int k, int page);
    // Where the card at place k stands along the content: four to a page.
    static float placeX(int k, int pageWidth);

    // The content's child under faceTag joins the shown page, with the
    // arrow under arrowTag standing over it, if there is one.
    void take(engine::Node* content, int faceTag, int arrowTag);
    // A new page is about to be built: a page on its backs turns face up at
    // once, and the old page's cards are let go.
    void leavePage(engine::Node* content);
    // The list is built again from its first page, all faces up.
    void reset();
    // Lets the cards go (the picker leaves the stage).
    void clear();
    // Turns the page's faces to their backs, or the backs to their faces,
    // `seconds` long; the arrows hide while the backs show. A face about to
    // get its back made is first handed to `beforeNewBack`, when given.
    void turn(engine::Node* content, float seconds, const std::function<void(PlayerCardItem*)>& beforeNewBack = {});

    bool showsBacks() const { return turned == 1; }
    bool isTurning() const { return turning; }
    int turnState() const { return turned; }
    bool empty() const { return faces.empty(); }

private:
    int backOffset;
    float backScale;
    int turnTag;  // carried by a face's running turn
    std::vector<engine::Retained<PlayerCardItem>> faces;
    std::vector<engine::Retained<engine::Node>> arrows;  // one a face, null where it has none
    int turned = 0;         // 1 while the page shows the backs
    bool turning = false;   // a turn is running: the picker's buttons wait
};
