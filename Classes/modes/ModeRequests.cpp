/*
 * Builds request frames, sends them under a wait layer, and shows or decodes what comes back. A
 * request passes through start, the caller's payload bytes and then send. The helpers keep no
 * state: whether a request is out is read from the screen's children and the socket client.
 */
#include "modes/ModeRequests.h"

#include "game/results/TitleGetLayer.h"
#include "net/CCMutableData.h"
#include "net/FrameReader.h"
#include "net/SocketClient.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/LoadingLayer.h"

bool ModeRequests::busy(const engine::Node* screen) {
    // A null screen leaves the answer to the client alone.
    return (screen && screen->getChildByTag(LoadingLayer::kTag)) || SocketClient::sockClient() != nullptr;
}

std::unique_ptr<CCMutableData> ModeRequests::start(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

void ModeRequests::send(engine::Node* screen, std::unique_ptr<CCMutableData> request, int waitZ) {
    // A wait layer already up is kept, so a caller can put on its own first, as getPvpInfo does.
    if (screen && !screen->getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) screen->addChild(wait, waitZ, LoadingLayer::kTag);
    }
    // The length is taken from the finished frame, so the payload must be complete before send is
    // called.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

void ModeRequests::toast(engine::Node* screen, const std::string& text, int z) {
    if (!screen) return;
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) screen->addChild(toast, z);
}

CCDialog* ModeRequests::message(engine::Node* screen, const std::string& text, int z, CCDialogDelegate* delegate,
                                int tag) {
    if (!screen) return nullptr;
    CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN);
    if (!dialog) return nullptr;
    dialog->pDelegate = delegate;
    screen->addChild(dialog, z, tag);
    return dialog;
}

void ModeRequests::showTitles(engine::Node* screen, const std::string& text) {
    // size() counts bytes: two show nothing, three open the pop-up.
    if (!screen || text.size() <= kNoTitles) return;
    if (TitleGetLayer* titles = TitleGetLayer::createWithID(text)) screen->addChild(titles, kZTitles);
}

int ModeRequests::shortResult(const MSG_HEAD& reply) {
    // Callers take -1 as "not a short answer" and go on to look for a report.
    if (reply.getMsLength() > kShortReplyBytes) return -1;
    if (const auto* v = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(&reply)) return v->getValidate();
    if (const auto* base = dynamic_cast<const MSG_BASE*>(&reply); base && base->data) {
        FrameReader reader = FrameReader::payload(base->data->getBuffer(), CCMutableData::kFrameBytes);
        return reader.u8();
    }
    // A short reply of neither kind reads as result 0.
    return 0;
}

int ModeRequests::firstPayloadByte(const MSG_HEAD& reply) {
    const auto* base = dynamic_cast<const MSG_BASE*>(&reply);
    if (!base || !base->data) return 0;
    // The buffer holds the whole frame limit; the reader stops at the frame's own length.
    FrameReader reader = FrameReader::payload(base->data->getBuffer(), CCMutableData::kFrameBytes);
    return reader.u8();
}
