// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Places a window that is not shown yet in the middle of its screen's
// available area.
void centreOnScreen(QWidget &window);
