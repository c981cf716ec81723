/*
 * Checks the published version text and, when it calls for an update, downloads the listed files
 * whose digests differ from what is on disk. Control starts in launch, which copies settings into
 * a Snapshot and starts a detached worker; the worker runs checkOn, which must store the version
 * text before runOn reads it. Worker and updater meet in Shared: its mutex covers the strings and
 * the message queue, its atomics cover the flags and figures. Outcomes travel back as Message
 * values that pump takes off the queue one per scheduler tick. checkUpdate is the exception: it
 * runs checkOn directly on the calling thread.
 */
#include "login/ScriptUpdater.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "director/Director.h"
#include "md5/CMD5Checksum.h"
#include "platform/FileCredentialStore.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/PlistReader.h"
#include "platform/SettingsStore.h"
#include "scheduler/Scheduler.h"

namespace {

// Messages from the worker to the render thread. 0-3 are the classic kinds;
// 4 carries a check's code, 5 a run that stopped at its file limit.
enum MessageKind { kSucceeded = 0, kRecordVersion = 1, kProgress = 2, kError = 3, kChecked = 4, kPartial = 5 };

struct Message {
    int kind = 0;
    // The meaning depends on the kind: an onError code for kError, a percentage for kProgress, a
    // check code for kChecked. The text is filled for kSucceeded and kRecordVersion, with the
    // version the run applied.
    int value = 0;
    std::string text;
};

// Runs of every updater take turns: two runs writing the same storage
// folder would fight over its files.
std::mutex& runTurn() {
    static std::mutex turn;
    return turn;
}

// How many workers exist, for waitForIdle.
struct WorkerCount {
    std::mutex mutex;
    std::condition_variable idle;
    // launch raises this before the thread exists and work lowers it as its last step, so a worker
    // that has not been scheduled yet is already counted.
    int count = 0;
};
WorkerCount& workers() {
    static WorkerCount w;
    return w;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // A missing path and a folder both give false, so the caller goes on to download.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool sameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters by hand, so the result does not depend on the locale; other bytes
        // must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Why a listed name is refused, or nullptr. A name is relative, stays in the
// storage folder and spells each folder once (no "", "." or ".." parts, so
// that no two texts name one file); `reserved` are full paths the client
// keeps for itself, compared without case, as some file systems do.
const char* nameProblem(const std::string& name, const std::string& storage,
                        const std::vector<std::string>& reserved) {
    // An embedded NUL is refused because the file calls take c_str(): they would see a shorter
    // name than the one checked here.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return "leaves the storage folder";
    if (name.size() > ScriptUpdater::kMaxNameBytes) return "is too long";
    int depth = 0;
    size_t start = 0;
    // The "<=" gives a trailing slash its own empty part. For "a/" the second round starts at 2,
    // equal to the size, and the empty part is refused; for "a/b" start ends at 4, past the size
    // of 3, and the loop stops.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return "leaves the storage folder";
        if (part.empty() || part == ".") return "is not a plain path";
        // The file name itself counts as a level, so eight parts pass and a ninth is refused.
        if (++depth > ScriptUpdater::kMaxNameDepth) return "is too deep";
        start = end + 1;
    }
    for (const std::string& path : reserved)
        if (sameFileName(storage + name, path)) return "is one of the client's own files";
    return nullptr;
}

// A decimal reading of the leading digits, held below a million.
int decimal(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Capping at each digit keeps the next multiplication by ten within int, however long the
        // digits run. "12a" gives 12 and an empty text gives 0.
        value = std::min(value * 10 + (c - '0'), 999999);
    }
    return value;
}

// "a.b" -> a x 100 + b; a text without a "." reads as itself in both parts.
int versionNumber(const std::string& text) {
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return decimal(text) * 100 + decimal(text);
    // The split is at the last dot, and decimal stops at the first non-digit, so a middle part
    // drops out: "1.2.3" gives 1 x 100 + 3 = 103.
    return decimal(text.substr(0, dot)) * 100 + decimal(text.substr(dot + 1));
}

// The version body without white space, or "" when it is not decimals and dots.
std::string cleanVersion(const std::string& body) {
    std::string out;
    bool digit = false;
    for (char c : body) {
        // White space is dropped wherever it stands, so a reply that ends in a line break still
        // equals the stored version text.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') continue;
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.') {
            return std::string();
        }
        out.push_back(c);
        // Texts of more than 64 kept characters are refused, as is one made of dots alone, by the
        // digit test below.
        if (out.size() > 64) return std::string();
    }
    return digit ? out : std::string();
}

// Listed digests are folded with this because their comparison with GetMD5 is an exact string
// match.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string withSlash(const std::string& path) {
    // An empty path stays empty; adding the slash would turn it into the file system root.
    return !path.empty() && path.back() != '/' ? path + "/" : path;
}

}  // namespace

// What the worker needs, held by the updater and by each worker: the updater
// may go while a worker still runs.
struct ScriptUpdater::Shared {
    // Guards the strings, the queue and dropped. It is not recursive, so neither post nor get may
    // be called while holding it.
    mutable std::mutex mutex;
    std::string packageUrl;
    std::string testListUrl;
    std::string versionUrl;
    std::string storagePath;
    std::string versionText;
    std::deque<Message> messages;
    // Set when the updater goes; from then on post discards what a worker still has to say.
    bool dropped = false;

    // Raised by launch and lowered by the worker; while it is set, checkUpdate, startCheck and
    // update refuse to begin.
    std::atomic<bool> running{false};
    std::atomic<bool> cancelled{false};
    std::atomic<int> queued{0};
    std::atomic<int> current{0};
    // This and done are sums of the listed res_kb values, while queued and current count files.
    std::atomic<int> total{0};
    std::atomic<int> done{0};
    engine::HttpClient http;

    void post(Message m) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!dropped) messages.push_back(std::move(m));
    }
    // The argument is a reference to one of this struct's own strings; it is read after the lock
    // is taken and handed back as a copy.
    std::string get(const std::string& field) const {
        std::lock_guard<std::mutex> lock(mutex);
        return field;
    }
};

namespace {

// Render-thread values a worker takes along (it reads no settings).
struct Snapshot {
    std::string currentVersion;
    std::string downloadedVersion;
    std::string appVersion;
    ScriptUpdater::Limits limits;
    // The client's own files, which no listed name may replace.
    std::vector<std::string> reserved;
};

// Returns the code and leaves telling it to the caller, but posts the errors itself. On a worker,
// a failed check therefore reaches the delegate twice: onError(kErrorNetwork), then
// onChecked(kCheckFailed) on a later tick.
int checkOn(ScriptUpdater::Shared& s, const Snapshot& snap) {
    const std::string versionUrl = s.get(s.versionUrl);
    if (versionUrl.empty()) return ScriptUpdater::kCheckUpdate;
    std::string body;
    engine::HttpClient::Result r = s.http.getText(versionUrl, body, {}, snap.limits.maxVersionBytes);
    // A successful transfer can still carry something else, such as an HTML page; that cleans to
    // "" and counts as a failed check.
    std::string version = r.ok() ? cleanVersion(body) : std::string();
    if (version.empty()) {
        if (r.tooLarge)
            engine::log("update: the version reply is longer than %lld bytes",
                        static_cast<long long>(snap.limits.maxVersionBytes));
        else if (r.ok())
            engine::log("update: the version reply is not a version");
        else
            engine::log("update: version check failed (status %ld, %s)", r.status, r.error.c_str());
        s.post({kError, ScriptUpdater::kErrorNetwork, {}});
        return ScriptUpdater::kCheckFailed;
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.versionText = version;
    }
    // The last part is a resource number and stays out of the comparison with the application.
    // With a reply of "1.2.7" the server side is "1.2", read as 102: application "1.1" (101) is
    // too old, while "1.2" goes on to the text comparison below.
    const size_t dot = version.rfind('.');
    const int server = versionNumber(dot == std::string::npos ? version : version.substr(0, dot));
    const int app = versionNumber(snap.appVersion);
    if (server > app) return ScriptUpdater::kCheckTooOld;
    if (app > server) {
        std::lock_guard<std::mutex> lock(s.mutex);
        // This replaces the shared URL, so later runs of this updater keep using the test list
        // until setPackageUrl changes it. With no test list the normal one stays.
        if (!s.testListUrl.empty()) s.packageUrl = s.testListUrl;
        return ScriptUpdater::kCheckUpdate;
    }
    // Plain text equality, not an ordering: any other text leads to an update, even one with a
    // lower last part.
    if (snap.currentVersion == version) {
        s.post({kError, ScriptUpdater::kErrorNoNewVersion, {}});
        return ScriptUpdater::kCheckNothing;
    }
    return ScriptUpdater::kCheckUpdate;
}

struct Entry {
    std::string name;
    std::string md5;
    int kb = 0;
};

// Fetches the list, queues what differs from disk, then downloads the queue in list order. It
// stops at the first failure and relies on checkOn having stored the version text.
void runOn(ScriptUpdater::Shared& s, const Snapshot& snap) {
    s.queued = 0;
    s.current = 0;
    s.total = 0;
    s.done = 0;
    const std::string version = s.get(s.versionText);
    if (!snap.downloadedVersion.empty() && snap.downloadedVersion == version) {
        s.post({kSucceeded, 0, version});
        return;
    }
    const std::string storage = s.get(s.storagePath);
    const std::string packageUrl = s.get(s.packageUrl);
    const std::string listPath = storage + ScriptUpdater::kListName;
    // The one temporary file of every transfer; a killed run may have left it.
    const std::string temp = storage + ScriptUpdater::kTransferName;
    engine::FileUtils::removeFile(temp);

    // The list also arrives under the temporary name, so a broken transfer does not damage a list
    // already in place.
    engine::HttpClient::Result r = s.http.getFile(packageUrl, temp, {}, snap.limits.maxListBytes);
    if (!r.ok()) {
        engine::FileUtils::removeFile(temp);
        // Cancelling comes from the updater's destructor, so there is nobody left to tell and the
        // failure is not logged.
        if (s.cancelled) return;
        engine::log("update: the list could not be fetched (status %ld, %s)", r.status, r.error.c_str());
        s.post({kError, r.fileFailed ? ScriptUpdater::kErrorCreateFile : ScriptUpdater::kErrorNetwork, {}});
        return;
    }
    if (std::rename(temp.c_str(), listPath.c_str()) != 0) {
        engine::log("update: the list could not be put in place (%s)", std::strerror(errno));
        engine::FileUtils::removeFile(temp);
        s.post({kError, ScriptUpdater::kErrorCreateFile, {}});
        return;
    }

    // Read from the storage folder itself: a list elsewhere in the search
    // order is not the one just fetched.
    const engine::Value list = engine::PlistReader::readFile(listPath);
    // When the root is not a dictionary, array is bound to list itself merely to have a target;
    // the next test turns that case away.
    const engine::Value& array = list.isDictionary() ? list.objectForKey("Res_Array") : list;
    if (!list.isDictionary() || !array.isArray()) {
        engine::log("update: the list has no Res_Array");
        s.post({kError, ScriptUpdater::kErrorNetwork, {}});
        return;
    }

    // Nor the run's own two files.
    std::vector<std::string> reserved = snap.reserved;
    reserved.push_back(temp);
    reserved.push_back(listPath);
    std::vector<Entry> queue;
    bool capped = false;
    int64_t total = 0;
    // The whole list is vetted before the first file is fetched, so one refused name ends the run
    // with no listed file changed.
    for (const engine::Value& item : array.asArray()) {
        Entry e;
        // An item that is not a dictionary gets an empty name, which nameProblem refuses; past
        // that check, item is known to be a dictionary.
        e.name = item.isDictionary() ? item.valueForKey("res_name") : std::string();
        if (const char* problem = nameProblem(e.name, storage, reserved)) {
            // A long name is cut in the log line, not in the check.
            engine::log("update: refused the listed name \"%.80s\": it %s", e.name.c_str(), problem);
            s.post({kError, ScriptUpdater::kErrorCreateFile, {}});
            return;
        }
        e.md5 = lower(item.valueForKey("res_md5"));
        // A missing size counts as 0 and "12.5" as 12. Sizes feed the progress figures and do not
        // decide whether a file is fetched.
        e.kb = item.hasKey("res_kb") ? std::max(0, decimal(item.valueForKey("res_kb"))) : 0;
        const std::string full = storage + e.name;
        // Files already matching are skipped, which lets a new run pick up where a failed or
        // partial one ended.
        if (isRegularFile(full) && CMD5Checksum::GetMD5(full) == e.md5) continue;
        if (static_cast<int>(queue.size()) == ScriptUpdater::kMaxFilesPerRun) {
            capped = true;
            // Goes on instead of breaking, so names past the limit are still vetted. With 301
            // files to fetch, 300 are queued and the run ends as partial; the next run finds those
            // in place and fetches the last one.
            continue;
        }
        total += e.kb;
        queue.push_back(std::move(e));
    }
    s.queued = static_cast<int>(queue.size());
    s.total = static_cast<int>(std::min<int64_t>(total, INT32_MAX));

    // Listed names are relative to the folder of the list. Without a slash in the URL, npos + 1
    // wraps to 0 and the base is empty.
    const std::string base = packageUrl.substr(0, packageUrl.rfind('/') + 1);
    bool wrote = false;
    // Starts at -1 so that a first reading of 0 percent is reported too.
    int lastPercent = -1;
    int64_t done = 0;
    bool failed = false;
    for (const Entry& e : queue) {
        const std::string full = storage + e.name;
        r = s.http.getFile(base + e.name, temp, [&](int64_t received, int64_t) {
            const int percent =
                total > 0 ? static_cast<int>(std::min<int64_t>(100, (received + done) * 100 / total)) : 0;
            // Only changes are worth a message: the pump takes one a frame.
            if (percent != lastPercent) {
                lastPercent = percent;
                s.post({kProgress, percent, {}});
            }
            return true;
        }, snap.limits.maxFileBytes);
        const bool good = r.ok() && CMD5Checksum::GetMD5(temp) == e.md5;
        // Its folders only now: a file that failed leaves nothing behind.
        const bool placed = good && engine::FileUtils::createDirectory(full.substr(0, full.rfind('/'))) &&
                            std::rename(temp.c_str(), full.c_str()) == 0;
        if (!placed) {
            // Saved at once, because removing the temporary file and logging may overwrite errno.
            const int renameError = errno;
            engine::FileUtils::removeFile(temp);
            failed = true;
            if (s.cancelled) break;
            if (good)
                engine::log("update: \"%s\" could not be put in place (%s)", e.name.c_str(), std::strerror(renameError));
            else if (r.ok())
                engine::log("update: \"%s\" does not match its digest", e.name.c_str());
            else
                engine::log("update: \"%s\" failed (status %ld, %s)", e.name.c_str(), r.status, r.error.c_str());
            // A file that arrived intact but could not be moved is a local fault, like a failed
            // write; a wrong digest is reported as a network error.
            s.post({kError, (r.fileFailed || good) ? ScriptUpdater::kErrorCreateFile : ScriptUpdater::kErrorNetwork, {}});
            break;
        }
        wrote = true;
        done += e.kb;
        s.done = static_cast<int>(std::min<int64_t>(done, INT32_MAX));
        s.current += 1;
    }
    // Comes before the failure return because files placed earlier in a failed run stay on disk,
    // and cached lookups must not hide them.
    if (wrote) engine::FileUtils::getInstance()->purgeCachedEntries();
    if (failed) return;
    // No version is recorded here, so the next check still sees a difference and a further run can
    // fetch the rest.
    if (capped) {
        s.post({kPartial, 0, {}});
        return;
    }
    // The order matters: pump stores the version as downloaded on one tick, then on a later one
    // makes it current and clears the downloaded key. Reversed, that key would stay set. An empty
    // queue ends here too, so a version whose files are already in place is still recorded.
    s.post({kRecordVersion, 0, version});
    s.post({kSucceeded, 0, version});
}

void work(std::shared_ptr<ScriptUpdater::Shared> s, Snapshot snap, bool download) {
    {
        std::lock_guard<std::mutex> turn(runTurn());
        // Tested after the wait for the turn, as the updater may have gone meanwhile, and again
        // after the check, before any download begins.
        if (!s->cancelled) {
            const int code = checkOn(*s, snap);
            if (!download || code != ScriptUpdater::kCheckUpdate) {
                s->post({kChecked, code, {}});
            } else if (!s->cancelled) {
                runOn(*s, snap);
            }
        }
        s->running = false;
    }
    // The share is given up before the count drops, so when waitForIdle sees zero this worker no
    // longer holds any Shared.
    s.reset();
    WorkerCount& w = workers();
    std::lock_guard<std::mutex> lock(w.mutex);
    --w.count;
    w.idle.notify_all();
}

}  // namespace

std::string ScriptUpdater::urlFor(const std::string& host, const char* path) {
    if (host.empty()) return std::string();
    // Several trailing slashes go as well: both paths declared in the class begin with one.
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

ScriptUpdater::ScriptUpdater(const std::string& packageUrl, const std::string& versionFileUrl,
                             const std::string& storagePath)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->packageUrl = packageUrl;
    m_shared->versionUrl = versionFileUrl;
    m_shared->storagePath = withSlash(storagePath);
    const std::string suffix = kPackagePath;
    // Keeps what precedes kPackagePath and appends kTestListPath. For a URL with another ending
    // the test list stays empty, and a later setPackageUrl does not derive it again.
    if (packageUrl.size() >= suffix.size() &&
        packageUrl.compare(packageUrl.size() - suffix.size(), suffix.size(), suffix) == 0)
        m_shared->testListUrl = packageUrl.substr(0, packageUrl.size() - suffix.size()) + kTestListPath;
    // The callback captures this as a raw pointer, so the destructor has to unschedule it.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { pump(dt); }, this, 0, false);
}

ScriptUpdater::~ScriptUpdater() {
    // peekInstance may give null at shutdown, when there is no scheduler left to leave.
    if (engine::Director* director = engine::Director::peekInstance())
        director->getScheduler()->unscheduleUpdate(this);
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Set before the cancel below, so whatever the interrupted worker posts is discarded. The
        // worker is not joined; it ends by itself on its own share.
        m_shared->dropped = true;
        m_shared->messages.clear();
    }
    m_shared->cancelled = true;
    m_shared->http.cancel();
}

ScriptUpdater::Limits ScriptUpdater::Limits::fromSettings() {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // Falls back per setting and casts to the type of its default. A 0 in the settings therefore
    // cannot lift a limit; that takes setLimits.
    const auto positive = [settings](const char* key, auto fallback) {
        const int value = settings->getIntegerForKey(key, 0);
        return value > 0 ? static_cast<decltype(fallback)>(value) : fallback;
    };
    Limits defaults;
    Limits limits;
    limits.maxVersionBytes = positive("UPDATE_MAX_VERSION_BYTES", defaults.maxVersionBytes);
    limits.maxListBytes = positive("UPDATE_MAX_LIST_BYTES", defaults.maxListBytes);
    limits.maxFileBytes = positive("UPDATE_MAX_FILE_BYTES", defaults.maxFileBytes);
    limits.transferTimeout = positive("UPDATE_TRANSFER_TIMEOUT", defaults.transferTimeout);
    limits.minSpeed = positive("UPDATE_MIN_SPEED", defaults.minSpeed);
    limits.minSpeedTime = positive("UPDATE_MIN_SPEED_TIME", defaults.minSpeedTime);
    return limits;
}

namespace {

// Must run on the thread that owns the settings, before the worker starts.
Snapshot takeSnapshot(const ScriptUpdater::Limits& limits) {
    Snapshot snap;
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    snap.currentVersion = settings->getStringForKey(ScriptUpdater::kCurrentVersionKey);
    snap.downloadedVersion = settings->getStringForKey(ScriptUpdater::kDownloadedVersionKey);
    snap.appVersion = engine::PlistReader::readDictionaryFromFile("Info.plist").valueForKey("CFBundleVersion");
    snap.limits = limits;
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // Both the path the settings store reports and its standard name in the writable folder are
    // listed, in case they differ.
    snap.reserved = {settings->getFilePath(), writable + engine::SettingsStore::kFileName,
                     writable + engine::FileCredentialStore::kFileName};
    return snap;
}

}  // namespace

// Runs at the start of a check or run, so a time-out, limit or CA file set during one counts from
// the next.
void ScriptUpdater::applyOptions() {
    engine::HttpClient::Options options;
    options.connectTimeout = static_cast<long>(m_connectionTimeout);
    options.stallTimeout = static_cast<long>(m_stallTimeout);
    options.totalTimeout = m_limits.transferTimeout;
    options.lowSpeedLimit = m_limits.minSpeed;
    options.lowSpeedTime = m_limits.minSpeedTime;
    options.caFile = m_caFile;
    m_shared->http.setOptions(options);
}

// Callers test isRunning first. The flag is raised before the thread starts, so a second call in
// the same frame is turned away.
void ScriptUpdater::launch(bool download) {
    Snapshot snap = takeSnapshot(m_limits);
    applyOptions();
    m_shared->running = true;
    {
        WorkerCount& w = workers();
        std::lock_guard<std::mutex> lock(w.mutex);
        ++w.count;
    }
    std::thread(work, m_shared, std::move(snap), download).detach();
}

int ScriptUpdater::checkUpdate() {
    if (isRunning()) return kCheckFailed;  // the worker owns the transfer handle now
    Snapshot snap = takeSnapshot(m_limits);
    applyOptions();
    // Errors from checkOn are still queued here and reach the delegate on a later tick, after the
    // code has been returned.
    const int code = checkOn(*m_shared, snap);
    if (code != kCheckFailed) setSearchPath();
    return code;
}

void ScriptUpdater::startCheck() {
    if (isRunning()) return;
    launch(false);
}

void ScriptUpdater::update() {
    if (isRunning()) return;
    if (getPackageUrl().empty() || getVersionFileUrl().empty()) {
        // Posted rather than called, so the delegate is not entered from within update().
        m_shared->post({kChecked, kCheckNothing, {}});
        return;
    }
    // Must precede launch, whose snapshot reads this key: the run then compares the files on disk
    // with the list instead of relying on an earlier record.
    engine::SettingsStore::getInstance()->setStringForKey(kDownloadedVersionKey, "");
    launch(true);
}

bool ScriptUpdater::isRunning() const {
    // False means the worker is done, not that its messages have been delivered; they may still
    // wait for pump.
    return m_shared->running.load();
}

// These getters return copies made under the lock, since a check may replace the package URL and
// the version text from the worker.
std::string ScriptUpdater::getPackageUrl() const { return m_shared->get(m_shared->packageUrl); }
std::string ScriptUpdater::getStoragePath() const { return m_shared->get(m_shared->storagePath); }
std::string ScriptUpdater::getVersionFileUrl() const { return m_shared->get(m_shared->versionUrl); }
std::string ScriptUpdater::getVersionText() const { return m_shared->get(m_shared->versionText); }

void ScriptUpdater::setPackageUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->packageUrl = url;
}
void ScriptUpdater::setTestListUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->testListUrl = url;
}
// Meant to be changed between runs: a run copies the folder at its start, while pump reads it
// again for the search path and for removing the list.
void ScriptUpdater::setStoragePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->storagePath = withSlash(path);
}
void ScriptUpdater::setVersionFileUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->versionUrl = url;
}

std::string ScriptUpdater::getVersion() const {
    return engine::SettingsStore::getInstance()->getStringForKey(kCurrentVersionKey);
}

void ScriptUpdater::deleteVersion() {
    // The fetched version is not empty, so it cannot equal this; the next check with a matching
    // application version answers kCheckUpdate.
    engine::SettingsStore::getInstance()->setStringForKey(kCurrentVersionKey, "");
}

int ScriptUpdater::getTotalSize() const { return m_shared->total.load(); }
int ScriptUpdater::getDoneSize() const { return m_shared->done.load(); }
int ScriptUpdater::getQueuedCount() const { return m_shared->queued.load(); }

void ScriptUpdater::setSearchPath() {
    engine::FileUtils::getInstance()->addSearchPath(getStoragePath(), true);
}

bool ScriptUpdater::waitForIdle(std::chrono::milliseconds limit) {
    WorkerCount& w = workers();
    std::unique_lock<std::mutex> lock(w.mutex);
    // The predicate covers spurious wake-ups and returns at once when no worker exists. Called on
    // the render thread, this holds up pump, so messages stay queued meanwhile.
    return w.idle.wait_for(lock, limit, [&] { return w.count == 0; });
}

void ScriptUpdater::pump(float) {
    Message m;
    {
        // The lock ends with this block, before the delegate is called: a delegate that asks for a
        // URL or starts an update takes the same mutex and would deadlock.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->messages.empty()) return;
        m = std::move(m_shared->messages.front());
        m_shared->messages.pop_front();
    }
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // Each case ends with the delegate, which may delete this updater.
    switch (m.kind) {
        case kSucceeded:
            settings->setStringForKey(kCurrentVersionKey, m.text);
            settings->setStringForKey(kDownloadedVersionKey, "");
            // The version is flushed and the search path set before onSuccess, so the delegate can
            // load the new files right away and the record does not depend on what it does.
            settings->flush();
            setSearchPath();
            engine::FileUtils::removeFile(getStoragePath() + kListName);
            if (m_delegate) m_delegate->onSuccess();
            break;
        case kRecordVersion:
            settings->setStringForKey(kDownloadedVersionKey, m.text);
            settings->flush();
            break;
        case kProgress:
            if (m_delegate) m_delegate->onProgress(m.value);
            break;
        case kError:
            if (m_delegate) m_delegate->onError(m.value);
            break;
        case kChecked:
            // Any answered check, even "nothing new" or "too old", puts the storage folder in the
            // search order, so files from earlier runs are found. A failed check leaves the order
            // alone.
            if (m.value != kCheckFailed) setSearchPath();
            if (m_delegate) m_delegate->onChecked(m.value);
            break;
        case kPartial:
            // Files placed so far become findable, but both version settings stay untouched
            // because the set is incomplete.
            setSearchPath();
            engine::FileUtils::removeFile(getStoragePath() + kListName);
            if (m_delegate) m_delegate->onPartial();
            break;
        default:
            break;
    }
}
