/*
 * Fills the paged card view from the club table and keeps card views only for part of the book.
 * init reads the table and sets the page count, the first onEnter builds the opening pages, and
 * scrollViewDidScroll then builds and drops pages as the offset moves. m_built says which pages
 * hold views and iLastPage which page the scrolling last reached, while the club's name follows
 * iCurPage.
 */
#include "more/HandbookLayer.h"

#include "director/Director.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "sprite/TextureCache.h"
#include "widgets/ScrollView.h"

namespace {
constexpr int kMiddleFace = 3002;
// Pages built ahead of the current one, and how far behind one is dropped.
constexpr int kAhead = 2;
constexpr int kBehind = 3;
}  // namespace

engine::Scene* HandbookLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HandbookLayer* book = HandbookLayer::create()) scene->addChild(book);
    return scene;
}

HandbookLayer* HandbookLayer::create() { return engine::createAutoreleased<HandbookLayer>(); }

bool HandbookLayer::init() {
    if (!CardBookLayer::init()) return false;
    // The table must be read first: clubCount, and with it m_built and the page count, comes from
    // it.
    m_book = engine::PlistReader::readDictionaryFromFile(kFile);
    m_built.assign(size_t(clubCount()), false);
    iLastPage = 0;
    setPageCount(clubCount());
    return true;
}

int HandbookLayer::clubCount() const {
    const engine::Value& clubs = m_book.objectForKey("team");
    return clubs.isArray() ? int(clubs.count()) : 0;
}

bool HandbookLayer::clubBuilt(int index) const {
    return index >= 0 && index < int(m_built.size()) && m_built[size_t(index)];
}

const engine::Value& HandbookLayer::club(int index) const {
    // Does no range check of its own; callers test the index against clubCount or m_built first.
    return m_book.objectForKey("team").objectAtIndex(size_t(index));
}

void HandbookLayer::onEnter() {
    CardBookLayer::onEnter();
    // Entering again must not repeat the first build.
    if (!m_started) {
        m_started = true;
        initHandBook();
    }
}

void HandbookLayer::initHandBook() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!getChildByTag(kTagClubName)) {
        if (engine::TextLabel* name = engine::TextLabel::create("", "Arial-BoldMT", 30)) {
            name->setPosition(win.width / 2 + 150, win.height / 2 - 270);
            addChild(name, 2, kTagClubName);
        }
    }
    showClubName();
    // Pages 0 to 2 are built here; the first step to page 1 then adds page 3.
    for (int i = 0; i <= kAhead && i < clubCount(); ++i) buildClub(i);
}

void HandbookLayer::showClubName() {
    auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagClubName));
    if (label && iCurPage >= 0 && iCurPage < clubCount()) label->setString(club(iCurPage).valueForKey("name"));
}

// A club's page is built at most once at a time: coming back over a page
// that is still built must not stack a second set of views on it.
void HandbookLayer::buildClub(int index) {
    if (index < 0 || index >= clubCount() || clubBuilt(index)) return;
    m_built[size_t(index)] = true;
    const engine::Value& players = club(index).objectForKey("player");
    for (size_t j = 0; j < players.count(); ++j) {
        const int modelId = players.objectAtIndex(j).intValue();
        // Club 2 starts at slot 28, so its fourth player stands at slot 31.
        addCard(index * kCardsPerPage + int(j), playerCard(modelId), kMiddleFace);
    }
}

void HandbookLayer::removeClub(int index) {
    if (!clubBuilt(index) || !pScrollView) return;
    m_built[size_t(index)] = false;
    engine::Node* content = pScrollView->getContainer();
    const engine::Value& players = club(index).objectForKey("player");
    for (size_t j = 0; j < players.count(); ++j) {
        const int modelId = players.objectAtIndex(j).intValue();
        // The views are found by tags made from the same player list buildClub used.
        content->removeChildByTag(modelId + kTagCard, true);
        content->removeChildByTag(modelId + kTagCardExtra, true);
    }
    // Purged after the removal, because until then the views still hold their pictures.
    engine::TextureCache::getInstance()->purgeUnused();
}

void HandbookLayer::scrollViewDidScroll(engine::ScrollView*) {
    const int page = pageOfOffset();
    if (page == iLastPage) return;
    // The sign of d is the direction. From page 4 to 5 this builds 7 and drops 2; from 5 back to 4
    // it builds 2 and drops 7.
    const int d = page - iLastPage;
    iLastPage = page;
    const int ahead = page + kAhead * d;
    // Near either end nothing is dropped either. With 10 clubs, the step from 7 to 8 leaves page 5
    // built, and the way back finds it there.
    if (ahead < 0 || ahead >= clubCount()) return;
    buildClub(ahead);
    const int behind = page - kBehind * d;
    if (behind >= 0 && behind < clubCount()) removeClub(behind);
}

void HandbookLayer::chgScrollPoint() {
    CardBookLayer::chgScrollPoint();
    showClubName();
}
