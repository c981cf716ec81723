/*
 * Finds files by name and reads them, and manages the folder the program writes to. A relative
 * name is tried under the pairings of search path and resolution folder, and hits are cached until
 * one of those lists changes or the cache is purged. One mutex guards the lists, caches and
 * writable path, while file contents are read and folders made outside it. Methods ending in
 * Locked expect the caller to hold that mutex, which must not be taken twice.
 */
#include "platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/Log.h"
#include "platform/DecodeHook.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty entry stays empty, so that it adds nothing in front of a name; a slash would turn it
// into the file system's root.
std::string withTrailingSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An entry already listed is moved, not doubled: adding "b" at the front of {"a/", "b/"} gives
// {"b/", "a/"}.
void placeEntry(std::vector<std::string>& list, const std::string& raw, bool front) {
    const std::string entry = withTrailingSlash(raw);
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    if (front) {
        list.insert(list.begin(), entry);
    } else {
        list.push_back(entry);
    }
}

// Normalises before comparing, so "a" and "a/" count as one; the first one keeps its place.
std::vector<std::string> uniqueEntries(const std::vector<std::string>& raw) {
    std::vector<std::string> out;
    for (const std::string& r : raw) {
        const std::string entry = withTrailingSlash(r);
        if (std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(entry);
    }
    return out;
}

std::string folderUnderHome(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (home && *home) return withTrailingSlash(home) + withTrailingSlash(name);
    return "./";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) instanceSlot().reset(new FileUtils());
    return instanceSlot().get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// The single empty entries matter: with an empty list the nested search would have no candidate to
// try, and only absolute names would be found.
FileUtils::FileUtils() : searchPaths_{""}, resolutions_{""}, writablePath_("./") {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = uniqueEntries(paths);
    dropCachesLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    placeEntry(searchPaths_, path, front);
    dropCachesLocked();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setResolutionFolders(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolutions_ = uniqueEntries(folders);
    dropCachesLocked();
}

void FileUtils::addResolutionFolder(const std::string& folder, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    placeEntry(resolutions_, folder, front);
    dropCachesLocked();
}

std::vector<std::string> FileUtils::getResolutionFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolutions_;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::resolveLocked(const std::string& filename, std::string& fullPath) {
    if (filename.empty()) return false;
    if (isAbsolutePath(filename)) {
        fullPath = filename;
        return isRegularFile(filename);
    }
    // A cached hit is returned without looking at the disk again, so a file deleted since still
    // counts as found until the caches are dropped. Misses are not cached.
    auto cached = fullPathCache_.find(filename);
    if (cached != fullPathCache_.end()) {
        fullPath = cached->second;
        return true;
    }
    // Search paths outrank resolution folders: with {"p/", "q/"} and {"hd/", ""}, the order for
    // "x" is p/hd/x, p/x, q/hd/x, q/x.
    for (const std::string& root : searchPaths_) {
        for (const std::string& folder : resolutions_) {
            std::string candidate = root + folder + filename;
            if (isRegularFile(candidate)) {
                fullPathCache_[filename] = candidate;
                fullPath = std::move(candidate);
                return true;
            }
        }
    }
    fullPath = filename;
    // The set keeps out repeats while the vector preserves the order of the first misses.
    if (recordMisses_ && missedNames_.insert(filename).second) missed_.push_back(filename);
    return false;
}

std::string FileUtils::resolve(const std::string& filename) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string full;
    resolveLocked(filename, full);
    return full;
}

bool FileUtils::isFileExist(const std::string& filename) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string full;
    return resolveLocked(filename, full);
}

FileUtils::Bytes FileUtils::getFileData(const std::string& filename) {
    std::string full;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        found = resolveLocked(filename, full);
    }
    Bytes data;
    std::FILE* f = found ? std::fopen(full.c_str(), "rb") : nullptr;
    if (!f) {
        bool first = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Each name is logged once until the caches are dropped, so repeated requests for a
            // missing file do not flood the log.
            first = reportedMissing_.insert(filename).second;
        }
        if (first) log("FileUtils: cannot open \"%s\"", filename.c_str());
        return data;
    }
    unsigned char chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        log("FileUtils: cannot read \"%s\"", filename.c_str());
        // A partial file is never returned; a read error looks like an empty file to the caller.
        data.clear();
    }
    return data;
}

FileUtils::Bytes FileUtils::getDecodedFileData(const std::string& filename) {
    Bytes raw = getFileData(filename);
    // A missing file and an empty one do not reach the hook.
    if (raw.empty()) return raw;
    return applyDecodeHook(raw, filename);
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Bytes data = getFileData(filename);
    return std::string(data.begin(), data.end());
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = path.empty() ? std::string("./") : withTrailingSlash(path);
}

void FileUtils::setWritableFolderUnderHome(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = folderUnderHome(name);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    // The path is returned even when its folder cannot be made, so callers notice only when their
    // own write fails.
    if (!createDirectory(path)) log("FileUtils: cannot create the writable folder \"%s\"", path.c_str());
    return path;
}

// Makes each missing parent in turn: "/a/b" tries "/a" and then the whole path. Folders that exist
// keep their mode.
bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), kDirectoryMode) == 0) {
            // Exactly owner-only, whatever the umask.
            ::chmod(partial.c_str(), kDirectoryMode);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    // mkdir reports EEXIST for a plain file too, so the final test makes sure a folder is there.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    dropCachesLocked();
}

void FileUtils::setRecordMisses(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    recordMisses_ = on;
}

std::vector<std::string> FileUtils::takeMissedNames() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Lets a name be recorded again after its list was taken.
    missedNames_.clear();
    return std::exchange(missed_, {});
}

void FileUtils::dropCachesLocked() {
    fullPathCache_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
