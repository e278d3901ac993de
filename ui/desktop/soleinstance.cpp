// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soleinstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QWidget>

#include <cstdio>

namespace {

const QString serviceName = QStringLiteral("org.vazevuz.vazevuz");
const QString objectPath = QStringLiteral("/");
const QString connectionName = QStringLiteral("vazevuz-sole-instance");

// A running program answers at once; one that is stuck is not waited for.
constexpr int raiseTimeoutMs = 5000;

// Only a bus named in the environment is used. Without one, libdbus would
// start a bus of its own through X11 ("autolaunch"), which a check like this
// must never do.
QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.contains(u"autolaunch:") ? QString() : address;
}

bool takeName(QDBusConnection &bus)
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool ownerRaised(QDBusConnection &bus)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("Raise"));
    return bus.call(call, QDBus::Block, raiseTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

SoleInstance::SoleInstance(QObject *parent)
    : QObject(parent)
{
}

SoleInstance::~SoleInstance()
{
    if (m_onBus)
        QDBusConnection::disconnectFromBus(connectionName);
}

SoleInstance::Start SoleInstance::claim()
{
    const QString address = sessionBusAddress();
    if (address.isEmpty())
        return Start::Alone;
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
    m_onBus = true;
    if (!bus.isConnected() || !bus.interface())
        return Start::Alone;
    // Ready for a call before the name makes this program findable.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // A second try covers an owner that ended between the two steps.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (takeName(bus))
            return Start::Alone;
        if (ownerRaised(bus))
            return Start::AlreadyRunning;
    }
    std::fputs("vazevuz: another start holds the board but does not answer; starting anyway\n", stderr);
    return Start::Alone;
}

void SoleInstance::Raise()
{
    QWidget *window = windowToRaise();
    if (!window)
        return;
    // A minimised board comes back, and with it an open dialog above it.
    for (QWidget *each = window; each; each = each->parentWidget()) {
        if (each->isMinimized())
            each->setWindowState(each->windowState() & ~Qt::WindowMinimized);
    }
    window->raise();
    window->activateWindow();
}

QWidget *windowToRaise()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return window;
    }
    return nullptr;
}
