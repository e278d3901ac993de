// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where Qt draws the windows' title bars itself, as under a Wayland
// compositor that leaves them to the program, has it draw the program's
// own: the buttons each window's flags ask for and no others. Called once
// the application exists, before the first window shows; elsewhere, or
// without the plugin that draws them, Qt keeps its own.
void useOwnTitleBars();
