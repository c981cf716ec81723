/*
 * Checks digits and length before converting, so std::stoull can neither throw nor overflow.
 */
#include "DecimalWord.h"

bool decimalWord(const std::string& word, uint64_t max, uint64_t& out) {
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(word);
    return out <= max;
}
