// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <functional>
#include <string>

#include "channelplan.h"

namespace board {

enum class Color {
    Lime,
    Red
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

constexpr Rgb rgb(Color color)
{
    return color == Color::Red ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
}

// Exactly what a channel box shows: its colour and its hover text.
struct ChannelState {
    Color color = Color::Lime;
    std::string hint;
    bool showHint = false;
    friend bool operator==(const ChannelState &, const ChannelState &) = default;
};

inline constexpr const char *freeHint = "Livre";
inline constexpr const char *inUseDescription = "Em uso: ";

// What a channel says of itself to a screen reader: "Livre", also before it
// was ever set, or "Em uso: " and who uses it.
std::string description(const ChannelState &state);

// The values are the modal-result codes the status dialog closes with.
enum class StatusOutcome : int {
    Open = 0,
    InUse = 1,
    NoChange = 2,
    Free = 3,
};

class Occupancy
{
public:
    const ChannelState &state(int index) const;
    // In use exactly while red: the one question a reader of the board asks,
    // answered here so that nobody compares colours to know.
    bool inUse(int index) const;

    // The name is asked for only when the outcome is InUse: it is the text
    // left in the dialog's name box, which means nothing for other outcomes.
    // Outcomes other than InUse and Free, and indexes outside the plan,
    // change nothing.
    void apply(int index, StatusOutcome outcome, const std::function<std::string()> &name);

private:
    std::array<ChannelState, channelCount> m_channels;
};

} // namespace board
