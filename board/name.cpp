// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "name.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace board {

namespace {

// U+FFFD in UTF-8.
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isLineBreak(UChar32 c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isControl(UChar32 c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Reads text from i on, while a code point starts before end, and appends to
// line what the box takes of it: its first line, without control characters.
// A malformed sequence is taken as far as it went right (its maximal
// subpart) and becomes one U+FFFD, as Unicode recommends.
void appendFirstLine(std::string_view text, std::size_t &i, std::size_t end, std::string &line)
{
    bool lineEnded = false;
    while (i < end) {
        const std::size_t start = i;
        UChar32 c = 0;
        // ICU's macro steps i on inside its own conditions, each step
        // sequenced by its &&; clang-tidy 18 on takes that for a fault.
        // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
        U8_NEXT(text.data(), i, text.size(), c);
        lineEnded = lineEnded || isLineBreak(c);
        if (lineEnded)
            continue;
        if (c < 0)
            line += replacementCharacter;
        else if (!isControl(c))
            line += text.substr(start, i - start);
    }
}

// Where each character as the user sees it starts, and the end of the text
// last: the grapheme clusters of Unicode's text segmentation, as ICU finds
// them. A malformed sequence counts as the U+FFFD it stands for.
std::vector<std::size_t> characterStarts(std::string_view utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, decltype(&utext_close)> text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status), &utext_close);
    // The root locale: what a character is does not depend on where the
    // program runs.
    const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    ubrk_setUText(characters.get(), text.get(), &status);
    std::vector<std::size_t> starts;
    if (U_FAILURE(status)) {
        // Without ICU's data each code point stands alone: a name may then
        // keep fewer characters than it could, never more, and never half of
        // one.
        for (std::size_t at = 0; at < utf8.size();) {
            starts.push_back(at);
            // ICU steps at on as U8_NEXT steps i in appendFirstLine.
            // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
            U8_FWD_1(utf8.data(), at, utf8.size());
        }
        starts.push_back(utf8.size());
        return starts;
    }
    for (std::int32_t at = ubrk_first(characters.get()); at != UBRK_DONE; at = ubrk_next(characters.get()))
        starts.push_back(static_cast<std::size_t>(at));
    return starts;
}

} // namespace

std::size_t characterCount(std::string_view utf8)
{
    return characterStarts(utf8).size() - 1;
}

NameEdit fitName(std::string_view text, std::size_t cursor)
{
    // The box holds one line. A line break can only have come with the edit,
    // before the cursor: what the edit brought stops at it, and the old text
    // after the cursor stays. A whole text set at once keeps its first line.
    // A code point that the cursor stands inside belongs to the edit.
    std::string line;
    std::size_t read = 0;
    appendFirstLine(text, read, std::min(cursor, text.size()), line);
    const std::size_t lineCursor = line.size();
    appendFirstLine(text, read, text.size(), line);

    const std::vector<std::size_t> starts = characterStarts(line);
    const std::size_t characters = starts.size() - 1;
    // A character that starts before the cursor belongs to the edit: the
    // cursor counts as standing after it.
    const auto headCharacters = static_cast<std::size_t>(
        std::lower_bound(starts.begin(), starts.end() - 1, lineCursor) - starts.begin());
    const std::size_t tailCharacters = characters - headCharacters;

    // What follows the cursor was there before the edit and stays; the part
    // before it gives way, from its end, which is the end of what was inserted.
    const std::size_t keptTail = std::min(tailCharacters, maxNameCharacters);
    const std::size_t keptHead = std::min(headCharacters, maxNameCharacters - keptTail);

    NameEdit fitted;
    fitted.text = line.substr(0, starts[keptHead]);
    fitted.cursor = fitted.text.size();
    fitted.text += line.substr(starts[headCharacters], starts[headCharacters + keptTail] - starts[headCharacters]);
    return fitted;
}

} // namespace board
