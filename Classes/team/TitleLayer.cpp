/*
 * Shows a club's titles as pages of cards under a sliding category bar, and lets a title be put on
 * or taken off. onEnter asks for the list, update polls for replies while the wait layer is up,
 * and onReply keeps the list, from which sortTitleList fills and orders the cards again on a
 * category change. An equip runs from doEquipTitle through the confirm dialog and closeDialog to
 * doEquipTitleOK, and onReply then updates the cards and the cached role record. The club's marks
 * are written into the shared title table, so they have to be removed when the page leaves.
 */
#include "team/TitleLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"
#include "platform/Value.h"
#include "public/tables/DesignTables.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "team/TeamPageSupport.h"
#include "team/TitleOne.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kMarks[3] = {"bagID", "status", "requirementNow"};
constexpr int kZConfirm = 10, kZEquipWait = 5;
constexpr int kBarSlots = 14, kBarColumns = 7;
constexpr float kSnapSpeed = 1000;

const engine::Value& titleEntry(int id) { return tables::entryOf(PLIST_TITLE, id); }

}  // namespace

const std::vector<int>& TitleLayer::categoryOrder() {
    // Slot 3 shows category 7, and categories 3 to 6 follow in slots 4 to 7. sortTitleList treats
    // 0 as the titles with status 1, of whatever category.
    static const std::vector<int> order = {0, 1, 2, 7, 3, 4, 5, 6};
    return order;
}

std::string TitleLayer::refusalText(int code) {
    static const std::vector<const char*> texts = {"验证失败:称号不存在", "验证失败:称号未获得",
                                                   "验证失败:要佩戴的称号不是自己的", "验证失败:参数错误"};
    if (code >= 1 && code <= int(texts.size())) return texts[size_t(code - 1)];
    return textformat::formatted("数据验证错误%d", code);
}

TitleLayer* TitleLayer::createWithId(int clubId) {
    auto* layer = engine::createAutoreleased<TitleLayer>();
    if (layer && !layer->initWithId(clubId)) return nullptr;
    return layer;
}

TitleLayer::~TitleLayer() = default;

Vec2 TitleLayer::onBackground(const Vec2& point) const {
    const engine::Node* background = getChildByTag(kTagBackground);
    if (!background) return point;
    const engine::Size size = background->getContentSize();
    // The background's position is its centre, so taking off half its size gives its lower left
    // corner. At (480, 270) with a size of 960 by 500 the corner is (0, 20), and the point (60,
    // 435) becomes (60, 455).
    return background->getPosition() - Vec2(size.width / 2, size.height / 2) + point;
}

bool TitleLayer::initWithId(int clubId) {
    if (!engine::Layer::init()) return false;
    TeamPageSupport::takeTouches(this);
    pApp = GameApp::getInstance();
    iClubId = clubId;
    iMode = clubId == -1 ? 1 : 2;
    const Vec2 centre = TeamPageSupport::centre();
    engine::Sprite* background =
        TeamPageSupport::sprite(this, "titlelayer_bg.png", Vec2(centre.x, centre.y - 50), 0, kTagBackground);
    const float bgWidth = background ? background->getContentSize().width : 0;

    TeamPageSupport::arrowMenu(this, kTagMenu, kTagLeft, kTagRight, kTagLight, onBackground(Vec2(60, 435)),
                               onBackground(Vec2(bgWidth - 60, 435)), this, MENU_HANDLER(TitleLayer::doMenu));

    engine::ScrollView* categories = TeamPageSupport::scrollView(this, engine::Size(kBarPage, kBarHeight),
                                                                 onBackground(Vec2(92, 384)), true, nullptr, kTagBar);
    categories->setContentSize(engine::Size(kBarPage * kBarPages, kBarHeight));
    engine::Node* tabs = categories->getContainer();
    // Seven slots to a bar page: slot 3 is at x 376, and slot 7 starts the second page at kBarPage
    // + 70.
    auto slotAt = [](int i) { return Vec2(float(70 + 102 * (i % kBarColumns) + kBarPage * (i / kBarColumns)), 50); };
    for (int i = 0; i < kBarSlots; ++i) TeamPageSupport::sprite(tabs, "titletab_bg.png", slotAt(i), -1);
    const std::vector<int>& order = categoryOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        // The tag carries the category, not the slot, and onTouchEnded gets the category back by
        // subtracting kTagCategory.
        TeamPageSupport::sprite(tabs, textformat::formatted("titletab_%d.png", order[i]), slotAt(int(i)), 0,
                                kTagCategory + order[i]);
    }
    TeamPageSupport::markTab(tabs->getChildByTag(kTagCategory + iCategory), "titletab_select.png", kTagMark);

    const Vec2 middle = background ? background->getPosition() : Vec2(centre.x, centre.y - 50);
    pScrollView = TeamPageSupport::scrollView(this, engine::Size(kPageWidth, kListHeight), middle - Vec2(462, 207), true,
                                              this, kTagList);
    iPageWidth = kPageWidth;
    updateArrows();
    return true;
}

engine::Node* TitleLayer::bar() const { return getChildByTag(kTagBar); }

engine::Node* TitleLayer::listContent() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

void TitleLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    getTitleList();
}

void TitleLayer::onExit() {
    unscheduleUpdate();
    // The table outlives this page. A bagID left behind would make another club's list take the
    // title for one it has an entry for and skip it.
    for (const char* key : kMarks) DesignTables::removeRunTimeKey(PLIST_TITLE, key);
    engine::Layer::onExit();
}

void TitleLayer::getTitleList() {
    TeamPageSupport::sendForClub(kRequestList, iClubId, this);
}

void TitleLayer::update(float) {
    if (!TeamPageSupport::waiting(this)) return;
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestList, kRequestEquip});
    if (reply) onReply(std::move(reply));
}

void TitleLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* list = dynamic_cast<MSG_GETMYTITLE_LIST*>(reply.get())) {
        // Ownership passes from the base pointer to m_reply, which stays for later category
        // changes that need no new request.
        reply.release();
        m_reply.reset(list);
        iChangeNum = list->iChangeNum;
        sortTitleList();
        return;
    }
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    if (!result) return;
    const int code = result->getValidate();
    if (code == kShortOfDiamonds) {
        TeamPageSupport::toast(this, "您的钻石不足！");
        return;
    }
    if (code != 0) {
        // bError makes closeDialog go to the home hub when this message is closed. Being short of
        // diamonds, above, leaves the page as it was.
        bError = true;
        TeamPageSupport::message(this, refusalText(code), this);
        return;
    }
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    if (iEquip == 1) {
        // iChangeNum counts title changes, and the first is free: from 0 nothing is charged and it
        // becomes 1, so the next one costs kChangePrice. Taking a title off does not count.
        if (iChangeNum > 0) pApp->chgDiamond(-kChangePrice);
        ++iChangeNum;
        TeamPageSupport::toast(this, "装备成功！");
    } else {
        TeamPageSupport::toast(this, "卸下成功！");
    }
    // Read before the role record is changed below, since the card worn until now has to be reset.
    const int equipped = role ? int(role->iRoleValue13) : 0;
    for (size_t i = 0; i < m_titles.size(); ++i) {
        auto* card = dynamic_cast<TitleOne*>(listContent()->getChildByTag(kTagCard + int(i)));
        if (!card) continue;
        if (card->info().ID == equipped) card->setEquipBtnShow(0);
        // Comes second, so that the chosen card's state wins when it is also the one worn.
        if (card->info().ID == m_chosen.ID) card->setEquipBtnShow(iEquip == 1 ? 1 : 0);
    }
    if (role) {
        role->iRoleValue13 = iEquip == 1 ? uint32_t(m_chosen.ID) : 0;
        // The energy cap follows the title now worn.
        const int most = GameUtil::getMaxEnergy();
        // With 110 energy and a cap that falls to 100, the record is cut to 100; a higher cap adds
        // nothing.
        if (role->iEnergy > most) role->iEnergy = most;
    }
}

void TitleLayer::sortTitleList() {
    engine::Node* cards = listContent();
    cards->removeAllChildren();
    removeChildByTag(kTagPageLabel, true);
    m_titles.clear();
    if (m_reply) {
        for (const MSG_MYTITLE_ITEM& entry : m_reply->arrTitle) {
            const int id = int(entry.iTitleId);
            const engine::Value& title = titleEntry(id);
            if (title.isNull()) continue;
            const std::vector<std::string> path = {tables::keyOf(id)};
            const bool listed = (iCategory > 0 && title.objectForKey("Category").intValue() == iCategory) ||
                                (iCategory == 0 && entry.iStatus == 1);
            if (listed) {
                DesignTables::setRunTimeKey(PLIST_TITLE, path, kMarks[0], engine::Value(int(entry.bagID)));
                DesignTables::setRunTimeKey(PLIST_TITLE, path, kMarks[1], engine::Value(int(entry.iStatus)));
                DesignTables::setRunTimeKey(PLIST_TITLE, path, kMarks[2], engine::Value(entry.requirementNow));
                m_titles.push_back(id);
            } else {
                // Null clears marks an earlier category may have left. The pass below does not
                // pick such a title up, because its Category differs.
                for (const char* key : kMarks) DesignTables::setRunTimeKey(PLIST_TITLE, path, key, engine::Value());
            }
        }
    }
    if (iCategory > 0) {
        // The titles the club has no entry for; their status counts as 0.
        for (const auto& [key, title] : tables::tableOf(PLIST_TITLE).asDictionary()) {
            if (title.count() == 0 || !title.objectForKey(kMarks[0]).isNull()) continue;
            if (title.objectForKey("Category").intValue() != iCategory) continue;
            m_titles.push_back(std::atoi(key.c_str()));
        }
    }
    const int count = int(m_titles.size());
    iBuiltPage = -1;
    // Rounds up, with one page even for an empty list: at 4 cards a page, 9 titles give (9 + 3) /
    // 4 = 3.
    iPageNum = std::max(1, (count + kPerPage - 1) / kPerPage);
    pScrollView->setContentSize(engine::Size(float(iPageNum * kPageWidth), kListHeight));
    m_order.clear();
    // m_order holds positions in m_titles, not ids; infos uses the same positions, so neither may
    // be reordered by itself.
    for (int i = 0; i < count; ++i) m_order.push_back(i);
    std::vector<TitleInfo> infos;
    // Taken once the marks are written, so the entry passed on carries this club's values.
    for (int id : m_titles) infos.push_back(GameUtil::getTitleInfoByID(id, &titleEntry(id)));
    auto by = [this, &infos](auto key) {
        // The sort is stable, so the key applied last counts most and the earlier ones settle
        // ties.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return key(infos[size_t(a)], infos[size_t(b)]); });
    };
    // Status counts first, then showtype, both descending, then the lowest ID. Written as (ID,
    // showtype, status), the titles (5, 1, 1), (3, 2, 0) and (4, 2, 1) end in the order 4, 5, 3.
    if (iCategory > 0) {
        by([](const TitleInfo& a, const TitleInfo& b) { return a.ID < b.ID; });
        by([](const TitleInfo& a, const TitleInfo& b) { return a.showtype > b.showtype; });
        by([](const TitleInfo& a, const TitleInfo& b) { return a.status > b.status; });
    } else {
        by([](const TitleInfo& a, const TitleInfo& b) { return a.quality > b.quality; });
    }
    const MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    if (iMode == 1 && role && role->iRoleValue13 != 0) {
        auto worn = std::find_if(m_order.begin(), m_order.end(),
                                 [&](int i) { return infos[size_t(i)].ID == int(role->iRoleValue13); });
        // Moves the worn title to the front and shifts those before it back by one: 7, 2, 9, 4
        // with 9 worn becomes 9, 7, 2, 4.
        if (worn != m_order.end()) std::rotate(m_order.begin(), worn, worn + 1);
    }
    if (count == 0) {
        TeamPageSupport::label(cards, "您暂时没有称号", "Arial-BoldMT", 26, Vec2(kPageWidth / 2.0f, kListHeight / 2.0f), 0.5f,
                               engine::Rgb::WHITE, 1, kTagEmpty);
    }
    iCurPage = 0;
    pScrollView->setContentOffset(Vec2(0, 0));
    buildCards(true);
}

std::vector<int> TitleLayer::shownIds() const {
    std::vector<int> ids;
    for (int i : m_order) ids.push_back(m_titles[size_t(i)]);
    return ids;
}

void TitleLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (view == pScrollView) buildCards(false);
}

void TitleLayer::buildCards(bool force) {
    if (!pScrollView) return;
    // The content offset runs negative as the list moves on, hence fabs: -1.4 page widths is page
    // 1.
    const int page = int(std::floor(std::fabs(pScrollView->getContentOffset().x) / kPageWidth));
    if (!force && page == iBuiltPage) return;
    iBuiltPage = page;
    engine::Node* cards = listContent();
    const int count = int(m_order.size());
    // Covers the page shown and one on either side, so neighbours are ready before they slide in.
    // With 4 a page, 20 titles and page 2 this is cards 4 to 15; cards built earlier stay.
    for (int i = std::max(0, kPerPage * (page - 1)); i < std::min(count, kPerPage * (page + 2)); ++i) {
        if (cards->getChildByTag(kTagCard + i)) continue;
        const int id = m_titles[size_t(m_order[size_t(i)])];
        TitleOne* card = TitleOne::createWithInfo(titleEntry(id), iClubId);
        if (!card) continue;
        card->setAnchorPoint(Vec2(0, 0.5f));
        card->setPosition(float(4 + 231 * i), 155);
        card->pDelegate = this;
        cards->addChild(card, 1, kTagCard + i);
    }
    updatePageLabel();
}

void TitleLayer::updatePageLabel() {
    if (iPageNum <= 1) {
        removeChildByTag(kTagPageLabel, true);
        return;
    }
    // Pulled past the end, the list can give a page too many; with 3 pages and iBuiltPage 3 the
    // label still reads 3/3.
    const std::string text = std::to_string(std::min(iBuiltPage, iPageNum - 1) + 1) + "/" + std::to_string(iPageNum);
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPageLabel))) {
        label->setString(text);
        return;
    }
    TeamPageSupport::label(this, text, "Arial-BoldMT", 22,
                           Vec2(TeamPageSupport::centre().x, pScrollView->getPosition().y - 17), 0.5f, engine::Rgb::WHITE,
                           2, kTagPageLabel);
}

void TitleLayer::doEquipTitle(int cardTag, TitleInfo info, int equip) {
    engine::Node* card = listContent()->getChildByTag(cardTag);
    if (!card || TeamPageSupport::waiting(this)) return;
    // Only a card wholly on the page shown may act.
    const float middle = card->getPosition().x + card->getContentSize().width / 2 + pScrollView->getContentOffset().x;
    // The card's x is its left edge and the offset is negative on later pages: x 928, width 220
    // and offset -924 put the middle at 114.
    if (middle < 1 || middle >= kPageWidth) return;
    iEquip = equip;
    m_chosen = info;
    std::string text;
    if (equip == 0) {
        text = "您确定要卸下该称号吗？\n（再次使用将消耗免费机会或钻石）";
    } else if (iChangeNum > 0) {
        text = "您确定要使用该称号吗？\n\n需要花费：50钻";
    } else {
        text = "您确定要使用该称号吗？\n\n本次免费";
    }
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        dialog->pDelegate = this;
        addChild(dialog, kZConfirm, kTagConfirm);
    }
}

void TitleLayer::doEquipTitleOK() {
    std::unique_ptr<CCMutableData> request = TeamPageSupport::request(kRequestEquip);
    request->addBytes(static_cast<unsigned>(iEquip == 1 ? m_chosen.bagID : 0), 4);
    TeamPageSupport::send(std::move(request), this, kZEquipWait);
}

void TitleLayer::closeDialog(int button, int tag) {
    // The confirm dialog is told by its tag; button 0 agrees, and another button sends nothing.
    if (tag == kTagConfirm) {
        if (button == 0) doEquipTitleOK();
        return;
    }
    if (bError) {
        bError = false;
        // The hub fetches the role record again.
        TeamPageSupport::goHome();
    }
}

void TitleLayer::chooseCategory(int category) {
    // Choosing the same category again would otherwise rebuild the list and throw it back to its
    // first page.
    if (category == iCategory) return;
    engine::Node* tabs = static_cast<engine::ScrollView*>(bar())->getContainer();
    if (engine::Node* old = tabs->getChildByTag(kTagCategory + iCategory)) old->removeChildByTag(kTagMark, true);
    iCategory = category;
    TeamPageSupport::markTab(tabs->getChildByTag(kTagCategory + category), "titletab_select.png", kTagMark);
    sortTitleList();
}

void TitleLayer::moveBar(int page) {
    auto* view = static_cast<engine::ScrollView*>(bar());
    // Callers may pass a page one too low or too high; the clamp holds the bar at its ends.
    page = std::clamp(page, 0, kBarPages - 1);
    const Vec2 target(-float(page * kBarPage), 0);
    const float distance = std::fabs(view->getContentOffset().x - target.x);
    iBarPage = page;
    if (distance > 0) {
        view->scrollToOffset(target, distance / kSnapSpeed);
    } else {
        view->setContentOffset(target);
    }
    updateArrows();
}

void TitleLayer::updateArrows() {
    engine::Node* menu = getChildByTag(kTagMenu);
    if (!menu) return;
    const struct {
        int tag;
        bool on;
    } arrows[] = {{kTagLeft, iBarPage > 0}, {kTagRight, iBarPage < kBarPages - 1}};
    for (const auto& a : arrows) {
        auto* item = dynamic_cast<MyMenuItem*>(menu->getChildByTag(a.tag));
        if (!item) continue;
        item->setEnabled(a.on);
        if (engine::Node* light = item->getChildByTag(kTagLight)) light->setVisible(a.on);
    }
}

void TitleLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // The bar moves only while the list rests on its built page.
    const int listPage = int(std::floor(std::fabs(pScrollView->getContentOffset().x) / kPageWidth + 0.5f));
    // listPage is rounded to the nearest page while iBuiltPage is rounded down: 0.7 of a page in,
    // they are 1 and 0 and the tap is dropped.
    if (listPage != iBuiltPage) return;
    if (item->getTag() == kTagLeft) moveBar(iBarPage - 1);
    if (item->getTag() == kTagRight) moveBar(iBarPage + 1);
}

bool TitleLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    ptBarOffsetBegan = static_cast<engine::ScrollView*>(bar())->getContentOffset();
    return true;
}

void TitleLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 end = touch->getLocation();
    auto* categories = static_cast<engine::ScrollView*>(bar());
    // Where the touch began decides between bar and list, even when it ends elsewhere. The bounds
    // are in this layer's coordinates, hence the conversion.
    const Vec2 began = convertToNodeSpace(ptTouchBegan);
    if (categories->bounds().containsPoint(began)) {
        if (std::fabs(end.x - ptTouchBegan.x) < kTapDistance) {
            engine::Node* tabs = categories->getContainer();
            // The container moves with the bar, so converting into its space already takes the
            // scroll into account.
            const Vec2 at = tabs->convertToNodeSpace(end);
            for (engine::Node* tab : tabs->getChildren()) {
                const int tag = tab->getTag();
                // The empty slot pictures lie in the same container without a category tag, so the
                // tag range filters them out.
                if (tag < kTagCategory || tag > kTagCategory + 999 || !tab->bounds().containsPoint(at)) continue;
                SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
                chooseCategory(tag - kTagCategory);
                break;
            }
            moveBar(iBarPage);
            return;
        }
        const float dragged = categories->getContentOffset().x - ptBarOffsetBegan.x;
        if (std::fabs(dragged) < kShortDrag) {
            // A short drag settles on the nearest page: 0.6 page widths in gives floor(1.1) = 1.
            moveBar(int(std::floor(-categories->getContentOffset().x / kBarPage + 0.5f)));
        } else {
            // A longer drag turns one page at most, however far it went; dragging to the left
            // brings the next page.
            moveBar(iBarPage + (dragged < 0 ? 1 : -1));
        }
        return;
    }
    if (pScrollView->bounds().containsPoint(began)) adjustScrollView();
}
