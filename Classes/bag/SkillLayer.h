#pragma once

#include <memory>

#include "bag/BagListTab.h"

// The bag's skill-card tab ("技能"): the club's skill cards in the server's
// order, with "合成" leading to skill-card synthesis and "出售"; in the
// career bag the career skill cards, sold only. Unlike the other tabs it
// takes its lists whether or not its wait layer is up.
class SkillLayer : public BagListTab {
public:
    static constexpr int kTagSalePanel = 9999;
    // The development hub's skills tab, opened for skill-card synthesis.
    static constexpr int kSynthesisTab = 102;

    static SkillLayer* createWithFrom(int career);
    const char* describe() const override { return "SkillLayer"; }

    MSG_TOOLINFO_LIST* cachedList() const override;
    void getSkillList() { fetchList(); }
    void sortSkill();
    void doResetList() override;

    int bCareer = 0;

    bool init() override;

protected:
    void storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) override;
    void dropList() override;
    void sendFetch() override;
    std::vector<int> awaitedIds() const override;
    PollingUi& pollingUi() override;
    void orderList(bool fetched) override;
    int pageEntries() const override;
    engine::Node* cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    void showPanel(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) override;
    int cellAfterRedraw() override;
    void nothingShown() override;
    void doMenu(engine::RefCounted* sender) override;
};
