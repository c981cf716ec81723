#pragma once

#include <memory>

#include "bag/BagListTab.h"

// The bag's item tab: the club's items, usable ones first. Boxes and trainer
// bags open at once, piece stacks combine into a card, the rename card opens
// the rename screen, anything else goes to the quantity dialog.
class EquipLayer : public BagListTab {
public:
    static constexpr int kTagCombineDialog = 8000;

    static EquipLayer* create();
    const char* describe() const override { return "EquipLayer"; }

    MSG_TOOLINFO_LIST* cachedList() const override;
    void getEquipList() { fetchList(); }
    void sortEquip();
    void openToolBox();
    void openTrainerBag();
    void closeDialog(int button, int source) override;

protected:
    void storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) override;
    void dropList() override;
    void sendFetch() override;
    void orderList(bool fetched) override;
    engine::Node* cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    void showPanel(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    int cellAfterRedraw() override;
    void addTopBar() override;
    void handleReply(std::unique_ptr<MSG_HEAD> reply) override;
    void doMenu(engine::RefCounted* sender) override;

private:
    void usedBox(int result, bool itemBox);
    void combined(int result);
    void openedTrainerBag(int result);
    // Lowers the selected entry's count (never below 0).
    void spend(int count);
    void showCard(const MSG_CARDINFO_RESPONSE& card, int z);
};
