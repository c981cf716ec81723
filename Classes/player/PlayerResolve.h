#pragma once

#include <memory>
#include <vector>

#include "player/DevelopmentTab.h"

// Tab 3 of the player development hub: up to six A or S cards dismantled
// into wildcard fragments of their colour. Each slot shows the card and
// what it yields; the server decides, and on success the cards spin away
// while the fragments light up.
class PlayerResolve : public DevelopmentTab {
public:
    static constexpr int kTagResolve = 1000;
    static constexpr int kTagSlotButton = 1001;
    static constexpr int kTagChosen = 1002;
    static constexpr int kTagCaption = 2000;  // + slot
    static constexpr int kTagYield = 3000;    // + slot
    static constexpr int kTagFace = 4000;     // + slot
    static constexpr int kTagMenu = 2100;
    static constexpr int kSlots = 6;
    static constexpr int kRequestResolve = 20006;
    static constexpr int kRefusalInTraining = 7;
    static constexpr int kRemindTimes = 2;  // the two remind texts show while their count is at most this
    static constexpr int kFaceType = 3001;
    static constexpr const char* kRemindKey = "RESOLVE_REMIND";
    static constexpr const char* kOverRemindKey = "RESOLVE_OVERREMIND";

    // The refusal texts of 20006, code n at n - 1 (7 is a toast).
    static const std::vector<const char*>& errorTable();
    // Where slot n's parts stand, from the window's centre.
    static engine::Vec2 slotAt(int n);
    static engine::Vec2 yieldAt(int n);

    static PlayerResolve* create();
    bool init() override;
    const char* describe() const override { return "PlayerResolve"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseExp() override;
    void closeDialog(int cancelled, int tag) override;
    void subUpInfo();
    void getCardList();
    void doUpAnim();
    void doFire(engine::Node* node);
    void doFadeOut(engine::Node* node);

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void openPicker();
    void resolved(int result, const std::string& titles);
    // A remind text while its key's count is at most kRemindTimes; the count then grows.
    void remind(const char* key, const char* text);
};
