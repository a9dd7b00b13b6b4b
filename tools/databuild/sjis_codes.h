// The characters the full fonts cover, by their font code: one-byte codes for
// ASCII and the half-width katakana, first byte + 256 x second byte for the
// two-byte characters of code page 932.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// (font code, Unicode character) for every printable character of code page
// 932 outside the user-defined area, in ascending code order of the bytes.
const std::vector<std::pair<uint16_t, char32_t>>& FontCharacters();

// The first UTF-8 character of text and its byte length; length 0 when the
// bytes are not UTF-8.
std::pair<char32_t, int> DecodeUtf8(std::string_view text);
