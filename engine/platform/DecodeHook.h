#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Every property-list or XML file the engine parses passes through one
// process-wide hook first, so a game can ship its data enciphered and plug
// its decoder in without the engine knowing the format.
//
// The hook receives the file's bytes and answers the plain bytes, or
// std::nullopt when it cannot decode them; the parse then sees no data (the
// caller gets its empty/missing result), never a partial buffer.
using DecodeHook = std::function<std::optional<std::vector<unsigned char>>(const std::vector<unsigned char>&)>;

// Installs the hook (an empty function restores the pass-through) and
// returns the previous one. Safe to call from any thread.
DecodeHook setDecodeHook(DecodeHook hook);
void clearDecodeHook();

// Runs the installed hook over `data`. A failing hook yields an empty
// buffer and one log line naming `origin` (a file name, never content).
std::vector<unsigned char> applyDecodeHook(const std::vector<unsigned char>& data, const std::string& origin);

}  // namespace engine
