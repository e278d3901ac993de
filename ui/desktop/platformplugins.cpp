// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platformplugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

#include <string_view>

#include <xcb/xcb.h>

namespace {

constexpr QStringView platformInterface = u"org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

// The platforms Qt tries, in its order; each one's name without arguments,
// in lower case as Qt compares them.
QStringList candidates(const PlatformEnvironment &environment)
{
    if (environment.chosen.isEmpty()) {
        QStringList names;
        if (environment.waylandSession)
            names << QStringLiteral("wayland");
        return names << QStringLiteral("xcb");
    }
    QStringList names;
    for (const QString &entry : environment.chosen.split(u';', Qt::SkipEmptyParts))
        names << entry.section(u':', 0, 0).toLower();
    return names;
}

// The value of one of Qt's own options, "-name value" or "--name value".
std::optional<QString> argument(int argc, const char *const *argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view option(argv[i]);
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option.starts_with('-') && option.substr(1) == name)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return std::nullopt;
}

bool xServerAnswers(const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

QString packageHint(const QString &name)
{
    return name.startsWith(u"wayland") ? QStringLiteral(" (Debian package qt6-wayland)") : QString();
}

} // namespace

PlatformEnvironment PlatformEnvironment::current(int argc, const char *const *argv)
{
    return {argument(argc, argv, "platform").value_or(qEnvironmentVariable("QT_QPA_PLATFORM")),
            argument(argc, argv, "display").value_or(qEnvironmentVariable("DISPLAY")),
            qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland",
            xServerAnswers};
}

PlatformPlugins::PlatformPlugins(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            if (QLibrary::isLibrary(file))
                m_plugins.append({dir.filePath(file), std::nullopt});
        }
    }
}

QStringList PlatformPlugins::keysOf(const QString &path)
{
    // Only the metadata is read, as Qt reads it before loading a plugin.
    const QJsonObject metaData = QPluginLoader(path).metaData();
    if (!metaData.value(QLatin1String("IID")).toString().startsWith(platformInterface))
        return {};
    QStringList keys;
    for (const auto &key : metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
        keys << key.toString().toLower();
    return keys;
}

bool PlatformPlugins::has(const QString &key)
{
    // Plugins are named after their keys, so reading those first mostly
    // spares reading the others at every start.
    for (const bool namedLikeKey : {true, false}) {
        for (Plugin &plugin : m_plugins) {
            if (QFileInfo(plugin.path).fileName().contains(key) != namedLikeKey)
                continue;
            if (!plugin.keys)
                plugin.keys = keysOf(plugin.path);
            if (plugin.keys->contains(key))
                return true;
        }
    }
    return false;
}

QStringList PlatformPlugins::folders()
{
    QStringList folders;
    const QString chosenFolder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!chosenFolder.isEmpty())
        folders << chosenFolder;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    return folders;
}

std::optional<QString> PlatformPlugins::missingFor(const PlatformEnvironment &environment)
{
    QStringList reasons;
    for (const QString &name : candidates(environment)) {
        if (!has(name))
            reasons << QStringLiteral("Qt's \"%1\" platform plugin is not installed%2").arg(name, packageHint(name));
        else if (name == u"xcb" && environment.x11Display.isEmpty())
            reasons << QStringLiteral("\"xcb\" needs an X display and DISPLAY is not set");
        else if (name == u"xcb" && !environment.x11Answers(environment.x11Display))
            reasons << QStringLiteral("\"xcb\" finds no X server answering on the display %1").arg(environment.x11Display);
        else
            return std::nullopt;
    }
    return QStringLiteral("no platform to show windows on: ") + reasons.join(QStringLiteral("; "));
}

std::optional<QString> missingPlatform(int argc, const char *const *argv)
{
    return PlatformPlugins(PlatformPlugins::folders()).missingFor(PlatformEnvironment::current(argc, argv));
}
