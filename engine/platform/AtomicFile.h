#pragma once

#include <string>

namespace engine {

// Replaces a file so that a crash at any moment leaves either the old or
// the new content, never a mix: the content goes to "<path>.tmp" in the
// same folder, is synced to disk, and is renamed over the old file; the
// folder is synced after the rename.
//
// The temporary file is created fresh (a stale one from an earlier crash
// is removed first) with exactly `mode`, independent of the umask, and
// without following a symbolic link planted in its place.
class AtomicFile {
public:
    enum class Stop {
        Never,
        // Simulates a crash after the temporary file is complete but before
        // the rename: write() returns false and the old file is untouched.
        BeforeRename,
    };

    static bool write(const std::string& path, const std::string& content, unsigned mode, Stop stop = Stop::Never);
};

}  // namespace engine
