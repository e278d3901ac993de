// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPalette>
#include <QWidget>

#include <optional>

// A sheet of a window's designed size that carries the window's controls.
//
// Whatever size a window is given, its controls, moved onto the sheet at
// their own places, stay together in the window's middle on its
// "surroundColor". A Wayland compositor may force a size on a window
// (maximised, tiled) and drops the connection of a client whose window does
// not take it, so there a window takes any size from its designed one up.
// Under X11 a window asks to keep its size, which most window managers
// honour, and some override on a maximise or full-screen request.
class ContentSheet : public QWidget
{
    Q_OBJECT

public:
    // The last step of making a window from its definition: the fonts the
    // definition names, then the sheet, which keeps every control where it
    // stands. Returns the sheet, where controls made afterwards belong:
    // making them there costs less than moving them.
    //
    // A window made hidden at start-up calls this when it is first shown,
    // before its controls show: it pays for its fonts and its sheet only if
    // somebody opens it.
    static QWidget &finish(QWidget &window);

protected:
    void changeEvent(QEvent *event) override;

private:
    explicit ContentSheet(QWidget &window);
    static ContentSheet &sheetFor(QWidget &window);
    void showBackground();

    std::optional<QPalette> m_ownBackground;
};
