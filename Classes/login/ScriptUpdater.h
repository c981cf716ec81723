#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "login/ScriptUpdaterDelegate.h"

// Brings the downloadable resources (screen scripts, tables, images) up to
// the version the update server publishes, into the storage folder, which
// then goes first in the resource search order.
//
// Nothing of it blocks the render thread: checks and runs happen on a
// worker thread, whose outcome comes back through a message pump that the
// scheduler runs every frame (at most one message a frame) and that alone
// touches the settings, the search paths and the delegate.
//
// The update host is not trusted with the client's memory, disk or time:
// the version text, the list and each file have a byte limit, and each
// transfer a deadline and a lowest speed besides the stall time-out
// (Limits, settings with defaults).
//
// What a run writes is checked before it can be found: each file arrives
// under one temporary name in the storage folder (a run removes what a
// killed process left there) and is moved to its listed name, its folders
// made, only when its digest matches the list. Listed names are refused
// (error 0, the run stops) when they would leave the storage folder, are
// longer or deeper than kMaxNameBytes / kMaxNameDepth, or name one of the
// client's own stores (the settings, the credentials). One run at a time
// per process: a run that starts while an earlier one (of an updater
// already gone) is still ending waits for it on its worker thread.
//
// Lifetime: the worker holds its own share of the state, so the updater may
// go at any time; going, it cancels its run and drops its messages.
class ScriptUpdater {
public:
    // checkUpdate's codes.
    static constexpr int kCheckUpdate = 0;
    static constexpr int kCheckFailed = 1;
    static constexpr int kCheckNothing = 2;
    static constexpr int kCheckTooOld = 3;
    // onError's codes.
    static constexpr int kErrorCreateFile = 0;
    static constexpr int kErrorNetwork = 1;
    static constexpr int kErrorNoNewVersion = 2;

    static constexpr int kMaxFilesPerRun = 300;
    // A listed name: at most this many bytes and folder levels ("a/b/c" is 3).
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr int kMaxNameDepth = 8;
    // Where every transfer is written before its check, in the storage folder.
    static constexpr const char* kTransferName = "update_transfer.download";

    // What one host may cost. Byte limits and seconds of 0 mean no limit.
    struct Limits {
        int64_t maxVersionBytes = 64 * 1024;
        int64_t maxListBytes = 1024 * 1024;
        int64_t maxFileBytes = 64 * 1024 * 1024;
        // Seconds for a whole transfer.
        long transferTimeout = 600;
        // Fewer bytes a second than this, over minSpeedTime seconds, end a
        // transfer that trickles without ever stalling.
        long minSpeed = 1024;
        long minSpeedTime = 30;
        // The settings "UPDATE_MAX_VERSION_BYTES", "UPDATE_MAX_LIST_BYTES",
        // "UPDATE_MAX_FILE_BYTES", "UPDATE_TRANSFER_TIMEOUT",
        // "UPDATE_MIN_SPEED" and "UPDATE_MIN_SPEED_TIME"; a value not above
        // 0 keeps the default.
        static Limits fromSettings();
    };

    static constexpr const char* kVersionPath = "/index.php/Public/version/platform/qorvandroid";
    static constexpr const char* kPackagePath = "/Uploads/luaUpdate_qorvandroid1/update_list.plist";
    static constexpr const char* kTestListPath = "/Uploads/luaUpdate_testnew/update_list.plist";
    static constexpr const char* kListName = "update_list.plist";
    static constexpr const char* kCurrentVersionKey = "current-version-code";
    static constexpr const char* kDownloadedVersionKey = "downloaded-version-code";

    // A host setting's URL with a path: empty stays empty (not configured);
    // a trailing "/" of the host is dropped.
    static std::string urlFor(const std::string& host, const char* path);

    ScriptUpdater(const std::string& packageUrl, const std::string& versionFileUrl, const std::string& storagePath);
    virtual ~ScriptUpdater();
    ScriptUpdater(const ScriptUpdater&) = delete;
    ScriptUpdater& operator=(const ScriptUpdater&) = delete;

    // Fetches the version text and compares (the codes above). Blocks the
    // calling thread for the fetch; the login step uses startCheck instead.
    virtual int checkUpdate();
    // The same check on a worker thread; the code arrives as onChecked.
    void startCheck();
    // Checks again and, on 0, downloads on a worker thread. With a URL not
    // configured there is nothing to fetch: onChecked(2).
    virtual void update();
    bool isRunning() const;

    void setDelegate(ScriptUpdaterDelegate* delegate) { m_delegate = delegate; }
    std::string getPackageUrl() const;
    void setPackageUrl(const std::string& url);
    // The list fetched instead when this application is newer than the server's.
    void setTestListUrl(const std::string& url);
    std::string getStoragePath() const;
    void setStoragePath(const std::string& path);
    std::string getVersionFileUrl() const;
    void setVersionFileUrl(const std::string& url);
    // Seconds; 0 leaves the HTTP client's default.
    void setConnectionTimeout(unsigned timeout) { m_connectionTimeout = timeout; }
    unsigned getConnectionTimeout() const { return m_connectionTimeout; }
    // Seconds without a byte after which a transfer is given up; 0 never.
    void setStallTimeout(unsigned timeout) { m_stallTimeout = timeout; }
    // Trusted authorities for https (PEM); empty: the system's.
    void setCaFile(const std::string& path) { m_caFile = path; }
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& getLimits() const { return m_limits; }

    // The version text of the last applied update ("current-version-code").
    std::string getVersion() const;
    void deleteVersion();
    // The version text the last check fetched.
    std::string getVersionText() const;
    // The figures of the current or last run.
    int getTotalSize() const;
    int getDoneSize() const;
    int getQueuedCount() const;

    // Puts the storage folder first in the resource search order (once).
    void setSearchPath();

    // Until no run or check of any updater is going (true), or the limit
    // passes (false). For an orderly shutdown and for tests.
    static bool waitForIdle(std::chrono::milliseconds limit);

    // The worker's share of the state (defined in the .cpp).
    struct Shared;

private:
    void pump(float dt);
    void launch(bool download);
    void applyOptions();

    std::shared_ptr<Shared> m_shared;
    unsigned m_connectionTimeout = 0;
    unsigned m_stallTimeout = 15;
    std::string m_caFile;
    Limits m_limits;
    ScriptUpdaterDelegate* m_delegate = nullptr;  // not owned
};
