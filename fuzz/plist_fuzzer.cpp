// Feeds arbitrary bytes to the property-list readers (the binary one for
// bytes that start as a binary list, the XML one otherwise). The sanitizers
// report any read past the input, the stack or the memory running out; the
// check below catches a value the writer cannot store and read back equal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "platform/BinaryPlistParser.h"
#include "platform/XmlPlistParser.h"
#include "platform/XmlPlistWriter.h"

namespace {

using engine::Value;

// Values the XML form holds exactly: no nulls in containers, no NaN, every
// key storable.
bool exactlyStorable(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Null: return false;
        case Value::Type::Real: return !std::isnan(v.doubleValue());
        case Value::Type::Array:
            for (const Value& item : v.asArray()) {
                if (!exactlyStorable(item)) return false;
            }
            return true;
        case Value::Type::Dictionary:
            for (const auto& entry : v.asDictionary()) {
                if (!engine::XmlPlistWriter::isWritableText(entry.first) || !exactlyStorable(entry.second)) return false;
            }
            return true;
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value v;
    const bool read = engine::BinaryPlistParser::isBinary(data, size) ? engine::BinaryPlistParser::parse(data, size, v)
                                                                      : engine::XmlPlistParser::parse(data, size, v);
    if (!read || !exactlyStorable(v)) return 0;
    const std::string xml = engine::XmlPlistWriter::write(v);
    Value back;
    if (!engine::XmlPlistParser::parse(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), back)) {
        std::abort();
    }
    if (back != v) std::abort();
    return 0;
}
