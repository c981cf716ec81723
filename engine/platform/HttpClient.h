#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Plain blocking HTTP(S) GET over libcurl, meant for worker threads: a call
// returns only when the transfer ended, failed, timed out or was cancelled.
// One client serves one thread at a time; cancel() may come from any thread.
//
// Only http and https are spoken, redirects are not followed, and https
// always verifies the peer's certificate chain and its name (against the
// CA file when one is set, else the system's store): there is no switch to
// turn that off.
class HttpClient {
public:
    struct Options {
        // Seconds to establish the connection; 0 leaves libcurl's default.
        long connectTimeout = 15;
        // Seconds without a received byte after which the transfer is given
        // up; 0 waits for ever.
        long stallTimeout = 15;
        // Seconds for the whole transfer, connect included; 0 no limit. A
        // peer that paces its bytes just inside the stall time-out ends here.
        long totalTimeout = 0;
        // Fewer than lowSpeedLimit bytes a second, averaged over
        // lowSpeedTime seconds, give the transfer up; 0 in either: no check.
        long lowSpeedLimit = 0;
        long lowSpeedTime = 0;
        // A PEM bundle of trusted authorities; empty uses the system store.
        std::string caFile;
    };

    struct Result {
        bool transferred = false;  // the transport reported no error
        bool fileFailed = false;   // getFile: the local file could not be created or written
        bool tooLarge = false;     // the body went past the caller's byte limit
        long status = 0;           // the HTTP status, 0 when none arrived
        std::string error;         // why the transport failed (no URL secrets in it)
        // A completed transfer with a 2xx status.
        bool ok() const { return transferred && status >= 200 && status < 300; }
    };

    // Bytes received so far and the total the server announced (0 unknown).
    // Returning false cancels the transfer.
    using Progress = std::function<bool(int64_t received, int64_t total)>;

    HttpClient();
    explicit HttpClient(Options options);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const Options& options() const { return options_; }
    void setOptions(const Options& options) { options_ = options; }

    // Bodies are limited to `maxBytes` (0: no limit): a longer one, or one
    // announced longer, fails the transfer with tooLarge, whatever the peer
    // sends, so an endless body costs no more than the limit.
    //
    // The body replaces `body`.
    Result getText(const std::string& url, std::string& body, const Progress& progress = {},
                   int64_t maxBytes = 0);
    // The body is written to `path`, created or truncated first; a file
    // that cannot be opened fails without a request (status 0, transferred
    // false). The file stays as far as it got whatever the outcome: the
    // caller decides what to keep.
    Result getFile(const std::string& url, const std::string& path, const Progress& progress = {},
                   int64_t maxBytes = 0);

    // Makes the running transfer (and every later one until resetCancel)
    // end as failed at its next progress tick.
    void cancel() { cancelled_.store(true); }
    void resetCancel() { cancelled_.store(false); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    using Sink = std::function<bool(const char* data, size_t size)>;
    Result perform(const std::string& url, const Sink& sink, const Progress& progress, int64_t maxBytes);

    Options options_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
