#pragma once

#include <cstdint>
#include <string>

// A word of the scenario and snapshot files read as an unsigned decimal
// number: digits only, at most ten of them, and not above `max`. False (and
// `out` untouched or partly read) for anything else, so a line with a stray
// sign, a letter or an overflowing value is refused whole.
bool decimalWord(const std::string& word, uint64_t max, uint64_t& out);
