#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/replay/MatchIntro.h"
#include "node/Layer.h"

namespace engine {
class Scene;
class Sprite;
}

struct MSG_GAMEINFO_RESPONSE_LIST;
struct MSG_GAMECARD_INFO;

// The full-court pre-match screen: both clubs slide in with their line-ups,
// the VS mark slams down, and 2.3 s after it was built it starts the match
// scene by itself, which takes the report and the intro over and later
// asks it to open like a curtain. It swallows every touch while it shows.
class VsLayer : public engine::Layer, public MatchIntro {
public:
    // Children by tag.
    static constexpr int kTagTopBand = 2000;
    static constexpr int kTagTopBandRight = 2001;  // the three-a-side bottom band
    static constexpr int kTagBottomBandLeft = 2003;
    static constexpr int kTagBottomBandRight = 2004;
    static constexpr int kTagFirstLogo = 2005;
    static constexpr int kTagSecondLogo = 2006;
    static constexpr int kTagVsMark = 2007;
    static constexpr int kTagFirstBoxes = 2010;   // name, level, strength
    static constexpr int kTagSecondBoxes = 2013;  // name, level, strength
    static constexpr int kTagFirstCards = 10000;  // + the slot of the intro order
    static constexpr int kTagSecondCards = 20000;
    static constexpr int kCardsShown = 5;
    static constexpr float kStartAfter = 2.3f;

    // The hand-over form the program's own screens use: the report was taken
    // off the reply queue by the caller's poller. The caller adds the layer
    // at z 5 of its own layer, after writing the report's match kind.
    static VsLayer* createWithReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report);
    // The script form: built from the newest record of the reply queue,
    // which stays queued until the match scene takes it.
    static VsLayer* createByLua();

    VsLayer();
    ~VsLayer() override;
    bool initWithMsg();
    bool initWithMsg(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report);
    const char* describe() const override { return "VsLayer"; }

    // The report the intro shows (handed over or still queued), or null.
    const MSG_GAMEINFO_RESPONSE_LIST* report() const;

    // The slots of the intro: indexes into `cards` (at most `count` of
    // them), weakest first by attack + defence + assist; equal powers keep
    // the list order.
    static std::vector<int> introOrder(const std::vector<MSG_GAMECARD_INFO>& cards, int count);

    // Replaces the running scene with the match scene.
    void startGame();

    std::unique_ptr<MSG_HEAD> takeReport() override;
    engine::Node* introNode() override { return this; }
    void doOpen() override;

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void doMenu(engine::Node* sender);
    void vsSound();
    void cardSound();
    void showStar();
    void showNode(engine::Node* node);
    void removeSelf(engine::Node* node);

protected:
    // Builds the screen from report() and starts the intro.
    virtual void buildIntro();
    // The match scene this intro opens, with the intro as its sender: the
    // armature-drawn one when `armature`.
    virtual engine::Scene* matchScene(bool armature);
    // The card faces of one team at their starting place, by the intro
    // order: tags `firstTag` + slot, z `z`; the slots' card indexes.
    std::vector<int> addCards(const std::vector<MSG_GAMECARD_INFO>& cards, int count, int firstTag, float x, float y,
                              int z, bool firstTeam, bool logModels);
    // One information box with its label: centred, or towards the middle
    // of the window (1: the right edge of a left-hand box, -1: the left edge).
    engine::Node* addBox(int tag, const engine::Vec2& anchor, const engine::Vec2& position, const std::string& text,
                         int towardsMiddle = 0);
    // Both teams' name, level and strength boxes at those heights, sliding
    // in to `inset` points from the middle.
    void addBoxes(const std::vector<float>& heights, float inset, bool alignInward);
    // The cards' flight: slot i times and places as slot i + `slotOffset`
    // of the full court; `spread` the pile's distance from the middle.
    void fanCards(size_t firstCount, size_t secondCount, int slotOffset, float spread, float y);
    void addMenu();
    void blockTouches();
    void openBoxes();
    static engine::Sprite* addPicture(engine::Node* parent, const char* file, int tag, int z,
                                      const engine::Vec2& anchor, const engine::Vec2& position);
    void addVsMark(const engine::Vec2& position);
    // The VS mark's slam, the star burst, its glow and the start, common to both courts.
    void runVsMarkAndStart();
    void openCards(int count);

    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> ownedReport;
    const MSG_HEAD* peekedReport = nullptr;
    // Moving into the match scene enters the stage again: the music and the
    // cache purge belong to the first entry only.
    bool bEnteredOnce = false;
};
