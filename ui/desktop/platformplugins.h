// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What Qt goes by when it picks the platform to start on.
struct PlatformEnvironment {
    // The -platform argument, else QT_QPA_PLATFORM: platforms to try in
    // turn, separated by ";", each perhaps with ":" and arguments. Empty: Qt
    // picks by the session.
    QString chosen;
    // The -display argument, else DISPLAY: the X server to connect to.
    QString x11Display;
    // WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is "wayland".
    bool waylandSession = false;
    // Whether an X server answers on a display. Asked only when Qt would
    // try xcb: a display that is not there makes Qt abort.
    std::function<bool(const QString &display)> x11Answers;

    static PlatformEnvironment current(int argc, const char *const *argv);
};

// The platform plugins installed, known by the keys in their metadata, as
// Qt knows them. Without one it can start on, Qt aborts with a long message
// about reinstalling; the program says why in one line instead.
class PlatformPlugins
{
public:
    explicit PlatformPlugins(const QStringList &folders);

    // Where Qt looks for them: QT_QPA_PLATFORM_PLUGIN_PATH, and "platforms"
    // in each library path. Asked before the application object exists.
    static QStringList folders();

    bool has(const QString &key);
    // Why none of the platforms Qt would try can start, in one line;
    // nothing when one can.
    std::optional<QString> missingFor(const PlatformEnvironment &environment);

private:
    struct Plugin {
        QString path;
        std::optional<QStringList> keys; // read when first asked for
    };
    static QStringList keysOf(const QString &path);

    QList<Plugin> m_plugins;
};

// The installed plugins checked against the environment and the program's
// arguments, before QApplication.
std::optional<QString> missingPlatform(int argc, const char *const *argv);
