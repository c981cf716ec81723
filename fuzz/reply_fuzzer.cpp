// Feeds arbitrary bytes to the reply decoder as one received frame. The
// sanitizers report any read past the frame or any undefined arithmetic;
// the checks below catch records whose counts disagree with their lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/ReplyDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto records = decodeReplyFrame(data, size);
    if (records.empty()) std::abort();
    for (const auto& record : records) {
        if (auto* cards = dynamic_cast<MSG_CARDINFO_LIST*>(record.get())) {
            if (cards->iNum != cards->arrCard.size()) std::abort();
        }
        if (auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(record.get())) {
            if (report->arrAwayCard.size() > MSG_GAMEINFO_RESPONSE_LIST::kTeamCardSlots) std::abort();
            if (report->iNewTaskNum > 3) std::abort();
            for (const auto& period : report->arrMatter) {
                for (const auto& possession : period.arrGameInfo) {
                    if (possession.iAwayTurnNum > 3 || possession.iHomeTurnNum > 3) std::abort();
                }
            }
            (void)report->isValid();
        }
        if (auto* teams = dynamic_cast<MSG_TEAMLIST_RESPONSE*>(record.get())) {
            if (teams->iNum > MSG_TEAMLIST_RESPONSE::kClubSlots) std::abort();
        }
    }
    return 0;
}
