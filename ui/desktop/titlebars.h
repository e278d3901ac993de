// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Where Qt draws the windows' title bars itself, as under a Wayland
// compositor that leaves them to the program, has it draw the program's
// own: the buttons each window's flags ask for and no others. Called once
// the application exists, before the first window shows; elsewhere, or
// without the plugin that draws them, Qt keeps its own.
void useOwnTitleBars();

// Asks the X11 window manager for a title bar with no buttons and no window
// menu on a window that is not mapped yet: a border and a title, and moving
// as its only function. Qt asks for a title with no buttons by asking only
// for the move and resize functions and leaving the decorations to the
// window manager, which then draws all of its own; one that minimised the
// status dialog would leave the board blocked behind nothing. Does nothing
// off X11.
void askForBareTitleBar(QWidget &window);
