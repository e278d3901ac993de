// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace board {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

struct Channel {
    int index = 0;
    int frequencyKHz = 0;
    std::string caption;          // "72.010": always a point, whatever the locale
    std::string name;             // "FM72010"
    std::string clickHandlerName; // "FM72010Click"
    int row = 0;
    int column = 0;
    Rect box;
    Rect crystal;
};

inline constexpr int channelCount = 50;
inline constexpr int boardRows = 6;
inline constexpr int boardColumns = 9;

// The fixed plan of the 72 MHz band, in index order, built once.
const std::array<Channel, channelCount> &plan();
// Null outside 0..49.
const Channel *channel(int index);

// A channel as a person or a screen reader knows it: by its box's name or by
// the caption it shows. The windows go by index; these serve those who
// start from what is on the screen, such as the tests.
std::optional<int> indexOfName(std::string_view name);
std::optional<int> indexOfCaption(std::string_view caption);

} // namespace board
