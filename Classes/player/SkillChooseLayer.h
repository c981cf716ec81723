#pragma once

#include <memory>
#include <vector>

#include "player/SkillScreenLayer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
class SkillChooseDelegate;
class SkillTabOwner;

// Replaces one skill of a card by another of the same category and quality
// (and another sub-category) for gold or diamonds by the old skill's grade;
// the new skill starts at level 1. On success the card record it was given
// carries the new skill and the delegate is told.
class SkillChooseLayer : public SkillScreenLayer, public MyScrollTool, public CCDialogDelegate {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001;
    static constexpr int kTagReplace = 1002;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPage = 4000;
    static constexpr int kTagCellBack = 2000;
    static constexpr int kRequestReplace = 20012;
    static constexpr int kPerPage = 9;

    // The price of replacing a skill of that grade; none outside grades 2-7.
    struct Cost {
        int amount = 0;
        bool diamonds = false;
    };
    static Cost costOfGrade(int grade);
    // The refusal toasts of 20012, code n at n - 1; other codes read as a
    // lost connection.
    static const std::vector<const char*>& errorTable();

    // `card` is the opener's record, edited in place on success; it must
    // outlive the screen (the opener holds both).
    static SkillChooseLayer* createWithInfo(MSG_CARDINFO_RESPONSE* card, int slot);
    bool init(MSG_CARDINFO_RESPONSE* card, int slot);
    virtual bool initWithInfo();
    const char* describe() const override { return "SkillChooseLayer"; }
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void doTouchSprite(engine::Node* cell) override;
    void chgScrollPoint() override;
    void closeDialog(int cancelled, int tag) override;
    void doMenu(engine::RefCounted* sender);

    const std::vector<int>& listedSkills() const { return m_skills; }
    int selected() const { return iSelected; }

    SkillChooseDelegate* pDelegate = nullptr;  // not owned: the opener
    SkillTabOwner* pOwner = nullptr;           // not owned: the opener

private:
    void leave();
    void replied(int result);
    Cost cost() const;

    MSG_CARDINFO_RESPONSE* pCard = nullptr;  // not owned
    int iSlot = 0;
    int iSelected = -1;
    std::vector<int> m_skills;
    bool bLeaving = false;
};
