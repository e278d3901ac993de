// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// A sheet of a window's designed size that carries the window's controls.
//
// A Wayland compositor may force a size on a window (maximised, tiled) and
// drops the connection of a client whose window does not take it, so there a
// window cannot stay fixed size: it takes any size from its designed one up,
// and its controls, moved onto the sheet at their own places, stay together
// in the window's middle on its "surroundColor". Where the windowing system
// lets a window keep its size, as X11 does, the window stays as designed.
class ContentSheet : public QWidget
{
    Q_OBJECT

public:
    // Called once the window has all its controls.
    static void hold(QWidget &window);
    // What hold() does on Wayland, whatever the windowing system: the
    // controls go onto a new sheet, and the window takes any size.
    static ContentSheet &acceptAnySize(QWidget &window);

private:
    explicit ContentSheet(QWidget &window);
};
