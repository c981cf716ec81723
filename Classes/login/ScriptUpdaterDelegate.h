#pragma once

// What the resource updater tells its owner, always on the render thread
// (from the updater's message pump, one message a frame).
class ScriptUpdaterDelegate {
public:
    virtual ~ScriptUpdaterDelegate() = default;
    // 0 a local file cannot be created (or a listed name is refused);
    // 1 a network failure; 2 no new version.
    virtual void onError(int errorCode) = 0;
    virtual void onProgress(int percent) = 0;
    // Every listed file is present and matches its digest; the version is
    // recorded and the storage folder is first in the search order.
    virtual void onSuccess() = 0;
    // The code of a check made off the render thread (startCheck, or the
    // second check of update() when it is not 0): ScriptUpdater::checkUpdate's
    // codes.
    virtual void onChecked(int /*code*/) {}
    // A run that fetched as many files as one run takes and left the rest:
    // nothing is recorded, and another run picks up where it stopped.
    virtual void onPartial() {}
};
