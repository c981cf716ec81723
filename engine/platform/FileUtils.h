#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Finds resource files by name and reads them.
//
// A relative name is looked up under every search path (in order) and, inside
// each, under every folder of the resolution order (in order); the first
// regular file that exists wins. Search paths and resolution folders are
// kept with a trailing "/" (the empty entry means the current directory,
// which is also the default of both lists). Relative search paths are
// relative to the process's current directory.
//
// Hits are cached; any change of either list drops the cache, and
// purgeCachedEntries() drops it after files were added or removed by hand.
// A name found nowhere is looked for again at its next use (a file may have
// arrived), but never opened; its absence is reported once per name (until
// the cache is next dropped), however often the game asks for it.
//
// All members are safe to call from any thread.
class FileUtils {
public:
    using Bytes = std::vector<unsigned char>;

    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the defaults.
    static void destroyInstance();

    // Search paths. setSearchPaths keeps the given order (a repeated entry is
    // kept once, at its first place). addSearchPath appends, or inserts at
    // the front when `front` is true; a path already in the list moves to
    // the new place, so "put this folder first" always works.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Resolution order: folders tried inside every search path, with the
    // same ordering rules as the search paths.
    void setResolutionFolders(const std::vector<std::string>& folders);
    void addResolutionFolder(const std::string& folder, bool front = false);
    std::vector<std::string> getResolutionFolders() const;

    // The full path of a resource. An absolute name is returned unchanged.
    // A name found nowhere is returned unchanged as well (callers that must
    // know use isFileExist); the empty name gives the empty text.
    std::string resolve(const std::string& filename);

    // True when the name (absolute, or resolved as above) is a regular file.
    bool isFileExist(const std::string& filename);
    static bool isAbsolutePath(const std::string& path);

    // The file's bytes; a missing or unreadable file gives an empty buffer.
    // A missing one is logged at its first read only, an unreadable one at
    // each.
    Bytes getFileData(const std::string& filename);
    // The file's bytes after the process's decode hook (platform/DecodeHook.h):
    // what every property-list and XML reader parses.
    Bytes getDecodedFileData(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);

    // The folder for files the application writes (settings, credentials,
    // downloads), always with a trailing "/". Default: the current
    // directory. getWritablePath creates the folder when it is missing, so
    // callers can open files in it at once (a folder that cannot be created
    // is logged).
    void setWritablePath(const std::string& path);
    // The folder of that name under $HOME (the current directory when $HOME
    // is unset): where a desktop program keeps its files.
    void setWritableFolderUnderHome(const std::string& name);
    std::string getWritablePath() const;

    // Creates a directory and its missing parents; true when it exists after.
    // What it creates is owner-only (kDirectoryMode): the writable folder
    // holds the user's settings and credentials. Existing folders keep
    // their mode.
    static constexpr unsigned kDirectoryMode = 0700;
    static bool createDirectory(const std::string& path);
    // Removes a file; true when it is gone after (a missing file counts).
    static bool removeFile(const std::string& path);

    void purgeCachedEntries();

    // While on, every relative name found nowhere is kept (each once, in the
    // order first missed) until takeMissedNames() hands the list over: how a
    // desktop run learns which resources its folders lack. Off by default.
    void setRecordMisses(bool on);
    std::vector<std::string> takeMissedNames();

private:
    FileUtils();

    bool resolveLocked(const std::string& filename, std::string& fullPath);
    void dropCachesLocked();


    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutions_;
    std::map<std::string, std::string> fullPathCache_;
    std::set<std::string> reportedMissing_;  // names whose absence was logged
    bool recordMisses_ = false;
    std::vector<std::string> missed_;         // recorded misses, in order
    std::set<std::string> missedNames_;       // the same, for the look-up
    std::string writablePath_;
};

}  // namespace engine
