// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "channelplan.h"

namespace board {

namespace {

constexpr int firstFrequencyKHz = 72010;
constexpr int spacingKHz = 20;

constexpr int boxWidth = 53;
constexpr int boxHeight = 22;
constexpr int crystalWidth = 40;
constexpr int crystalHeight = 51;

// Columns 7 and 8 sit further right than the 64-pixel pitch would put them,
// and their crystals move by one pixel less than their boxes.
constexpr std::array<int, boardColumns> boxLeft{8, 72, 136, 200, 264, 328, 392, 460, 524};
constexpr std::array<int, boardRows> boxTop{19, 83, 147, 211, 275, 339};
constexpr std::array<int, boardColumns> crystalLeft{16, 80, 144, 208, 272, 336, 400, 463, 527};
constexpr std::array<int, boardRows> crystalTop{9, 73, 137, 201, 265, 329};

// The crystals of 72.950, 72.970 and 72.990 stand one pixel lower than the
// rest of their row; their boxes do not.
int crystalTopOf(int row, int column)
{
    const bool lowered = row == 5 && column >= 2 && column <= 4;
    return crystalTop[row] + (lowered ? 1 : 0);
}

std::string captionOf(int frequencyKHz)
{
    // Integer arithmetic keeps the point and the three decimals independent
    // of any locale.
    std::string decimals = std::to_string(frequencyKHz % 1000);
    decimals.insert(0, 3 - decimals.size(), '0');
    return std::to_string(frequencyKHz / 1000) + "." + decimals;
}

Channel makeChannel(int index)
{
    Channel c;
    c.index = index;
    c.frequencyKHz = firstFrequencyKHz + spacingKHz * index;
    c.caption = captionOf(c.frequencyKHz);
    c.name = "FM" + std::to_string(c.frequencyKHz);
    c.clickHandlerName = c.name + "Click";
    c.row = index / boardColumns;
    c.column = index % boardColumns;
    c.box = {boxLeft[c.column], boxTop[c.row], boxWidth, boxHeight};
    c.crystal = {crystalLeft[c.column], crystalTopOf(c.row, c.column), crystalWidth, crystalHeight};
    return c;
}

template<typename Field>
std::optional<int> indexWhere(Field field, std::string_view value)
{
    for (const Channel &c : plan()) {
        if (c.*field == value)
            return c.index;
    }
    return std::nullopt;
}

} // namespace

const std::array<Channel, channelCount> &plan()
{
    static const auto channels = [] {
        std::array<Channel, channelCount> all;
        for (int i = 0; i < channelCount; ++i)
            all[i] = makeChannel(i);
        return all;
    }();
    return channels;
}

const Channel *channel(int index)
{
    if (index < 0 || index >= channelCount)
        return nullptr;
    return &plan()[index];
}

std::optional<int> indexOfName(std::string_view name)
{
    return indexWhere(&Channel::name, name);
}

std::optional<int> indexOfCaption(std::string_view caption)
{
    return indexWhere(&Channel::caption, caption);
}

} // namespace board
