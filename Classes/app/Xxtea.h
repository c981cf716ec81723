#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// XXTEA (corrected block TEA) in the byte format the shipped resources use:
// the key is zero-padded (or cut) to 16 bytes, the data is read as
// little-endian 32-bit words, and encryption appends the plain length as a
// final word so that decryption can restore the exact byte count.

// Enciphers `length` bytes; the result is a multiple of 4 bytes, at least 8.
std::vector<uint8_t> xxteaEncrypt(const uint8_t* data, size_t length, const uint8_t* key, size_t keyLength);

// Deciphers what xxteaEncrypt produced. Returns false (and leaves `plain`
// empty) when the input cannot be such a cipher text: fewer than 8 bytes, a
// length that is not a whole number of words, or a stored plain length that
// does not fit the words present. Never reads outside [data, data + length).
bool xxteaDecrypt(const uint8_t* data, size_t length, const uint8_t* key, size_t keyLength,
                  std::vector<uint8_t>& plain);
