// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platformplugins.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// A message held back. Its context's strings live in Qt's libraries and
// plugins, which Qt keeps loaded to the end.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

std::mutex heldLock;
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;
bool started = false;

void passOnHeld()
{
    const std::lock_guard lock(heldLock);
    if (std::exchange(started, true))
        return;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::exchange(held, {})) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        previousHandler(message.type, context, message.text);
    }
}

void holdUntilStarted(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Debug output comes only when someone asked for it, and then at once.
    if (type == QtDebugMsg)
        return previousHandler(type, context, text);
    {
        const std::lock_guard lock(heldLock);
        if (started)
            return previousHandler(type, context, text);
        if (type == QtFatalMsg && text.contains(u"no Qt platform plugin could be initialized")) {
            QStringList texts;
            for (const HeldMessage &message : std::as_const(held))
                texts << message.text;
            const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
            std::fprintf(stderr, "vazevuz: %s\n", qUtf8Printable(missingPlatform(texts, display)));
            // Inside QApplication's constructor, with nothing to save.
            std::_Exit(EXIT_FAILURE);
        }
        held.append({type, context.file, context.line, context.function, context.category, text});
    }
    // Any other fatal message goes on after the ones before it, and ends
    // the program there.
    if (type == QtFatalMsg)
        passOnHeld();
}

QString packageHint(const QString &plugin)
{
    return plugin.startsWith(u"wayland") ? QStringLiteral(" (Debian package qt6-wayland)") : QString();
}

} // namespace

void sayMissingPlatformInOneLine()
{
    // Whoever makes Qt abort on its warnings wants to see what it aborted on.
    if (qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS"))
        return;
    previousHandler = qInstallMessageHandler(holdUntilStarted);
    // QCoreApplication's constructor calls this once QGuiApplication has made
    // its platform, along with the event dispatcher the platform gives.
    qAddPreRoutine(passOnHeld);
}

QString missingPlatform(const QStringList &qtMessages, const QString &waylandDisplay)
{
    QStringList reasons;
    // What went wrong with the plugin Qt is trying, as Qt said it before
    // naming the plugin it gives up on.
    std::function<QString(const QString &plugin)> cause;
    for (const QString &message : qtMessages) {
        const QString plugin = message.section(u'"', 1, 1);
        if (message.startsWith(u"Could not find the Qt platform plugin")) {
            reasons << QStringLiteral("Qt's \"%1\" platform plugin is not installed%2").arg(plugin, packageHint(plugin));
        } else if (message.startsWith(u"Could not load the Qt platform plugin")) {
            reasons << (cause ? cause(plugin) : QStringLiteral("Qt's \"%1\" platform plugin could not start").arg(plugin));
            cause = nullptr;
        } else if (message.startsWith(u"could not connect to display")) {
            const QString display = message.section(u' ', 5); // after "could not connect to display"
            cause = [display](const QString &name) {
                return display.isEmpty()
                    ? QStringLiteral("\"%1\" needs an X display and DISPLAY is not set").arg(name)
                    : QStringLiteral("\"%1\" finds no X server answering on the display %2").arg(name, display);
            };
        } else if (message.startsWith(u"Failed to create wl_display")) {
            cause = [waylandDisplay](const QString &name) {
                return QStringLiteral("\"%1\" finds no Wayland compositor answering on %2").arg(name, waylandDisplay);
            };
        }
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("none was named");
    return QStringLiteral("no platform to show windows on: ") + reasons.join(QStringLiteral("; "));
}
