// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "language.h"

Program::Program()
{
    usePortuguese();
    board.useWindows(status, about);
}
