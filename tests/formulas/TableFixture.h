#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Singletons.h"
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"

// A test that writes its own small design tables into a fresh folder, puts
// that folder on the search path and starts from an empty cache, a new
// application object and the system clock.
class TableFixture : public ::testing::Test {
protected:
    using Value = engine::Value;

    void SetUp() override {
        testutil::resetSingletons();
        temp_ = std::make_unique<testutil::TempDir>();
        dir_ = temp_->path();
        ASSERT_FALSE(dir_.empty());
        engine::FileUtils::getInstance()->setSearchPaths({dir_});
        engine::Clock::reset();
    }

    void TearDown() override {
        testutil::resetSingletons();
        engine::Clock::reset();
        temp_.reset();
    }

    // A dictionary from key/value pairs.
    static Value D(std::initializer_list<std::pair<const char*, Value>> entries) {
        Value::Dictionary d;
        for (const auto& [k, v] : entries) {
            d[k] = v;
        }
        return Value(std::move(d));
    }
    static Value A(std::initializer_list<Value> items) { return Value(Value::Array(items)); }
    // Tables hold their numbers as text.
    static Value N(int v) { return Value(std::to_string(v)); }

    void writeTable(const std::string& file, const Value& table) {
        std::ofstream out(dir_ + file, std::ios::binary);
        out << engine::PlistReader::toXml(table);
    }
    void writeRaw(const std::string& file, const std::string& bytes) {
        std::ofstream out(dir_ + file, std::ios::binary);
        out << bytes;
    }
    void removeTable(const std::string& file) { std::remove((dir_ + file).c_str()); }

    // A fixed clock in milliseconds since the epoch.
    static void setClockMs(int64_t ms) {
        engine::Clock::setSource([ms] { return ms; });
    }

    std::unique_ptr<testutil::TempDir> temp_;
    std::string dir_;
};
