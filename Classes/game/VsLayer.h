#pragma once

#include <memory>

#include "game/MatchIntro.h"
#include "node/Layer.h"

struct MSG_GAMEINFO_RESPONSE_LIST;

// The full-court pre-match screen: it shows both line-ups, then starts the
// match scene by itself, which takes the report and the intro over.
class VsLayer : public engine::Layer, public MatchIntro {
public:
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

    // Replaces the running scene with the match scene.
    void startGame();

    std::unique_ptr<MSG_HEAD> takeReport() override;
    engine::Node* introNode() override { return this; }
    void doOpen() override {}

protected:
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> ownedReport;
    const MSG_HEAD* peekedReport = nullptr;
};
