// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include <QCoreApplication>

#include "access/accessiblefactory.h"
#include "access/language.h"
#include "desktop/titlebars.h"

namespace {

void keepControlsInTheirWindows()
{
    // Placing the status dialog asks Qt for its native window, and Qt would
    // then give one to every other child of the dialog's parent as well:
    // the board's whole content would become a window of its own inside the
    // board. Nothing needs it, and Qt 6.8's Wayland client draws such an
    // inner window from its parent's corner, title bar included, so that a
    // second title bar showed inside the board's frame and pushed its last
    // row out. The program's controls stay drawn into their window.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

} // namespace

Program::Setting::Setting()
{
    installAccessibleFactory();
    usePortuguese();
    useOwnTitleBars();
    keepControlsInTheirWindows();
}

Program::Program()
{
    board.useWindows(status, about);
}
