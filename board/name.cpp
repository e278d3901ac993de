// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "name.h"

#include <algorithm>
#include <vector>

namespace board {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

struct Sequence {
    std::size_t length; // bytes taken, at least one
    bool wellFormed;
};

// Reads the UTF-8 sequence at s[i]. A malformed one is taken as far as it
// went right (its maximal subpart), so that each becomes one U+FFFD, as
// Unicode recommends; overlong forms, surrogates and values past U+10FFFF
// are malformed.
Sequence sequenceAt(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return {1, true};
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    std::size_t length = 1;
    for (; length <= continuations; ++length) {
        if (i + length >= s.size())
            return {length, false};
        const auto byte = static_cast<unsigned char>(s[i + length]);
        if (byte < low || byte > high)
            return {length, false};
        // Only the first continuation byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return {length, true};
}

struct Character {
    std::size_t offset; // where it starts in the original text
    std::string_view bytes;
};

// Splits text into whole characters, each malformed byte becoming U+FFFD.
std::vector<Character> characters(std::string_view text)
{
    std::vector<Character> result;
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = sequenceAt(text, i);
        result.push_back({i, sequence.wellFormed ? text.substr(i, sequence.length) : replacementCharacter});
        i += sequence.length;
    }
    return result;
}

} // namespace

std::size_t characterCount(std::string_view utf8)
{
    return characters(utf8).size();
}

NameEdit fitName(std::string_view text, std::size_t cursor)
{
    const auto all = characters(text);
    // A cursor inside a character counts as standing after it.
    const auto headEnd = std::find_if(all.begin(), all.end(), [&](const Character &c) { return c.offset >= cursor; });
    const auto headCount = static_cast<std::size_t>(headEnd - all.begin());
    const std::size_t tailCount = all.size() - headCount;

    // What follows the cursor was there before the edit and stays; the part
    // before it gives way, from its end, which is the end of what was inserted.
    const std::size_t keptTail = std::min(tailCount, maxNameCharacters);
    const std::size_t keptHead = std::min(headCount, maxNameCharacters - keptTail);

    NameEdit fitted;
    for (std::size_t k = 0; k < keptHead; ++k)
        fitted.text += all[k].bytes;
    fitted.cursor = fitted.text.size();
    for (std::size_t k = headCount; k < headCount + keptTail; ++k)
        fitted.text += all[k].bytes;
    return fitted;
}

} // namespace board
