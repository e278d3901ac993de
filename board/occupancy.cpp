// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "occupancy.h"

namespace board {

namespace {

bool inPlan(int index)
{
    return index >= 0 && index < channelCount;
}

} // namespace

std::string description(const ChannelState &state)
{
    // Said with the state first: a pilot may well be called "Livre".
    return state.color == Color::Red ? inUseDescription + state.hint : freeHint;
}

const ChannelState &Occupancy::state(int index) const
{
    return m_channels.at(static_cast<std::size_t>(index));
}

bool Occupancy::inUse(int index) const
{
    return state(index).color == Color::Red;
}

void Occupancy::apply(int index, StatusOutcome outcome, const std::function<std::string()> &name)
{
    if (!inPlan(index))
        return;
    ChannelState &channel = m_channels[index];
    switch (outcome) {
    case StatusOutcome::InUse:
        channel = {Color::Red, name(), true};
        break;
    case StatusOutcome::Free:
        channel = {Color::Lime, freeHint, true};
        break;
    default:
        break;
    }
}

} // namespace board
