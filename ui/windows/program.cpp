// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "access/accessiblefactory.h"
#include "access/language.h"
#include "desktop/titlebars.h"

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
