// The player review walls: a model's reviews, posting (three free a day,
// then 50 diamonds each, 1800 s apart) and praising (five a day).
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "TextCheck.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
// Refusals of a post.
constexpr int kPostCooling = 1;
constexpr int kPostTooLong = 2;
constexpr int kPostDiamonds = 3;
constexpr int kPostBanned = 4;
// Refusals of a praise.
constexpr int kPraiseLimit = 1;
constexpr int kPraiseUnknown = 2;

uint32_t now() { return uint32_t(std::time(nullptr)); }

}  // namespace

// Returns a copy made while the lock is held, so the caller can walk it without the mutex.
std::vector<StandInServer::Review> StandInServer::reviews() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reviews;
}

// The daily counters have no timer: they are zeroed by the first request of a new UTC day, so call
// this before reading or raising them. lastReviewTime is left alone, so the wait between posts
// runs on across midnight.
void StandInServer::settleReviews(ClubState& club, uint32_t time) {
    const uint32_t day = time / kSecondsPerDay;
    if (club.reviewDay == day) return;
    club.reviewDay = day;
    club.reviewPosts = 0;
    club.reviewPraises = 0;
}

StandInServer::Bytes StandInServer::reviewList(FrameReader& payload, const Session* session) {
    const uint32_t model = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const uint32_t time = now();
    settleReviews(*club, time);
    // The min keeps the unsigned subtraction from wrapping if the clock has gone back; the wait
    // then counts as just begun.
    const uint32_t since = time - std::min(time, club->lastReviewTime);
    // A lastReviewTime of 0 means no post yet, hence no wait. With 1800 s to wait, a post 600 s
    // ago leaves 1200.
    const uint32_t cooling = club->lastReviewTime == 0 || since >= uint32_t(kReviewCooling) ? 0 : kReviewCooling - since;
    FrameBuilder reply(kReviewList);
    reply.u32(cooling).u16(club->reviewPosts).u16(club->reviewPraises);
    // The newest first, as many as the frame holds.
    ListInFrame list(reply, 2, 0);
    // Posts are appended, so walking backwards gives the newest first. A cut request gets the
    // counters and an empty list.
    for (auto it = m_reviews.rbegin(); !payload.cut() && it != m_reviews.rend(); ++it) {
        if (it->model != model) continue;
        if (!list.add(FrameBuilder(kReviewList).u32(it->id).u16(it->praises).text32(it->text).u32(it->time).text16(it->author)))
            break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::postReview(FrameReader& payload, const Session* session) {
    const uint32_t model = payload.u32();
    const std::string text = payload.text16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    // Reads reviewPosts when called, so a success reports the count with the new post in it.
    const auto answer = [club](int result) {
        return FrameBuilder(kPostReview).u8(uint32_t(result)).u16(club->reviewPosts).frame();
    };
    const uint32_t time = now();
    settleReviews(*club, time);
    size_t characters = 0;
    // A cut request, empty text and text that fails the UTF-8 count all share the refusal for
    // excess length.
    if (payload.cut() || text.empty() || !textcheck::utf8Characters(text, characters) || characters > kLongestReview) {
        return answer(kPostTooLong);
    }
    if (club->lastReviewTime != 0 && time - std::min(time, club->lastReviewTime) < uint32_t(kReviewCooling)) {
        return answer(kPostCooling);
    }
    Scenario::Role& role = club->club.role;
    // Taken before the count is raised: with three free, counts 0 to 2 post free and the fourth
    // pays. Diamonds are deducted only once every refusal is past.
    const bool paid = club->reviewPosts >= kFreeReviews;
    if (paid && role.diamonds < kReviewPrice) return answer(kPostDiamonds);
    // An empty entry would be found in any text and block every post, so it is skipped. Matches
    // inside longer words count too.
    for (const std::string& word : m_bannedWords) {
        if (!word.empty() && text.find(word) != std::string::npos) return answer(kPostBanned);
    }
    if (paid) role.diamonds -= kReviewPrice;
    ++club->reviewPosts;
    club->lastReviewTime = time;
    m_reviews.push_back({m_nextReviewId++, model, 0, time, club->club.name, text});
    changed();
    return answer(0);
}

StandInServer::Bytes StandInServer::praiseReview(FrameReader& payload, const Session* session) {
    const uint32_t id = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleReviews(*club, now());
    const auto answer = [club](int result) {
        return FrameBuilder(kPraiseReview).u8(uint32_t(result)).u16(club->reviewPraises).frame();
    };
    // Tested before the lookup, so a club at its limit gets this answer even for an unknown id.
    if (club->reviewPraises >= kPraisesPerDay) return answer(kPraiseLimit);
    auto review = std::find_if(m_reviews.begin(), m_reviews.end(), [id](const Review& r) { return r.id == id; });
    if (payload.cut() || review == m_reviews.end()) return answer(kPraiseUnknown);
    // Stops at 65535, as the list sends praises as a u16; the club's praise is still used up.
    if (review->praises < 0xFFFF) ++review->praises;
    ++club->reviewPraises;
    changed();
    return answer(0);
}
