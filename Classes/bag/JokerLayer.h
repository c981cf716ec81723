#pragma once

#include <memory>

#include "bag/BagListTab.h"

// The bag's fragment tab: card fragments by quality, combined into a player
// card once enough pieces are held, or sold.
class JokerLayer : public BagListTab {
public:
    static constexpr int kTagCombineDialog = 8000;

    static JokerLayer* create();
    const char* describe() const override { return "JokerLayer"; }

    MSG_TOOLINFO_LIST* cachedList() const override;
    void getJokerList() { fetchList(); }
    // Orders the record's sort index once (quality, then id, descending).
    void sortJoker();
    void closeDialog(int button, int source) override;

    bool init() override;

protected:
    void storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) override;
    void dropList() override;
    void sendFetch() override;
    void orderList(bool fetched) override;
    engine::Node* cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    void showPanel(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    int cellAfterRedraw() override;
    void nothingShown() override;
    void selectionChanged() override;
    void handleReply(std::unique_ptr<MSG_HEAD> reply) override;
    void doMenu(engine::RefCounted* sender) override;
};
