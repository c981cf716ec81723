/*
 * Keeps the shown page's faces and arrows as two parallel lists and flips them together. A picker
 * calls leavePage before it builds a page, then take for the page's cards, then turn on request;
 * turned and turning hold the state between these calls.
 */
#include "public/cards/PickerPage.h"

#include "director/Director.h"
#include "node/Node.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"

namespace {

constexpr float kFirstX = 100;
constexpr float kStep = 200;

}  // namespace

PickerPage::PickerPage(int backOffset, float backScale, int turnTag)
    : backOffset(backOffset), backScale(backScale), turnTag(turnTag) {}

PickerPage::~PickerPage() = default;

bool PickerPage::keeps(int k, int page) { return k >= kCardsPerPage * (page - 1) && k < kCardsPerPage * (page + 2); }

bool PickerPage::onPage(int k, int page) { return k >= kCardsPerPage * page && k < kCardsPerPage * (page + 1); }

// With a page 800 wide, place 5 is second on page 1: 100 + 200 + 800 = 1100.
float PickerPage::placeX(int k, int pageWidth) {
    return kFirstX + kStep * float(k % kCardsPerPage) + float(pageWidth * (k / kCardsPerPage));
}

void PickerPage::take(engine::Node* content, int faceTag, int arrowTag) {
    auto* face = dynamic_cast<PlayerCardItem*>(content->getChildByTag(faceTag));
    if (!face) return;
    faces.emplace_back(face);
    // Pushed even when null, so that arrows[i] keeps belonging to faces[i].
    arrows.emplace_back(content->getChildByTag(arrowTag));
}

void PickerPage::leavePage(engine::Node* content) {
    if (turned == 1) {
        // The cards must still be in the lists for this turn, so clear comes after it. The flag
        // goes down at once because the new page's buttons need not wait.
        turn(content, 0);
        turning = false;
    }
    clear();
}

void PickerPage::reset() {
    clear();
    turned = 0;
    turning = false;
}

void PickerPage::clear() {
    faces.clear();
    arrows.clear();
}

void PickerPage::turn(engine::Node* content, float seconds, const std::function<void(PlayerCardItem*)>& beforeNewBack) {
    turned = turned == 0 ? 1 : 0;
    const bool toBack = turned == 1;
    // Only a running turn holds the buttons: an empty page has nothing to
    // turn, and a flag nothing would clear would lock the picker.
    turning = !faces.empty();
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (size_t i = 0; i < faces.size(); ++i) {
        PlayerCardItem* face = faces[i].get();
        if (engine::Node* arrow = arrows[i].get()) arrow->setVisible(!toBack);
        const int backTag = face->getTag() + backOffset;
        // The test precedes pickerBack, which makes the back, so the callback runs only for a face
        // without one.
        if (beforeNewBack && !content->getChildByTag(backTag)) beforeNewBack(face);
        engine::Node* back = cardview::pickerBack(face, content, backTag, backScale);
        if (!back) continue;
        cardview::flipCard(face, back, seconds, toBack, w, turnTag, [this](engine::Node* away, engine::Node* shown) {
            turning = false;
            away->setVisible(false);
            shown->setVisible(true);
        });
    }
}
