// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace board {

// A user's name holds at most this many characters, each a character as the
// user sees it: a letter with its accents, a flag, a family of emoji joined
// into one picture (a grapheme cluster of Unicode's text segmentation), not
// a code point, a byte or a UTF-16 unit.
inline constexpr std::size_t maxNameCharacters = 20;

// Text in UTF-8 together with a cursor given as a byte offset into it.
struct NameEdit {
    std::string text;
    std::size_t cursor = 0;
    friend bool operator==(const NameEdit &, const NameEdit &) = default;
};

// The length as the limit counts it. The board itself only ever fits names;
// this is for whoever checks a name against the limit from outside.
std::size_t characterCount(std::string_view utf8);

// Makes the text of the name box after an edit fit the box. The cursor
// stands right after what the edit inserted, so what is cut is the end of the
// inserted part: an over-long paste keeps its first whole characters and the
// text after the cursor stays. The box holds one line: a pasted text keeps
// its first line, and no other control character is taken. Malformed UTF-8
// is replaced by U+FFFD, so the result never holds a broken character.
NameEdit fitName(std::string_view text, std::size_t cursor);

} // namespace board
