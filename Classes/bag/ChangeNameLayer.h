#pragma once

#include <string>

#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "widgets/InputBox.h"

class GameApp;

// The team rename: the user types a name or draws one from "TeamName.plist",
// the screen checks it and spends one rename card on it (22003). A success
// drops the role record and the item list and goes home, which fetches both
// again; length, duplicate, forbidden-word and same-name refusals are toasts
// that keep the screen for another try.
class ChangeNameLayer : public engine::Layer, public engine::InputBoxListener, public CCDialogDelegate {
public:
    static constexpr int kRequestRename = 22003;
    static constexpr int kRenameCard = 10145;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagConfirm = 1001;
    static constexpr int kTagBack = 1002;
    static constexpr int kTagRandom = 1003;
    static constexpr int kTagNameLayer = 2000;
    static constexpr int kTagNameBox = 2001;
    static constexpr int kTagBlocker = 22001;
    static constexpr int kNameChars = 16;

    static ChangeNameLayer* create();

    bool init() override;
    const char* describe() const override { return "ChangeNameLayer"; }
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void inputBoxEditingBegan(engine::InputBox* box) override;
    void inputBoxEditingEnded(engine::InputBox* box) override;
    void inputBoxTextChanged(engine::InputBox* box, const std::string& text) override;
    void inputBoxReturned(engine::InputBox* box) override;
    void closeDialog(int button, int source) override;

    bool valName();
    void doRandomName();
    void showSelf();
    void removeSelf();
    void doMenu(engine::RefCounted* sender);

    std::string sNewName;
    int iErrorCode = 0;

private:
    engine::InputBox* nameBox() const;
    void confirm();
    void back();
    void renamed(int result, const std::string& titles);
    void goHome();

    GameApp* pApp = nullptr;
    engine::Value pNameDict;
    bool m_entered = false;
};
