#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Binary property lists written object by object, for tests and fuzz seeds
// that need shapes no well-behaved writer makes (shared containers, keys of
// the wrong kind, references past the end). Objects are numbered in the
// order given; references and offsets are 4 bytes wide; object 0 is the top.
namespace plistbuild {

std::string be32(uint32_t value);

// One object each.
std::string array(const std::vector<uint32_t>& refs);
// Keys then values, as the format lays a dictionary out.
std::string dictionary(const std::vector<uint32_t>& keyRefs, const std::vector<uint32_t>& valueRefs);
std::string text(const std::string& ascii);
// UTF-16 (big-endian) text of the given code units.
std::string utf16Text(const std::vector<uint16_t>& units);
std::string integer(int64_t value);
std::string boolean(bool value);

// The whole list: header, objects, offset table and trailer.
std::string list(const std::vector<std::string>& objects);

// `levels` arrays, each holding `fanOut` references to the next, then a text.
std::string chain(uint32_t levels, std::size_t fanOut);

// `levels` arrays in XML, each holding the next, then a text.
std::string nestedXml(int levels);

}  // namespace plistbuild
