#pragma once

#include "login/LoginDialogFrame.h"
#include "node/ColorLayer.h"
#include "public/toolkit/MyScrollTool.h"

class CCServerDelegate;
struct MSG_SERVER_LIST;

// The server list dialog: the last server used, then every server, nine a
// page in three rows of three, paged sideways. A swipe never picks a
// server: while a touch has moved more than 20 points sideways the server
// buttons are off. A pick removes the dialog with its holder and reports
// the entry's index. The dialog keeps no pointer to the list it was built
// from.
class CCServerLayer : public engine::ColorLayer, public MyScrollTool {
public:
    static constexpr int kTagPanel = logindialog::kTagPanel;
    static constexpr int kTagMenu = logindialog::kTagMenu;
    static constexpr int kTagClose = 1000;
    static constexpr int kTagServerMenu = 1001;
    static constexpr int kTagScrollView = 3001;
    static constexpr int kTagContainer = 3002;
    static constexpr int kFirstServerTag = 10000;
    static constexpr int kPerPage = 9;
    static constexpr int kPageWidth = 570;

    static CCServerLayer* createWithInfo(const MSG_SERVER_LIST* list);

    bool initWithInfo(const MSG_SERVER_LIST* list);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "CCServerLayer"; }

    void doMenu(engine::RefCounted* sender);

    CCServerDelegate* pDelegate = nullptr;  // set by the opener; not owned

private:
    engine::Node* serverButton(const std::string& name, int state, int index);
    void enableServers(bool enabled);
    // Removes the dialog and the holder it sits in.
    void close();
};
