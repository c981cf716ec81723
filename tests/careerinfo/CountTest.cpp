/*
 * Checks the career statistics page from both ends: the request it sends and the labels it builds
 * from the reply. Each page test first sets the replies, then puts a page into a fresh scene under
 * tag 10000, and the lookup helpers find it again through that tag. Labels are read by tag from
 * the page background, while the title is found by its text. Time formatting is tested separately,
 * without a scene.
 */
#include "InfoFixture.h"

namespace {

using namespace infotest;
using Count = CareerCountScene;

// A 55040 reply (career seconds present) or a 46023 one (none).
Bytes countFrame(unsigned id, const std::string& name, int colour, uint32_t seconds, int hitRate) {
    // The id decides the layout. Only the own-server reply has the four seconds bytes, so for
    // 46023 the seconds argument is dropped and the hit rate follows the colour directly.
    FrameBuilder b{uint16_t(id)};
    b.text8(name).u8(unsigned(colour));
    if (id == Count::kRequestOwnServer) b.u32(seconds);
    b.u16(unsigned(hitRate));
    for (unsigned average : {5u, 123u, 0u, 10u, 999u}) b.u16(average);
    // Highs are single bytes, so 255 is the largest that fits; the total 4000000000 below is past
    // a signed 32-bit range and must still be shown as positive.
    for (unsigned high : {41u, 12u, 3u, 0u, 255u}) b.u8(high);
    for (uint32_t total : {1000u, 0u, 7u, 4000000000u, 1u}) b.u32(total);
    return b.frame();
}

TEST(CareerCountTime, DaysHoursMinutesSeconds) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Days grow to three digits at 100, and a
    // negative time shows as zero.
    const Case cases[] = {{0, "00天00小时00分钟00秒"},   {1, "00天00小时00分钟01秒"},    {59, "00天00小时00分钟59秒"},
                          {3600, "00天01小时00分钟00秒"}, {90061, "01天01小时01分钟01秒"}, {100 * 86400, "100天00小时00分钟00秒"},
                          {-5, "00天00小时00分钟00秒"}};
    for (const Case& c : cases) EXPECT_EQ(Count::getTimeStrBySec(c.seconds), c.shown) << c.seconds;
}

class CountTest : public InfoTest {
protected:
    void openPage(engine::Node* page) {
        engine::Scene* scene = engine::Scene::create();
        // Tag 10000 is what count() looks for; under another tag every lookup would fail.
        scene->addChild(page, 0, 10000);
        open(scene);
    }
    Count* count() const { return running() ? dynamic_cast<Count*>(running()->getChildByTag(10000)) : nullptr; }
    std::string label(int tag) const {
        engine::Node* back = count() ? count()->getChildByTag(Count::kTagBackground) : nullptr;
        auto* l = back ? dynamic_cast<engine::TextLabel*>(back->getChildByTag(tag)) : nullptr;
        // A missing label gives "(none)", which keeps it apart from a label with empty text.
        return l ? l->getString() : "(none)";
    }
    // Takes the first label containing the word for statistics. The page must be open, since
    // count() is used without a null check.
    std::string title() const {
        engine::Node* back = count()->getChildByTag(Count::kTagBackground);
        for (engine::Node* child : back->getChildren()) {
            auto* l = dynamic_cast<engine::TextLabel*>(child);
            if (l && l->getString().find("统计") != std::string::npos) return l->getString();
        }
        return "(none)";
    }
};

// Whose statistics go where: the own server with the key, the national gate without.
TEST_F(CountTest, TheRequestNamesThePlayerOnItsPath) {
    reply(55040, countFrame(55040, "", 1, 0, 0));
    reply(46023, countFrame(46023, "", 1, 0, 0));
    struct Case {
        const char* name;
        std::function<Count*()> make;
        unsigned id;
        Bytes sent;  // the request frame's bytes after the head (and the key, for 55040)
    };
    // The id goes out high byte first. An id of -1 is sent as 0, while 0x80000001 passes through
    // createWithRoleId unchanged.
    const std::vector<Case> cases = {
        {"own, by a negative id", [] { return Count::createWithId(-1, 0); }, 55040, {0, 0, 0, 0}},
        {"another player", [] { return Count::createWithId(77, 0); }, 55040, {0, 0, 0, 77}},
        {"an id past 2^31 from the wire", [] { return Count::createWithRoleId(0x80000001u, 0); }, 55040, {0x80, 0, 0, 1}},
        {"a national period", [] { return Count::createWithId(77, 2); }, 46023, {0, 0, 0, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(c.make());
        const std::vector<Bytes> sent = sentOf(c.id);
        ASSERT_FALSE(sent.empty());
        // Three cases use 55040, so the last frame is the one this page sent.
        const Bytes& r = sent.back();
        // A 46023 request has no session key, so its id comes right after the four-byte head.
        const size_t at = c.id == 55040 ? kPayloadAt : 4;
        ASSERT_EQ(r.size(), at + 4);
        EXPECT_EQ(Bytes(r.begin() + long(at), r.end()), c.sent);
    }
}

// The reply's figures, the title and the running career clock.
TEST_F(CountTest, TheReplyFillsThePageAndTheClockRuns) {
    // The stored 9 must differ from the period 1 passed below, or the title could not show which
    // of them it uses.
    GameApp::getInstance()->setIntValue(Count::kPeriodValue, 9);
    reply(55040, countFrame(55040, "阿龙", 5, 90061, 456));
    reply(46023, countFrame(46023, "远方球员", 3, 0, 1000));
    openPage(Count::createWithId(0, 0));
    EXPECT_EQ(title(), "个人生涯技术统计");
    EXPECT_EQ(label(Count::kTagName), "阿龙");
    EXPECT_EQ(label(Count::kTagHitRate), "45.6%");
    // Averages and the hit rate arrive in tenths: 123 shows as 12.3 and 456 as 45.6%. Highs and
    // totals are shown as sent. The fifteen labels have consecutive tags in wire order.
    const std::vector<std::string> values = {"0.5", "12.3", "0.0", "1.0", "99.9", "41", "12", "3", "0", "255",
                                             "1000", "0", "7", "4000000000", "1"};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(label(Count::kTagFirstValue + int(i)), values[i]) << i;
    EXPECT_EQ(label(Count::kTagClock), "01天01小时01分钟01秒");
    // Sixty frames make one second on the clock, so 120 more take it from 02 to 04.
    frames(60);
    EXPECT_EQ(label(Count::kTagClock), "01天01小时01分钟02秒");
    frames(120);
    EXPECT_EQ(label(Count::kTagClock), "01天01小时01分钟04秒");

    // The national period: its title from the stored period, and no clock.
    openPage(Count::createWithId(77, 1));
    EXPECT_EQ(title(), "全国大赛第9期个人技术统计");
    EXPECT_EQ(label(Count::kTagName), "远方球员");
    EXPECT_EQ(label(Count::kTagHitRate), "100.0%");
    EXPECT_EQ(label(Count::kTagClock), "(none)");
}

}  // namespace
