// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "titlebars.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

void useOwnTitleBars()
{
#ifdef VAZEVUZ_TITLE_BAR_PLUGIN
    // Only a Wayland client has Qt draw its title bars.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // A title bar the user chose for every Qt program is theirs to keep.
    if (qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION"))
        return;
    // The plugin is built on Qt's private classes, which hold for the Qt it
    // was built against alone: under any other, Qt keeps its own title bars.
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0)
        return;
    const QString plugins = QCoreApplication::applicationDirPath() + QLatin1String("/" VAZEVUZ_PLUGINS_FROM_PROGRAM);
    if (!QFileInfo::exists(plugins + QLatin1String("/wayland-decoration-client/" VAZEVUZ_TITLE_BAR_PLUGIN)))
        return;
    QCoreApplication::addLibraryPath(plugins);
    // Read by Qt as each window gets its title bar, when it is first shown.
    qputenv("QT_WAYLAND_DECORATION", "vazevuz");
#endif
}
