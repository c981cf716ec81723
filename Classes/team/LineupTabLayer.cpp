/*
 * Builds the frame of the line-up scene, swaps the contents of its two tabs and decides when the
 * scene may be left. The scene factories hand create() two flags; either one cuts the tabs to the
 * first, and leave() later picks the way out by them. m_editor survives tab switches, while the
 * warehouse is built anew on each visit. A close tap runs from doMenu through the editor's
 * close(), which may return a dialog; the answer comes back in closeDialog and goes on to
 * saveLineup.
 */
#include "team/LineupTabLayer.h"

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "net/SocketClient.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "team/LineupLayer.h"
#include "team/LineupModel.h"

namespace {

constexpr int kRequestLineList = 11001;
constexpr int kZWait = 3;
const char* const kTabCaptions[] = {"阵容", "球员"};
constexpr int kTabs = 2;

// The static is built on first use, so a factory may be registered from another file's static
// initialiser, whatever order the files are initialised in.
LineupTabLayer::Warehouse& warehouseHook() {
    static LineupTabLayer::Warehouse factory;
    return factory;
}

// A null frame still gives a valid, empty scene.
engine::Scene* sceneStill(LineupTabLayer* frame) {
    engine::Scene* scene = engine::Scene::create();
    if (frame) scene->addChild(frame, 0, LineupTabLayer::kTagLayer);
    return scene;
}

}  // namespace

void LineupTabLayer::setWarehouse(Warehouse factory) { warehouseHook() = std::move(factory); }

engine::Scene* LineupTabLayer::scene() { return MoreSceneFrame::sceneWith(create(false, false), kTagLayer); }

engine::Scene* LineupTabLayer::sceneWithCardID(int cardId) {
    LineupTabLayer* frame = create(false, false);
    // init() has already opened tab 0, so the editor exists here and gets its preset before the
    // frame joins a scene.
    if (frame && frame->editor()) {
        frame->editor()->presetPending = true;
        frame->editor()->presetCardId = cardId;
    }
    return sceneStill(frame);
}

engine::Scene* LineupTabLayer::sceneWithLua() { return MoreSceneFrame::sceneWith(create(true, false), kTagLayer); }

engine::Scene* LineupTabLayer::sceneWithLuaByStreet() { return sceneStill(create(false, true)); }

LineupTabLayer* LineupTabLayer::create(bool script, bool street) {
    return engine::createAutoreleased<LineupTabLayer>(script, street);
}

// The editor is reference counted and may outlive the frame, so its back pointer is cleared here
// rather than left dangling.
LineupTabLayer::~LineupTabLayer() {
    if (m_editor) m_editor->frame = nullptr;
}

bool LineupTabLayer::init(bool script, bool street) {
    if (!engine::Layer::init()) return false;
    scriptTabs = script;
    streetEntry = street;
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, MENU_HANDLER(LineupTabLayer::doMenu));
    // Reads as (script || street) ? 1 : kTabs, so either flag leaves just the editor's tab.
    const int tabs = script || street ? 1 : kTabs;
    for (int i = 0; i < tabs; ++i) MoreSceneFrame::addTab(menu, i, kTabCaptions[i], this, MENU_HANDLER(LineupTabLayer::doMenu));
    // iCurTab starts at -1, so this first call passes chgTab's same-tab check and creates the
    // editor.
    chgTab(0);
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool LineupTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void LineupTabLayer::chgTab(int tab) {
    if (tab == iCurTab) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, kTabs, tab);
    // Detached without cleanup because the same editor is added again later; m_editor's reference
    // keeps it alive meanwhile.
    if (m_editor && m_editor->getParent() == this) m_editor->removeFromParent(false);
    removeChildByTag(kTagWarehouse, true);
    if (tab == 1) {
        engine::Layer* warehouse = warehouseHook() ? warehouseHook()(this) : nullptr;
        if (warehouse) {
            addChild(warehouse, 1, kTagWarehouse);
        } else {
            engine::log("LineupTabLayer: no card warehouse registered");
        }
        return;
    }
    if (m_editor) {
        // Set before addChild below, so the flag is already in place when the kept editor enters
        // again.
        m_editor->skipPickerOnce = true;
    } else {
        m_editor = engine::Retained<LineupLayer>(scriptTabs ? LineupLayer::createWithLua()
                                                            : LineupLayer::createWithHomePage(streetEntry ? 1 : 0));
        if (!m_editor) return;
        m_editor->frame = this;
    }
    addChild(m_editor.get(), 1, kTagEditor);
}

// Gives up the editor for good, hence the cleanup on removal. With m_editor empty, the next switch
// to tab 0 creates a fresh one.
void LineupTabLayer::dropEditor() {
    if (!m_editor) return;
    m_editor->frame = nullptr;
    if (m_editor->getParent() == this) m_editor->removeFromParent(true);
    m_editor = engine::Retained<LineupLayer>();
}

bool LineupTabLayer::takeSavedLineup() {
    if (!m_editor) return false;
    getLineList();
    m_editor->model.updateListToTemp();
    return true;
}

void LineupTabLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    GameApp* app = GameApp::getInstance();
    const int tag = button->getTag();
    // During the lesson step taps are ignored, tabs included, until setGuideCloseOnly has been
    // called; after that the close button alone works, and it moves the guide on before the normal
    // close below.
    if (app->guideStep == LineupModel::kLessonStep) {
        if (!guideCloseOnly || tag != kTagClose) return;
        app->guideStep = kStepAfterLesson;
    }
    // Tags 0 and 1 double as tab indices, so a new button in this menu needs a tag outside that
    // range.
    if (tag >= 0 && tag < kTabs) {
        chgTab(tag);
        return;
    }
    if (tag != kTagClose) return;
    if (m_editor) {
        bool stay = false;
        if (engine::Node* dialog = m_editor->close(&stay)) {
            if (auto* confirm = dynamic_cast<CCDialog*>(dialog)) {
                // Only the two save dialogs report back to this frame; closeDialog tells them
                // apart from other sources by the same tags.
                if (confirm->getTag() == LineupModel::kTagSaveMain || confirm->getTag() == LineupModel::kTagSaveCamp)
                    confirm->pDelegate = this;
            }
            addChild(dialog, kZDialog);
        }
        if (stay) return;
    }
    leave();
}

// scriptTabs is tested first, then streetEntry. Both pop back to the scene below, and the street
// way also sets kReturnFlag. Otherwise the scene is replaced by the home hub, or stays if no hub
// could be made.
void LineupTabLayer::leave() {
    GameApp* app = GameApp::getInstance();
    engine::Director* director = engine::Director::getInstance();
    if (scriptTabs) {
        director->popScene();
        return;
    }
    if (streetEntry) {
        streetEntry = false;
        if (m_editor) m_editor->homeMode = 0;
        director->popScene();
        app->setIntValue(kReturnFlag, 1);
        return;
    }
    if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) director->replaceScene(hub);
}

void LineupTabLayer::closeDialog(int button, int source) {
    if (button != 0 || !m_editor) return;
    if (source != LineupModel::kTagSaveMain && source != LineupModel::kTagSaveCamp) return;
    // Must be set before saveLineup(), which takes it back when the editor refuses the line-up;
    // set afterwards, it would outlast the refusal.
    m_editor->leaveAfterSave = true;
    saveLineup();
}

void LineupTabLayer::saveLineup() {
    if (!m_editor || !LineupModel::cardList()) return;
    // The same checks as the save button: a refused line-up costs no trip.
    if (!m_editor->saveMainLine()) {
        m_editor->leaveAfterSave = false;
        return;
    }
    m_editor->sendSave();
}

void LineupTabLayer::getLineList() {
    GameApp::getInstance()->cleanLineList();
    // The tag check keeps a second request from stacking another loading layer on the first.
    if (!getChildByTag(LoadingLayer::kTag)) addChild(LoadingLayer::createLoading(), kZWait, LoadingLayer::kTag);
    SocketClient::sendInfoById(kRequestLineList);
}
