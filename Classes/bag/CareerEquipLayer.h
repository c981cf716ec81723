#pragma once

#include <memory>

#include "bag/BagListTab.h"

// The career bag's item tab: career items lead to the career screens (the
// training script, the career wizard) or to the quantity dialog.
class CareerEquipLayer : public BagListTab {
public:
    static constexpr int kCareerTabCode = 2202;
    // The hand-over integer the career tab script reads once.
    static constexpr int kCareerTabValue = 20;

    static CareerEquipLayer* create();
    const char* describe() const override { return "CareerEquipLayer"; }

    MSG_TOOLINFO_LIST* cachedList() const override;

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
};
