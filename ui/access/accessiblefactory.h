// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Gives screen readers what Qt's own interfaces leave out for these windows:
// channel boxes that can be pressed, windows that say they are windows, a
// dialog that says it is modal, a name box read whole and a group that does
// not repeat its window's title. Installed once, as the program starts and
// before any window exists; a later call does nothing.
void installAccessibleFactory();
