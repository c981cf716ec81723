#include "platform/SettingsStore.h"

#include <cstdio>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) {
        instanceSlot().reset(new SettingsStore(FileUtils::getInstance()->getWritablePath() + kFileName));
    }
    return instanceSlot().get();
}

void SettingsStore::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), values_(Value::Dictionary()) {
    // Our own file, never a shipped resource: it is not passed through the
    // resource decode hook.
    std::string text;
    if (!readWholeFile(path_, text)) {
        log("SettingsStore: no settings at \"%s\", starting empty", path_.c_str());
        return;
    }
    Value loaded = PlistReader::readBytes(text);
    if (!loaded.isDictionary()) {
        log("SettingsStore: settings at \"%s\" are unreadable, starting empty", path_.c_str());
        return;
    }
    values_ = std::move(loaded);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).boolValue() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).intValue() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).floatValue() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).doubleValue() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).stringValue() : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { setLocked(key, Value(value)); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { setLocked(key, Value(value)); }
void SettingsStore::setFloatForKey(const std::string& key, float value) {
    setLocked(key, Value(static_cast<double>(value)));
}
void SettingsStore::setDoubleForKey(const std::string& key, double value) { setLocked(key, Value(value)); }
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) { setLocked(key, Value(value)); }

void SettingsStore::setLocked(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.hasKey(key) && values_.objectForKey(key) == value && !dirty_) return;
    values_.setObject(key, std::move(value));
    dirty_ = true;
    flushLocked();
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!values_.hasKey(key)) return;
    values_.removeObjectForKey(key);
    dirty_ = true;
    flushLocked();
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    return flushLocked();
}

bool SettingsStore::flushLocked() {
    if (!dirty_) return true;
    std::string xml = PlistReader::toXml(values_);
    if (AtomicFile::write(path_, xml, 0644, stop_)) dirty_ = false;
    return !dirty_;
}

void SettingsStore::setStopBeforeRenameForTesting(bool stop) {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = stop ? AtomicFile::Stop::BeforeRename : AtomicFile::Stop::Never;
}

}  // namespace engine
