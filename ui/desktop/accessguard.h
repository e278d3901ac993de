// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QVersionNumber;

// Screen readers reach the windows through Qt's bridge to AT-SPI, which
// answers calls on the accessibility bus. The bridge of Qt 6.4, the one
// Debian 12 ships, trusts every call it is sent: arguments that are missing
// end the program, offsets out of range hang it, and a press reaches a
// window that a modal dialog blocks. A guard stands in front of it: a call
// that the bridge does not handle as it is made, or that acts on a window
// nobody can reach, is refused with an error, and the rest goes through.

// Whether the guard knows the bridge of this Qt version.
bool accessGuardCovers(const QVersionNumber &qt);

// Qt 6.4's bridge asks whether a screen reader runs only as the accessibility
// bus appears and never again: a board started before the screen reader
// would stay out of its reach. Where the guard covers the bridge, the bridge
// is asked to join the accessibility bus whenever there is one, as Qt's own
// setting QT_LINUX_ACCESSIBILITY_ALWAYS_ON has it, unless the user set that
// otherwise. Called before the application object exists.
void keepReachableByScreenReaders();

// Puts the guard in front of the bridge from the moment the bridge is on
// the accessibility bus, before any call can reach it. The bridge joins the
// bus once the first window is painted, not before. When that bus ends and
// a new one starts, the guard has the bridge join the new one and makes the
// program known to its registry, which the bridge would not. Where the running Qt
// is not one the guard covers, or its bridge is not where the guard looks,
// the bridge answers alone, as it would without the guard, and the
// category "vazevuz.access" says so once. Called once, after the
// application object exists and before any window is shown.
void guardAccessibility();
