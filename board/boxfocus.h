// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace board {

enum class FocusMove {
    Left,
    Right,
    Up,
    Down,
    RowStart,
    RowEnd,
    FirstChannel,
    LastChannel
};

// The keyboard focus among the channel boxes, by channel index. It starts on
// 72.010 and stays on the box it was left on, so that the keyboard comes
// back into the board where it went out.
class BoxFocus
{
public:
    int current() const { return m_index; }
    // Moves along the nine-column grid as the board draws it. At an edge, or
    // towards a place of the last row that holds no channel, the focus stays:
    // nothing wraps.
    int move(FocusMove move);

private:
    int m_index = 0;
};

} // namespace board
