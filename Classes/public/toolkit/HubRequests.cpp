/*
 * Sends small keyed requests, opens replies for bounded reading, puts up a screen's wait layer and
 * spaces out refreshes. No state is kept here: the reply, the screen and the stamp belong to the
 * caller.
 */
#include "public/toolkit/HubRequests.h"

#include <utility>

#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/MSG_BASE.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"

FrameReader HubRequests::payloadOf(const MSG_HEAD& reply) {
    auto* record = dynamic_cast<const MSG_BASE*>(&reply);
    if (!record || !record->data) return FrameReader::overBytes(nullptr, 0);
    // The buffer holds the whole frame limit (zeros past the bytes received);
    // the reader stops at the frame's own length.
    return FrameReader::payload(record->data->getBuffer(), CCMutableData::kFrameBytes);
}

void HubRequests::showWaitLayer(engine::Node* screen, int z) {
    if (!screen || screen->getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) screen->addChild(wait, z, LoadingLayer::kTag);
}

void HubRequests::sendWithWord(int id, uint32_t word) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(word, 4);
    // The length goes in last because it is measured from what was added before it: id, session
    // key and word.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

bool HubRequests::refreshDue(int& stamp, int interval) {
    const int now = GameUtil::getTimes();
    // With an interval of 300, a difference of 300 is still too early; 301 passes and moves the
    // stamp.
    if (now - stamp <= interval) return false;
    stamp = now;
    return true;
}
