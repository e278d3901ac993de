// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boxfocus.h"

#include <algorithm>

#include "channelplan.h"

namespace board {

namespace {

// The last row is short: row 5 would end at 5 * 9 + 8 = 53, so the minimum brings it back to 49.
int lastOfRow(int row)
{
    return std::min(row * boardColumns + boardColumns - 1, channelCount - 1);
}

// Given an index in 0..49, every move yields one in 0..49, so BoxFocus can store the result
// unchecked.
int target(int from, FocusMove move)
{
    const int row = from / boardColumns;
    switch (move) {
    case FocusMove::Left:
        return from % boardColumns > 0 ? from - 1 : from;
    case FocusMove::Right:
        return from < lastOfRow(row) ? from + 1 : from;
    case FocusMove::Up:
        return row > 0 ? from - boardColumns : from;
    case FocusMove::Down:
        // From 40 this reaches 49; from 41 it would be 50, past the last channel, so the focus
        // stays.
        return from + boardColumns < channelCount ? from + boardColumns : from;
    case FocusMove::RowStart:
        return row * boardColumns;
    case FocusMove::RowEnd:
        return lastOfRow(row);
    case FocusMove::FirstChannel:
        return 0;
    case FocusMove::LastChannel:
        return channelCount - 1;
    }
    return from;
}

} // namespace

int BoxFocus::move(FocusMove move)
{
    m_index = target(m_index, move);
    return m_index;
}

} // namespace board
