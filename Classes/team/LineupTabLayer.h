#pragma once

#include <functional>

#include "base/Retained.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "team/LineupFrameDelegate.h"
#include "team/WarehouseFrame.h"

namespace engine {
class Scene;
}
class LineupLayer;

// The frame of the line-up scene: the panel, the close button and the tabs
// "阵容" (the editor, LineupLayer) and "球员" (the card warehouse). It keeps
// the editor while the other tab shows, owns the save that follows a
// confirmed leave dialog and the re-read of the line-up list after a save.
// Leaving always asks the editor first (LineupLayer::close).
class LineupTabLayer : public engine::Layer,
                       public CCDialogDelegate,
                       public LineupFrameDelegate,
                       public WarehouseFrame {
public:
    static constexpr int kTagLayer = 10000;  // the frame in its scene
    static constexpr int kTagWarehouse = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagEditor = 1004;
    static constexpr int kZDialog = 10;
    static constexpr int kReturnFlag = 8;
    static constexpr int kStepAfterLesson = 4;

    // The card warehouse of tab 1, told the frame; its subsystem registers
    // it at start-up.
    using Warehouse = std::function<engine::Layer*(WarehouseFrame* frame)>;
    static void setWarehouse(Warehouse factory);

    static engine::Scene* scene();
    static engine::Scene* sceneWithCardID(int cardId);
    static engine::Scene* sceneWithLua();
    static engine::Scene* sceneWithLuaByStreet();
    static LineupTabLayer* create(bool script, bool street);

    virtual bool init(bool script, bool street);
    const char* describe() const override { return "LineupTabLayer"; }
    ~LineupTabLayer() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    // The save after a confirmed leave dialog: the editor's checks, then the request.
    void saveLineup();
    void closeDialog(int button, int source) override;
    void getLineList() override;
    void setGuideCloseOnly() override { guideCloseOnly = 1; }
    // WarehouseFrame.
    void dropEditor() override;
    bool takeSavedLineup() override;
    engine::Node* frameNode() override { return this; }

    LineupLayer* editor() const { return m_editor.get(); }
    int currentTab() const { return iCurTab; }

    bool scriptTabs = false;
    bool streetEntry = false;
    int guideCloseOnly = 0;

private:
    void leave();

    int iCurTab = -1;
    engine::Retained<LineupLayer> m_editor;
};
