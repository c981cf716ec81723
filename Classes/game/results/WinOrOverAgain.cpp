// The result screen's network side: play the same opponent again, the
// diamond energy refill, and the failure dialogs of both.
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "game/replay/VsLayer.h"
#include "game/results/WinOrOverScene.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/RefusalTexts.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

constexpr int kZDialog = 5;
constexpr int kZWaitAgain = 3;
constexpr int kZWaitRefill = 10;
constexpr int kZToast = 10;
constexpr int kZBanner = 10;
constexpr int kZRefillDialog = 10;
constexpr int kZIntro = 5;

// Closing a failure dialog: stay, drop the team list and go home, or drop
// the role record and go home.
constexpr int kStay = 0;
// handleAgainReply passes the server's refusal code straight on as the close action, so these
// values must stay equal to the codes: 1 drops the team list, 2 the role record. closeDialog
// treats every other non-zero value like 2.
constexpr int kDropTeams = 1;
constexpr int kDropRole = 2;
constexpr int kCardLibraryFull = 3;

}  // namespace

// -1 stands for the newest team, whose number is the length of the team list. After a win over the
// newest team updateTeamProgress has already put the real number in iTeamNo, because the list has
// grown by then and its length would name the next opponent. Returns 0 when there is no list.
int WinOrOverScene::againTeam() const {
    if (iTeamNo != -1) return iTeamNo;
    return pApp->teamInfo ? pApp->teamInfo->iNum : 0;
}

// Starts a rematch if the cached energy covers it, else opens the refill popup, which reports back
// through closeDialog. handleRefillReply calls this again once energy is full, so all checks are
// repeated then.
void WinOrOverScene::matchAgain() {
    const int team = againTeam();
    if (team <= 0) {
        // No team list to tell which is the newest team: asking for a guess
        // would play the wrong opponent.
        engine::log("WinOrOverScene: no team to play again");
        return;
    }
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    const int energy = role ? role->iEnergy : 0;
    if (energy < PlayerAttributeUtils::getTeamCostEnergy(team)) {
        if (AddEnergyLayer* refill = AddEnergyLayer::createLayer()) {
            refill->pDelegate = this;
            addChild(refill, kZRefillDialog);
        }
        return;
    }
    // The next result screen reads this in initWithInfo. It keeps iTeamNo as it is, -1 included,
    // while the request needs the resolved number in iAgainTeam.
    pApp->lastChallengeTeam = iTeamNo;
    bAgainDone = false;
    iAgainTeam = team;
    // A wait layer that is already up is kept, so that two never stack under the same tag.
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitAgain, LoadingLayer::kTag);
    }
    sendAgain();
}

// Writes the request in its fixed order: 2 bytes of id, the session key, 4 bytes of team number.
// During guide steps 0 and 2 the id is kRequestAgainGuide plus the step.
void WinOrOverScene::sendAgain() {
    const int step = pApp->guideStep;
    const int id = step == 0 || step == 2 ? kRequestAgainGuide + step : kRequestAgain;
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(id), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(static_cast<unsigned int>(iAgainTeam + kTeamNumberBase), 4);
    // Comes last because the length is measured from everything written before it.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

void WinOrOverScene::sendRefill() {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(kRequestRefill), 2);
    SocketClient::addSessionKey(*request);
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

// Polls once per drawn frame and handles at most one reply each time. Anything that is not the
// rematch reply goes to handleRefillReply.
void WinOrOverScene::draw() {
    engine::ColorLayer::draw();
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestAgain, kRequestRefill}, ui);
    if (!reply) return;
    if (reply->getMsId() == kRequestAgain) {
        handleAgainReply(std::move(reply));
    } else {
        handleRefillReply(std::move(reply));
    }
}

void WinOrOverScene::handleAgainReply(std::unique_ptr<MSG_HEAD> reply) {
    // One intro per request: a second report for it is dropped.
    if (bAgainDone) return;
    if (auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(reply.get())) {
        // The cast has succeeded, so ownership moves from the general pointer to the typed one;
        // without the release both would delete the report.
        reply.release();
        std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> owned(report);
        // Marks the report as a club challenge, the kind for which initWithInfo builds the
        // challenge layout after the new match.
        owned->bPvp = kKindChallenge;
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
            // Energy is taken off only when the report arrives, so a refused request costs nothing
            // in the cached record. The cost is looked up by iAgainTeam, the team that was asked
            // for.
            role->iEnergy -= PlayerAttributeUtils::getTeamCostEnergy(iAgainTeam);
        }
        bAgainDone = true;
        // The report passes to the intro, which hands it to the next match scene.
        if (VsLayer* intro = VsLayer::createWithReport(std::move(owned))) addChild(intro, kZIntro);
        return;
    }
    const auto* refused = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(reply.get());
    // A reply of some other type counts as code 0, which shows a text and stays on this screen.
    const int code = refused ? refused->getValidate() : 0;
    if (code == kCardLibraryFull) {
        // This dialog gets no delegate, so closing it never reaches closeDialog and the player
        // stays here. Passed to showFailure, code 3 would drop the role record and lead home.
        if (CCDialog* dialog = CCDialog::creatWithModel(refusals::kClubMatch.textFor(code), CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(dialog, kZDialog);
        }
        return;
    }
    showFailure(refusals::kClubMatch.textFor(code), code);
}

void WinOrOverScene::handleRefillReply(std::unique_ptr<MSG_HEAD> reply) {
    const auto* result = dynamic_cast<const MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    if (!result) return;
    if (result->ival == 0) {
        if (CCDialog* toast = CCDialog::creatWithModel("购买成功", CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, kZToast);
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
            // The price grows with each purchase and uses the counter before it rises: at 2 this
            // purchase costs 2 x kRefillPricePerBuy and the next one 3 x.
            role->iDiamond -= kRefillPricePerBuy * role->iRoleValue6;
            role->iEnergy = GameUtil::getMaxEnergy();
            role->iRoleValue6 = static_cast<uint16_t>(role->iRoleValue6 + 1);
        }
        // Runs after energy is set to the maximum, otherwise the check in matchAgain would open
        // the refill popup again.
        matchAgain();
    } else {
        showFailure(refusals::kEnergyRefill.textFor(result->ival), kDropRole);
    }
    // Title text can come with a refusal as well as with a success, so it is looked at after both
    // branches.
    if (result->sText.size() > 2) {
        if (TitleGetLayer* banner = TitleGetLayer::createWithID(result->sText)) addChild(banner, kZBanner);
    }
}

void WinOrOverScene::showFailure(const std::string& text, int closeAction) {
    // Set before the dialog exists, because closeDialog reads it when the player dismisses the
    // dialog.
    iCloseAction = closeAction;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

void WinOrOverScene::showNetworkFailure() {
    showFailure(WinOrOverPollingUi::kFailureText, kDropRole);
}

void WinOrOverScene::goHome() {
    if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
}

// Receives the closing of both the failure dialogs and the refill popup. A pending close action
// wins and leaves the screen; otherwise a plain warning, or a non-zero flag, ends here and what
// remains is the wish to buy energy.
void WinOrOverScene::closeDialog(int flag, int value) {
    if (iCloseAction != kStay) {
        if (iCloseAction == kDropTeams) {
            pApp->cleanTeamInfo();
        } else {
            pApp->cleanRoleInfo();
        }
        goHome();
        return;
    }
    if (value == CCDialog::kSourceWarn || flag != 0) return;
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    const int diamonds = role ? role->iDiamond : 0;
    // The same formula as in handleRefillReply, so the balance checked here is the amount deducted
    // there.
    const int price = kRefillPricePerBuy * (role ? role->iRoleValue6 : 0);
    const int energy = role ? role->iEnergy : 0;
    if (diamonds < price) {
        // No delegate on this warning or the one about full energy: closing them changes nothing.
        if (CCDialog* dialog = CCDialog::creatWithModel("钻石不足", CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, kZDialog);
    } else if (energy != GameUtil::getMaxEnergy()) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitRefill, LoadingLayer::kTag);
        sendRefill();
    } else if (CCDialog* dialog = CCDialog::creatWithModel("您的体力已满", CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZDialog);
    }
}
