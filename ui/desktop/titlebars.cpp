// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "titlebars.h"
#include "xcbtools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

namespace {

// The Motif window manager hints, as every X11 window manager reads them.
struct MotifHints {
    uint32_t flags;
    uint32_t functions;
    uint32_t decorations;
    int32_t inputMode;
    uint32_t status;
};

constexpr uint32_t functionsGiven = 1U << 0;
constexpr uint32_t decorationsGiven = 1U << 1;
constexpr uint32_t moveFunction = 1U << 2;
constexpr uint32_t borderDecoration = 1U << 1;
constexpr uint32_t titleDecoration = 1U << 3;

} // namespace

void askForBareTitleBar(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const MotifHints hints{functionsGiven | decorationsGiven, moveFunction, borderDecoration | titleDecoration, 0, 0};
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), motif, motif, 32,
                        sizeof(hints) / sizeof(uint32_t), &hints);
}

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
