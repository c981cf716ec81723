#pragma once

#include "login/LoginDialogFrame.h"
#include "node/ColorLayer.h"

class CCLoginClubListDelegate;
struct MSG_LOGINCLUBLIST;

// The club choice of a user with several clubs on one server: one row per
// club in the order of their order values (ascending, unsigned; equal values
// keep the reply's order). A choose button carries the club id + 10000000
// as its tag, in unsigned 32-bit arithmetic, so every id comes back whole.
// A pick removes the dialog with its holder and reports the club id.
class LoginClubList : public engine::ColorLayer {
public:
    static constexpr int kTagPanel = logindialog::kTagPanel;
    static constexpr int kTagMenu = logindialog::kTagMenu;
    static constexpr int kTagClose = 1001;
    static constexpr uint32_t kClubTagBase = 10000000u;

    static LoginClubList* createWithInfo(const MSG_LOGINCLUBLIST* list);

    // The tag of a club's button and the club id of a tag.
    static int clubTag(uint32_t clubId) { return static_cast<int>(clubId + kClubTagBase); }
    static uint32_t clubOfTag(int tag) { return static_cast<uint32_t>(tag) - kClubTagBase; }

    bool initWithInfo(const MSG_LOGINCLUBLIST* list);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "LoginClubList"; }

    void doMenu(engine::RefCounted* sender);

    CCLoginClubListDelegate* pDelegate = nullptr;  // set by the opener; not owned

private:
    void close();
};
