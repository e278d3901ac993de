// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "name.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace board {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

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

char32_t decode(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return lead;
    char32_t value = lead & (0x7F >> bytes.size());
    for (std::size_t k = 1; k < bytes.size(); ++k)
        value = (value << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    return value;
}

void encode(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct CodePoint {
    std::size_t offset; // where it starts in the original text
    char32_t value;
};

// Decodes text whole, each malformed sequence becoming U+FFFD.
std::vector<CodePoint> decodeAll(std::string_view text)
{
    std::vector<CodePoint> result;
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = sequenceAt(text, i);
        result.push_back({i, sequence.wellFormed ? decode(text.substr(i, sequence.length)) : replacementCharacter});
        i += sequence.length;
    }
    return result;
}

// --- what the user sees as one character -------------------------------------

// The grapheme cluster break classes of UAX #29 that the rules below tell
// apart. Prepend is left out: no script a name here is written in uses it.
enum class Break {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    SpacingMark,
    RegionalIndicator,
    Pictographic,
    L,
    V,
    T,
    LV,
    LVT
};

struct Range {
    char32_t first;
    char32_t last;
    Break kind;
};

// Sorted and disjoint. Extend holds the combining marks of the scripts
// people's names are written in, the variation selectors, the emoji
// modifiers and the tags of subdivision flags; the pictographs are the emoji
// blocks. Hangul syllables are computed, not listed.
constexpr std::array ranges{
    Range{0x00A9, 0x00A9, Break::Pictographic},
    Range{0x00AE, 0x00AE, Break::Pictographic},
    Range{0x0300, 0x036F, Break::Extend}, // combining diacritical marks
    Range{0x0483, 0x0489, Break::Extend}, // Cyrillic
    Range{0x0591, 0x05BD, Break::Extend}, // Hebrew points
    Range{0x05BF, 0x05BF, Break::Extend},
    Range{0x05C1, 0x05C2, Break::Extend},
    Range{0x05C4, 0x05C5, Break::Extend},
    Range{0x05C7, 0x05C7, Break::Extend},
    Range{0x0610, 0x061A, Break::Extend}, // Arabic marks
    Range{0x064B, 0x065F, Break::Extend},
    Range{0x0670, 0x0670, Break::Extend},
    Range{0x06D6, 0x06DC, Break::Extend},
    Range{0x06DF, 0x06E4, Break::Extend},
    Range{0x06E7, 0x06E8, Break::Extend},
    Range{0x06EA, 0x06ED, Break::Extend},
    Range{0x0900, 0x0902, Break::Extend}, // Devanagari
    Range{0x0903, 0x0903, Break::SpacingMark},
    Range{0x093A, 0x093A, Break::Extend},
    Range{0x093B, 0x093B, Break::SpacingMark},
    Range{0x093C, 0x093C, Break::Extend},
    Range{0x093E, 0x0940, Break::SpacingMark},
    Range{0x0941, 0x0948, Break::Extend},
    Range{0x0949, 0x094C, Break::SpacingMark},
    Range{0x094D, 0x094D, Break::Extend},
    Range{0x094E, 0x094F, Break::SpacingMark},
    Range{0x0951, 0x0957, Break::Extend},
    Range{0x0962, 0x0963, Break::Extend},
    Range{0x0E31, 0x0E31, Break::Extend}, // Thai
    Range{0x0E33, 0x0E33, Break::SpacingMark},
    Range{0x0E34, 0x0E3A, Break::Extend},
    Range{0x0E47, 0x0E4E, Break::Extend},
    Range{0x1100, 0x115F, Break::L}, // Hangul jamo
    Range{0x1160, 0x11A7, Break::V},
    Range{0x11A8, 0x11FF, Break::T},
    Range{0x1AB0, 0x1AFF, Break::Extend}, // combining marks, extended
    Range{0x1DC0, 0x1DFF, Break::Extend}, // combining marks, supplement
    Range{0x200C, 0x200C, Break::Extend}, // zero-width non-joiner
    Range{0x200D, 0x200D, Break::ZWJ},
    Range{0x203C, 0x203C, Break::Pictographic},
    Range{0x2049, 0x2049, Break::Pictographic},
    Range{0x20D0, 0x20F0, Break::Extend}, // combining marks for symbols, the keycap
    Range{0x2122, 0x2122, Break::Pictographic},
    Range{0x2139, 0x2139, Break::Pictographic},
    Range{0x2194, 0x21AA, Break::Pictographic},
    Range{0x231A, 0x23FF, Break::Pictographic},
    Range{0x24C2, 0x24C2, Break::Pictographic},
    Range{0x25AA, 0x25FE, Break::Pictographic},
    Range{0x2600, 0x27BF, Break::Pictographic}, // miscellaneous symbols, dingbats
    Range{0x2934, 0x2935, Break::Pictographic},
    Range{0x2B05, 0x2B55, Break::Pictographic},
    Range{0x302A, 0x302F, Break::Extend},
    Range{0x3030, 0x3030, Break::Pictographic},
    Range{0x303D, 0x303D, Break::Pictographic},
    Range{0x3099, 0x309A, Break::Extend}, // kana voicing marks
    Range{0x3297, 0x3297, Break::Pictographic},
    Range{0x3299, 0x3299, Break::Pictographic},
    Range{0xA960, 0xA97C, Break::L},
    Range{0xD7B0, 0xD7C6, Break::V},
    Range{0xD7CB, 0xD7FB, Break::T},
    Range{0xFE00, 0xFE0F, Break::Extend}, // variation selectors
    Range{0xFE20, 0xFE2F, Break::Extend}, // combining half marks
    Range{0x1F000, 0x1F1E5, Break::Pictographic},
    Range{0x1F1E6, 0x1F1FF, Break::RegionalIndicator},
    Range{0x1F200, 0x1F3FA, Break::Pictographic},
    Range{0x1F3FB, 0x1F3FF, Break::Extend}, // emoji modifiers, the skin tones
    Range{0x1F400, 0x1FAFF, Break::Pictographic},
    Range{0x1FC00, 0x1FFFD, Break::Pictographic},
    Range{0xE0020, 0xE007F, Break::Extend}, // tags
    Range{0xE0100, 0xE01EF, Break::Extend}, // variation selectors, supplement
};

static_assert(std::is_sorted(ranges.begin(), ranges.end(),
                             [](const Range &a, const Range &b) { return a.last < b.first; }));

Break breakClass(char32_t c)
{
    if (c == u'\r')
        return Break::CR;
    if (c == u'\n')
        return Break::LF;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
        return Break::Control;
    constexpr char32_t firstSyllable = 0xAC00;
    constexpr char32_t lastSyllable = 0xD7A3;
    if (c >= firstSyllable && c <= lastSyllable)
        return (c - firstSyllable) % 28 == 0 ? Break::LV : Break::LVT;
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t value, const Range &r) { return value < r.first; });
    if (after == ranges.begin())
        return Break::Other;
    const Range &range = *std::prev(after);
    return c <= range.last ? range.kind : Break::Other;
}

// Where a cluster may end between two code points, by the rules GB3 to
// GB13 of UAX #29. What came before the pair that matters to GB11 and GB12
// is carried in the state.
class Segmenter
{
public:
    bool breaksBefore(char32_t c)
    {
        const Break next = breakClass(c);
        const bool result = m_started && breaksBetween(next);
        m_started = true;
        if (next == Break::Pictographic)
            m_emoji = Emoji::Pictograph;
        else if (next == Break::ZWJ && m_emoji == Emoji::Pictograph)
            m_emoji = Emoji::Joined;
        else if (next != Break::Extend)
            m_emoji = Emoji::None;
        m_oddIndicators = next == Break::RegionalIndicator
            && !(m_previous == Break::RegionalIndicator && m_oddIndicators);
        m_previous = next;
        return result;
    }

private:
    // GB11: a pictograph, any extenders, a joiner, then a pictograph.
    enum class Emoji {
        None,
        Pictograph,
        Joined
    };

    bool breaksBetween(Break next) const
    {
        const Break before = m_previous;
        if (before == Break::CR && next == Break::LF)
            return false;
        const auto control = [](Break b) { return b == Break::CR || b == Break::LF || b == Break::Control; };
        if (control(before) || control(next))
            return true;
        if (before == Break::L && (next == Break::L || next == Break::V || next == Break::LV || next == Break::LVT))
            return false;
        if ((before == Break::LV || before == Break::V) && (next == Break::V || next == Break::T))
            return false;
        if ((before == Break::LVT || before == Break::T) && next == Break::T)
            return false;
        if (next == Break::Extend || next == Break::ZWJ || next == Break::SpacingMark)
            return false;
        if (before == Break::ZWJ && next == Break::Pictographic && m_emoji == Emoji::Joined)
            return false;
        if (before == Break::RegionalIndicator && next == Break::RegionalIndicator && m_oddIndicators)
            return false;
        return true;
    }

    Break m_previous = Break::Other;
    Emoji m_emoji = Emoji::None;
    // The regional indicators just before form an odd run: the next one
    // completes a flag.
    bool m_oddIndicators = false;
    bool m_started = false;
};

// --- the name box's text ----------------------------------------------------------

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The first line of a run of code points, without control characters.
std::vector<CodePoint> firstLine(std::vector<CodePoint>::const_iterator begin,
                                 std::vector<CodePoint>::const_iterator end)
{
    std::vector<CodePoint> kept;
    for (auto it = begin; it != end && !isLineBreak(it->value); ++it) {
        if (!isControl(it->value))
            kept.push_back(*it);
    }
    return kept;
}

struct Cluster {
    std::size_t offset; // where its first code point started in the original text
    std::string bytes;
};

std::vector<Cluster> clusters(const std::vector<CodePoint> &codePoints)
{
    std::vector<Cluster> result;
    Segmenter segmenter;
    for (const CodePoint &c : codePoints) {
        if (segmenter.breaksBefore(c.value) || result.empty())
            result.push_back({c.offset, {}});
        encode(c.value, result.back().bytes);
    }
    return result;
}

} // namespace

std::size_t characterCount(std::string_view utf8)
{
    const std::vector<CodePoint> all = decodeAll(utf8);
    return clusters(all).size();
}

NameEdit fitName(std::string_view text, std::size_t cursor)
{
    const std::vector<CodePoint> all = decodeAll(text);
    // The box holds one line. A line break can only have come with the edit,
    // before the cursor: what the edit brought stops at it, and the old text
    // after the cursor stays. A whole text set at once keeps its first line.
    const auto cursorAt = std::find_if(all.begin(), all.end(), [&](const CodePoint &c) { return c.offset >= cursor; });
    std::vector<CodePoint> line = firstLine(all.begin(), cursorAt);
    const std::vector<CodePoint> tail = firstLine(cursorAt, all.end());
    const std::size_t lineEnd = line.size();
    line.insert(line.end(), tail.begin(), tail.end());

    const std::vector<Cluster> whole = clusters(line);
    // A cluster that starts before the cursor belongs to the edit: the
    // cursor counts as standing after it.
    const std::size_t cursorOffset = lineEnd < line.size() ? line[lineEnd].offset : text.size() + 1;
    const auto headClusters = static_cast<std::size_t>(
        std::find_if(whole.begin(), whole.end(), [&](const Cluster &c) { return c.offset >= cursorOffset; }) - whole.begin());
    const std::size_t tailClusters = whole.size() - headClusters;

    // What follows the cursor was there before the edit and stays; the part
    // before it gives way, from its end, which is the end of what was inserted.
    const std::size_t keptTail = std::min(tailClusters, maxNameCharacters);
    const std::size_t keptHead = std::min(headClusters, maxNameCharacters - keptTail);

    NameEdit fitted;
    for (std::size_t k = 0; k < keptHead; ++k)
        fitted.text += whole[k].bytes;
    fitted.cursor = fitted.text.size();
    for (std::size_t k = headClusters; k < headClusters + keptTail; ++k)
        fitted.text += whole[k].bytes;
    return fitted;
}

} // namespace board
