/*
 * Runs one blocking transfer per call. getText and getFile each wrap a destination in a sink and
 * hand it to perform(), which configures a fresh libcurl handle, runs it and turns the outcome
 * into a Result. While it runs, libcurl calls back into writeBody and onProgress, which share a
 * Transfer on perform()'s stack: the first passes bytes to the sink and enforces the size limit,
 * the second watches for silence and asks the caller whether to go on. Both look at the cancel
 * flag, which is the one thing another thread may touch meanwhile.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {

namespace {

// libcurl's global set-up is not thread-safe; it runs once, before the first
// handle of the process, whichever thread makes it.
void initCurlOnce() {
    // Threads that arrive during the first call wait here until it has finished, so none goes on
    // to make a handle from a half-initialized library.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state of one perform() call. The pointers borrow its arguments and the client's flag, which
// outlive the transfer because perform() blocks.
struct Transfer {
    const std::function<bool(const char*, size_t)>* sink;
    const HttpClient::Progress* progress;
    const std::atomic<bool>* cancelled;
    // Stall watch: libcurl's own low-speed check averages over several
    // seconds, so a transfer that went silent is measured from its last byte.
    std::chrono::steady_clock::duration stallLimit{};
    // The clock starts when the struct is made, so a peer that never sends anything is also
    // caught: with a limit of 15 seconds it counts as stalled 15 seconds after this point.
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
    curl_off_t lastReceived = 0;
    bool stalled = false;
    int64_t maxBytes = 0;  // 0: no limit
    int64_t kept = 0;
    bool tooLarge = false;
};

// libcurl treats a return value other than the offered byte count as a write error and ends the
// transfer; that is how cancellation, the size limit and a failing sink all stop it.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->cancelled->load()) return 0;  // a short write aborts the transfer
    // Compares with the room left, which cannot go negative because kept never passes maxBytes.
    // With a limit of 100 and 90 kept, a piece of 10 is accepted and one of 11 is refused whole,
    // so the sink gets none of it.
    if (transfer->maxBytes > 0 && static_cast<int64_t>(bytes) > transfer->maxBytes - transfer->kept) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->kept += static_cast<int64_t>(bytes);
    return (*transfer->sink)(data, bytes) ? bytes : 0;
}

// A non-zero return makes libcurl abort the transfer. It calls this about once a second even when
// no data flows, which lets a silent transfer be noticed, though up to a tick late.
int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->cancelled->load()) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (received != transfer->lastReceived) {
        transfer->lastReceived = received;
        transfer->lastByte = now;
    } else if (transfer->stallLimit.count() > 0 && now - transfer->lastByte >= transfer->stallLimit) {
        transfer->stalled = true;
        return 1;
    }
    // Progress is optional, and calling an empty std::function would throw, hence the test first.
    if (*transfer->progress && !(*transfer->progress)(static_cast<int64_t>(received), static_cast<int64_t>(total)))
        return 1;
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : options_(std::move(options)) {
    initCurlOnce();
}

HttpClient::Result HttpClient::perform(const std::string& url, const Sink& sink, const Progress& progress,
                                       int64_t maxBytes) {
    Result result;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "no transfer handle";
        return result;
    }
    Transfer transfer{&sink, &progress, &cancelled_};
    transfer.stallLimit = std::chrono::seconds(options_.stallTimeout);
    transfer.maxBytes = maxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx answer is therefore the final one: the transfer completes with that status, its body
    // goes to the sink, and ok() is false.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads must not get signals from libcurl's resolver time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.c_str());
    if (options_.connectTimeout > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options_.connectTimeout);
    if (options_.totalTimeout > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, options_.totalTimeout);
    if (options_.lowSpeedLimit > 0 && options_.lowSpeedTime > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedLimit);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedTime);
    }
    // A body announced longer than the limit is refused before it comes.
    if (maxBytes > 0) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // The progress callback also carries cancellation, so it is always on.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.transferred = code == CURLE_OK;
    // The limit can trip in two places: libcurl refuses an announced length, or writeBody stops a
    // body that turned out longer. The latter reaches us as a plain write error, so the flag is
    // needed to tell it apart.
    result.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    // Our own reasons come first, since libcurl knows these cases only as an aborted callback or a
    // failed write. The buffer was zeroed, so a first character of 0 means libcurl left no
    // message.
    if (code != CURLE_OK)
        result.error = transfer.stalled    ? "stalled"
                       : result.tooLarge   ? "too large"
                       : errorBuffer[0]    ? errorBuffer
                                           : curl_easy_strerror(code);
    return result;
}

HttpClient::Result HttpClient::getText(const std::string& url, std::string& body, const Progress& progress,
                                       int64_t maxBytes) {
    // Cleared before the request, so after a failure the body holds just what arrived this time,
    // possibly a part.
    body.clear();
    return perform(
        url,
        [&body](const char* data, size_t size) {
            body.append(data, size);
            return true;
        },
        progress, maxBytes);
}

HttpClient::Result HttpClient::getFile(const std::string& url, const std::string& path, const Progress& progress,
                                       int64_t maxBytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        Result result;
        result.fileFailed = true;
        result.error = "cannot create the file";
        return result;
    }
    std::FILE* f = file.get();
    bool writeFailed = false;
    Result result = perform(
        url,
        [f, &writeFailed](const char* data, size_t size) {
            // Returning false on a short write ends the transfer, so no later successful write can
            // reset the flag.
            writeFailed = std::fwrite(data, 1, size, f) != size;
            return !writeFailed;
        },
        progress, maxBytes);
    // stdio buffers its output, so a full disk may show only at this flush. It overrides a
    // transfer that went well on the network; the HTTP status is kept.
    if (writeFailed || std::fflush(f) != 0) {
        result.transferred = false;
        result.fileFailed = true;
        result.error = "cannot write the file";
    }
    return result;
}

}  // namespace engine
