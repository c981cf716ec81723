#pragma once

#include <string>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class TextLabel;
}

struct MSG_CARDINFO_RESPONSE;

// What the three handbooks share: the panel, the paged card view (two rows
// of seven cards a page), the page label and the tap that opens a card's
// detail. Each book lays its own cards out with addCard.
class CardBookLayer : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kPageWidth = 855;
    static constexpr int kCardsPerPage = 14;
    static constexpr int kCardsPerRow = 7;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = 1004;
    static constexpr int kTagCard = 10000;  // + the card's model id

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void chgScrollPoint() override;
    void doTouchSprite(engine::Node* cell) override;

    // Where card slot n of the book stands in the view's content.
    static engine::Vec2 slotPosition(int n);
    // The card a player model shows in the books: colour by quality, level 1,
    // its innate skills at level 1.
    static MSG_CARDINFO_RESPONSE playerCard(int modelId);

protected:
    void setPageCount(int pages);
    // A card view of `card` at slot n, tagged its model id + kTagCard.
    void addCard(int n, const MSG_CARDINFO_RESPONSE& card, int displayType);
    void showPageLabel();
    // The current page as the view's offset says.
    int pageOfOffset() const;
};
