// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "accessiblefactory.h"
#include "language.h"
#include "titlebars.h"

Program::Setting::Setting()
{
    installAccessibleFactory();
    usePortuguese();
    useOwnTitleBars();
}

Program::Program()
{
    board.useWindows(status, about);
}
