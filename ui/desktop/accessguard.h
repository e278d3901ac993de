// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QVersionNumber;

// Screen readers reach the windows through Qt's bridge to AT-SPI, which
// answers calls on the accessibility bus. The bridges of Qt 6.4 and 6.8, the
// ones Debian 12 and 13 ship, trust every call they are sent: arguments that
// are missing end the program, offsets out of range hang it, and a press
// reaches a window that a modal dialog blocks. A guard stands in front of
// them: a call that the bridge does not handle as it is made, or that acts
// on a window nobody can reach, is refused with an error, and the rest goes
// through.

// The faults of Qt's bridge (qtbase, src/gui/accessible/linux/) that the
// program works around, each where it was seen.
enum class AccessFault {
    // AtSpiAdaptor::handleMessage and the functions it hands each interface
    // to (atspiadaptor.cpp) read the arguments they expect without looking
    // at the call's signature, and take offsets and indexes as they come
    // (GetRangeExtents walks its range one character at a time, INT_MAX
    // of them if asked); a Properties call is read as Get or Set followed
    // by its second argument, which GetAll does not have, so that 6.8 ends
    // on every GetAll, gdbus introspect's among them. Their actions reach
    // controls in hidden windows and under a modal dialog.
    UncheckedCalls,
    // DBusConnection (dbusconnection.cpp) reads org.a11y.Status as the
    // accessibility bus's launcher appears, never again: a screen reader
    // turned on later finds nothing. Qt 6.8's QAtSpiDBusConnection follows
    // the status's PropertiesChanged.
    StatusReadOnce,
    // The same object joins the accessibility bus only as accessibility
    // turns on (DBusConnection::serviceRegistered in 6.4,
    // QAtSpiDBusConnection::checkEnabledState in 6.8): when the launcher
    // ends and a new one starts, with accessibility on all along, the
    // bridge stays on the bus that went away and is known to no registry.
    NoRejoin,
};

// Whether the bridge of this Qt version has the fault. The guard's tables
// are those of the bridges it was checked against, 6.4's and 6.8's: another
// release, which handles other calls in other ways, is left alone.
bool accessBridgeHas(AccessFault fault, const QVersionNumber &qt);

// Qt 6.4's bridge asks whether a screen reader runs only as the accessibility
// bus appears and never again: a board started before the screen reader
// would stay out of its reach. Where it has that fault, the bridge is asked
// to join the accessibility bus whenever there is one, as Qt's own setting
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON has it, unless the user set that
// otherwise. Called before the application object exists.
void keepReachableByScreenReaders();

// Puts the guard in front of the bridge from the moment the bridge is on
// the accessibility bus, before any call can reach it. The bridge joins the
// bus once the first window is painted, not before. When that bus ends and
// a new one starts, the guard has the bridge join the new one and makes the
// program known to its registry, which the bridge would not. Where the
// running Qt's bridge has none of the faults, or is not where the guard
// looks, the bridge answers alone, as it would without the guard, and the
// category "vazevuz.access" says so once. Called once, after the
// application object exists and before any window is shown.
void guardAccessibility();
