/*
 * Joins the two property-list parsers, the XML writer and the file look-up into one entry point.
 * The file forms fetch decoded bytes, readBytes picks the parser by looking at the content, and
 * failure travels back as a null Value, which the typed readers turn into an empty container.
 */
#include "platform/PlistReader.h"

#include "base/Log.h"
#include "platform/BinaryPlistParser.h"
#include "platform/FileUtils.h"
#include "platform/XmlPlistParser.h"
#include "platform/XmlPlistWriter.h"

namespace engine {

Value PlistReader::readBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return Value();
    Value out;
    const bool read = BinaryPlistParser::isBinary(bytes.data(), bytes.size())
                          ? BinaryPlistParser::parse(bytes.data(), bytes.size(), out)
                          : XmlPlistParser::parse(bytes.data(), bytes.size(), out);
    // A parser may have filled part of the value before it refused, so the result counts only on
    // success.
    return read ? out : Value();
}

Value PlistReader::readBytes(const std::string& bytes) {
    return readBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

Value PlistReader::readFile(const std::string& filename) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDecodedFileData(filename);
    // Kept apart from the parse failure below, so empty data is not reported as a malformed list.
    if (data.empty()) return Value();
    Value v = readBytes(data);
    if (v.isNull()) log("PlistReader: \"%s\" is not a property list", filename.c_str());
    return v;
}

Value PlistReader::readDictionaryFromFile(const std::string& filename) {
    Value v = readFile(filename);
    return v.isDictionary() ? v : Value(Value::Dictionary());
}

Value PlistReader::readArrayFromFile(const std::string& filename) {
    Value v = readFile(filename);
    return v.isArray() ? v : Value(Value::Array());
}

std::string PlistReader::toXml(const Value& value) { return XmlPlistWriter::write(value); }

bool PlistReader::canStoreKey(const std::string& key) { return XmlPlistWriter::isWritableText(key); }

}  // namespace engine
