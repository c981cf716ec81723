/*
 * Drives HttpClient over local connections against small test servers whose handlers pick a reply
 * from the requested path. A handler shapes its Response by chunk size, pause between chunks,
 * number of bytes sent and whether the connection is then held open, which is how slow, cut and
 * silent peers are imitated. The checks keep two outcomes apart: transferred tells whether the
 * exchange ran to its end, while ok() also depends on the status, so a 404 is transferred but not
 * ok. Table-driven tests pass the path, URL or label to the assertion so that a failing row can be
 * told from the others.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "HttpTestServer.h"
#include "RefusingPort.h"
#include "TempDir.h"
#include "TestCertificate.h"
#include "platform/HttpClient.h"

using engine::HttpClient;

namespace {

// The limits are long enough that a healthy local transfer does not reach them; tests that need a
// limit to strike lower that one field on the returned copy.
HttpClient::Options quick() {
    HttpClient::Options o;
    o.connectTimeout = 10;
    o.stallTimeout = 10;
    return o;
}

}  // namespace

TEST(HttpClient, TextBodiesAndStatuses) {
    HttpTestServer server([](const std::string& path) {
        if (path == "/a") return HttpTestServer::ok("1.5.3");
        if (path == "/slow") {
            HttpTestServer::Response r = HttpTestServer::ok(std::string(3000, 'x'));
            // Three chunks with a pause between them make the client assemble the body from
            // several reads instead of one.
            r.chunk = 1000;
            r.pause = std::chrono::milliseconds(5);
            return r;
        }
        return HttpTestServer::status(404, "<html>no</html>");
    });
    struct Case {
        const char* path;
        bool ok;
        long status;
        size_t size;
    };
    const Case cases[] = {
        {"/a", true, 200, 5},
        {"/slow", true, 200, 3000},
        {"/missing", false, 404, 15},
    };
    // One client serves all three rows, so a 404 or a chunked reply must not spoil the request
    // that follows it.
    HttpClient client(quick());
    for (const Case& c : cases) {
        // The body starts non-empty to prove that getText replaces it: appending would give 10
        // characters for "/a" instead of 5.
        std::string body = "stale";
        HttpClient::Result r = client.getText(server.base() + c.path, body);
        EXPECT_EQ(r.ok(), c.ok) << c.path;
        EXPECT_TRUE(r.transferred) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        // The size is checked for the 404 too, so the 15 characters of an error page still reach
        // the caller although ok() is false.
        EXPECT_EQ(body.size(), c.size) << c.path;
    }
}

TEST(HttpClient, FileTransferProgressAndCancel) {
    testutil::TempDir dir;
    const std::string content(5000, 'q');
    // The handler captures content by reference and runs while the server lives, so content has to
    // be declared before the server.
    HttpTestServer server([&](const std::string&) {
        HttpTestServer::Response r = HttpTestServer::ok(content);
        r.chunk = 1000;
        r.pause = std::chrono::milliseconds(5);
        return r;
    });
    HttpClient client(quick());
    // Starting at -1 lets a first progress report of 0 bytes pass the not-decreasing check below.
    int64_t lastReceived = -1;
    HttpClient::Result r = client.getFile(server.base() + "/f", dir.path() + "f", [&](int64_t received, int64_t) {
        EXPECT_GE(received, lastReceived);
        lastReceived = received;
        return true;
    });
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(dir.read("f"), content);
    // The last report must cover the whole file: five chunks of 1000 bytes end at 5000, not at the
    // chunk before.
    EXPECT_EQ(lastReceived, 5000);

    // The callback's refusal ends the transfer as failed.
    HttpClient::Result cancelled =
        client.getFile(server.base() + "/f", dir.path() + "g", [](int64_t received, int64_t) { return received == 0; });
    // The callback accepts reports of 0 bytes and refuses the first one that counts received data,
    // so the transfer is broken off in the middle and not before it starts.
    EXPECT_FALSE(cancelled.transferred);
    EXPECT_FALSE(cancelled.ok());

    // A file that cannot be created fails before any request.
    const size_t before = server.paths().size();
    HttpClient::Result noFile = client.getFile(server.base() + "/f", dir.path() + "no/such/folder/f");
    EXPECT_FALSE(noFile.ok());
    // An unchanged count of recorded paths shows that the server was not asked, which the failed
    // result alone could not tell.
    EXPECT_EQ(server.paths().size(), before);
}

TEST(HttpClient, TransportFailures) {
    RefusingPort refusing;
    HttpTestServer server([](const std::string& path) {
        HttpTestServer::Response r = HttpTestServer::ok(std::string(4000, 'z'));
        // The reply announces 4000 bytes but sends 1000. For "/cut" the connection then closes
        // early; for "/stall" it stays open in silence, so the client's own stall limit has to end
        // it.
        r.sendBytes = 1000;
        r.hold = path == "/stall";
        return r;
    });
    HttpClient::Options o = quick();
    // Shortened from 10 because the "/stall" row has to wait this limit out.
    o.stallTimeout = 1;
    HttpClient client(o);
    // The ftp URL names the port of the running server, so its failure cannot be put down to a
    // refused connection. The file URL names a local path, which a client that allowed that scheme
    // could read without any network.
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x",  // refused
        server.base() + "/cut",                                          // closed short of its length
        server.base() + "/stall",                                        // silent after 1000 bytes
        "file:///etc/hostname",                                          // not a protocol we speak
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/x",
    };
    for (const std::string& url : urls) {
        std::string body;
        HttpClient::Result r = client.getText(url, body);
        EXPECT_FALSE(r.transferred) << url;
        EXPECT_FALSE(r.ok()) << url;
        // Each kind of transport failure must also leave a message, since there may be no usable
        // status to report.
        EXPECT_FALSE(r.error.empty()) << url;
    }
}

TEST(HttpClient, CancelFromAnotherThread) {
    HttpTestServer server([](const std::string&) {
        HttpTestServer::Response r = HttpTestServer::ok(std::string(4000, 'z'));
        // The reply stops after 100 of 4000 bytes and is held open, so the worker is blocked
        // inside getText when the cancel comes.
        r.sendBytes = 100;
        r.hold = true;
        return r;
    });
    HttpClient client(quick());  // a 10 s stall limit: only the cancel can end it soon
    // Set by the progress callback on the worker thread and polled by the test thread, hence
    // atomic. Waiting for it ensures that the cancel hits a transfer that has already received
    // data.
    std::atomic<bool> started{false};
    HttpClient::Result r;
    std::thread worker([&] {
        std::string body;
        r = client.getText(server.base() + "/x", body, [&](int64_t received, int64_t) {
            if (received > 0) started.store(true);
            return true;
        });
    });
    while (!started.load()) std::this_thread::yield();
    client.cancel();
    // The join must come before r is read: the worker assigns r without a lock, and the join is
    // what makes that write visible here.
    worker.join();
    EXPECT_FALSE(r.transferred);
}

TEST(HttpClient, TlsVerifiesPeerAndName) {
    testutil::TempDir dir;
    TestCertificate forLoopback("IP:127.0.0.1");
    // The name differs from the loopback address the client connects to, so this certificate fails
    // the name check even where its issuer is trusted.
    TestCertificate forOtherName("DNS:other.example");
    ASSERT_TRUE(forLoopback.valid());
    ASSERT_TRUE(forOtherName.valid());
    const std::string loopbackCa = dir.write("loopback.pem", forLoopback.certificatePem());
    const std::string otherCa = dir.write("other.pem", forOtherName.certificatePem());

    HttpTestServer loopback([](const std::string&) { return HttpTestServer::ok("secure"); }, &forLoopback);
    HttpTestServer otherName([](const std::string&) { return HttpTestServer::ok("secure"); }, &forOtherName);
    struct Case {
        const char* what;
        const HttpTestServer& server;
        std::string caFile;
        bool accepted;
    };
    // Trust and name are varied separately: only the row with the matching CA file and the
    // matching name may succeed. Dropping either check in the client would let one of the refused
    // rows through.
    const Case cases[] = {
        {"self-signed, not trusted", loopback, "", false},
        {"trusted through the CA file", loopback, loopbackCa, true},
        {"trusted, but for another name", otherName, otherCa, false},
        {"another authority's CA file", loopback, otherCa, false},
    };
    for (const Case& c : cases) {
        HttpClient::Options o = quick();
        o.caFile = c.caFile;
        HttpClient client(o);
        std::string body;
        HttpClient::Result r = client.getText(c.server.base() + "/v", body);
        EXPECT_EQ(r.ok(), c.accepted) << c.what << ": " << r.error;
        // A refused handshake must also keep the reply out of the body, so the text is compared as
        // well as the result.
        EXPECT_EQ(body == "secure", c.accepted) << c.what;
    }
}

// A byte limit holds whatever the peer announces or sends; a trickle that
// never stalls ends at the deadline or below the lowest speed.
TEST(HttpClient, LimitsOfBytesAndTime) {
    HttpTestServer server([](const std::string& path) {
        if (path == "/endless") return HttpTestServer::endless(std::string(1024, 'e'), std::chrono::milliseconds(1));
        if (path == "/trickle") {
            // One byte every 50 ms comes to about 20 bytes a second and 50 seconds in all. The
            // gaps are far below the stall limit of quick(), so only the deadline or the lowest
            // speed can end it early.
            HttpTestServer::Response r = HttpTestServer::ok(std::string(1000, 't'));
            r.chunk = 1;
            r.pause = std::chrono::milliseconds(50);
            return r;
        }
        // The choice goes by the path's length: "/a" has 2 characters and gets 100 bytes,
        // "/bigger" has 7 and gets 5000. The rows with 4999 and 5000 then test both sides of the
        // limit, which itself is still allowed.
        return HttpTestServer::ok(std::string(path.size() > 5 ? 5000 : 100, 'b'));  // "/big" is 5000
    });
    struct Case {
        const char* path;
        int64_t maxBytes;
        long totalTimeout;
        long lowSpeed;
        bool ok;
        bool tooLarge;
    };
    const Case cases[] = {
        {"/a", 100, 0, 0, true, false},
        {"/bigger", 4999, 0, 0, false, true},
        {"/bigger", 5000, 0, 0, true, false},
        {"/endless", 64 * 1024, 0, 0, false, true},
        {"/trickle", 0, 1, 0, false, false},
        {"/trickle", 0, 0, 1000, false, false},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.maxBytes));
        HttpClient::Options o = quick();
        o.totalTimeout = c.totalTimeout;
        o.lowSpeedLimit = c.lowSpeed;
        o.lowSpeedTime = 1;
        HttpClient client(o);
        std::string body;
        HttpClient::Result text = client.getText(server.base() + c.path, body, {}, c.maxBytes);
        EXPECT_EQ(text.ok(), c.ok);
        EXPECT_EQ(text.tooLarge, c.tooLarge);
        // Rows with maxBytes 0 test the time limits, so they have no size to compare with.
        if (c.maxBytes > 0) EXPECT_LE(static_cast<int64_t>(body.size()), c.maxBytes);
        // Text and file transfers deliver to different places, so each row is repeated for a file
        // to show that the limits hold for both.
        HttpClient::Result file = client.getFile(server.base() + c.path, dir.path() + "f", {}, c.maxBytes);
        EXPECT_EQ(file.ok(), c.ok);
        EXPECT_EQ(file.tooLarge, c.tooLarge);
        if (c.maxBytes > 0) EXPECT_LE(static_cast<int64_t>(dir.read("f").size()), c.maxBytes);
    }
}
