// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soleinstance.h"
#include "xcbtools.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QList>
#include <QWidget>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Literals, not QStrings made before main: nothing runs at start-up that
// could fail before the program can say so.
constexpr QLatin1StringView serviceName("org.vazevuz.vazevuz");
constexpr QLatin1StringView objectPath("/");
constexpr QLatin1StringView connectionName("vazevuz-sole-instance");

// --- asking the bus before anything connects to it -------------------------

// The unix sockets an address names, in the order a client tries them; an
// abstract one starts with a NUL, as the kernel takes it. The session buses
// of Debian's desktops are all on one; the program treats an address
// without one as a bus it cannot reach in time.
QList<QByteArray> unixSockets(const QString &address)
{
    QList<QByteArray> sockets;
    for (const QString &entry : address.split(u';', Qt::SkipEmptyParts)) {
        if (!entry.startsWith(u"unix:"))
            continue;
        for (const QString &pair : entry.sliced(5).split(u',')) {
            const QByteArray value = QByteArray::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
            if (pair.startsWith(u"path="))
                sockets << value;
            else if (pair.startsWith(u"abstract="))
                sockets << QByteArray(1, '\0') + value;
        }
    }
    return sockets;
}

class Socket
{
public:
    Socket()
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
    }
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    const int fd;
};

int msLeft(QDeadlineTimer deadline)
{
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 60000));
}

enum class Answer {
    Answered,
    Silent,
    NoOneThere
};

// A bus daemon answers the opening of its handshake at once, whatever the
// client's rights; a stopped one takes the connection and says nothing.
Answer greet(const QByteArray &socketName, QDeadlineTimer deadline)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (socketName.isEmpty() || static_cast<size_t>(socketName.size()) >= sizeof where.sun_path)
        return Answer::NoOneThere;
    std::memcpy(where.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
    const Socket socket;
    const int fd = socket.fd;
    if (fd < 0)
        return Answer::NoOneThere;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(socketName.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&where), length) != 0)
        // A queue of connections that nobody takes is full.
        return errno == EAGAIN ? Answer::Silent : Answer::NoOneThere;
    constexpr std::string_view opening("\0AUTH\r\n", 7);
    if (::send(fd, opening.data(), opening.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(opening.size()))
        return Answer::NoOneThere;
    pollfd reply{fd, POLLIN, 0};
    while (!deadline.hasExpired()) {
        const int ready = ::poll(&reply, 1, msLeft(deadline));
        if (ready > 0) {
            char byte = 0;
            return ::recv(fd, &byte, 1, 0) == 1 ? Answer::Answered : Answer::NoOneThere;
        }
        if (ready < 0 && errno != EINTR)
            return Answer::NoOneThere;
    }
    return Answer::Silent;
}

bool answers(const QString &address, QDeadlineTimer deadline)
{
    // As a client does, the first socket that takes the connection is the bus.
    for (const QByteArray &socket : unixSockets(address)) {
        const Answer answer = greet(socket, deadline);
        if (answer != Answer::NoOneThere)
            return answer == Answer::Answered;
    }
    return false;
}

// --- the name of this display's board --------------------------------------

// ":0", ":0.0" and "unix:0" are the same X display.
QString xDisplay(QString display)
{
    const qsizetype colon = display.lastIndexOf(u':');
    if (colon < 0)
        return display;
    const qsizetype dot = display.indexOf(u'.', colon);
    if (dot >= 0)
        display.truncate(dot);
    if (display.startsWith(u"unix:"))
        display.remove(0, 4);
    return display;
}

// Letters and digits as they are, any other byte as "_" and its two hex
// digits: a bus name allows no more, and no two keys come out alike.
QString spelt(const QString &key)
{
    QString name;
    for (const char byte : key.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80 && std::isalnum(code))
            name += QLatin1Char(byte);
        else
            name += u'_' + QString::number(code, 16).rightJustified(2, u'0');
    }
    return name;
}

QString thisDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return qEnvironmentVariable("DISPLAY");
    if (platform.startsWith(u"wayland"))
        return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return {};
}

// --- reaching the running board --------------------------------------------

bool takeName(QDBusConnection &bus, const QString &name, QDeadlineTimer deadline)
{
    QDBusConnectionInterface *daemon = bus.interface();
    daemon->setTimeout(msLeft(deadline));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = daemon->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

// Whether the owner brought its window to the user; nothing when it did not
// answer.
std::optional<bool> ownerRaised(QDBusConnection &bus, const QString &name, const QString &activationToken,
                                QDeadlineTimer deadline)
{
    QDBusMessage call = QDBusMessage::createMethodCall(name, objectPath, serviceName, QStringLiteral("Raise"));
    call << activationToken;
    const QDBusReply<bool> reply = bus.call(call, QDBus::Block, msLeft(deadline));
    return reply.isValid() ? std::optional<bool>(reply.value()) : std::nullopt;
}

// --- bringing a window to the user under X11 -------------------------------

constexpr uint32_t allWorkspaces = 0xFFFFFFFF;
// The EWMH source of a request made on the user's own behalf.
constexpr uint32_t sourceUser = 2;

std::optional<uint32_t> cardinal(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// A window left on another workspace is nowhere the user looks: the window
// manager is asked to move it, and the windows it belongs to, to the one
// shown. A window on every workspace stays so.
void moveToCurrentWorkspace(const QList<QWidget *> &windows)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t root = rootOf(connection, static_cast<xcb_window_t>(windows.first()->winId()));
    const std::optional<uint32_t> current = cardinal(connection, root, atom(connection, "_NET_CURRENT_DESKTOP"));
    if (!current)
        return;
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    for (QWidget *window : windows) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        const std::optional<uint32_t> now = cardinal(connection, id, desktop);
        if (now == current || now == allWorkspaces)
            continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = desktop;
        message.data.data32[0] = *current;
        message.data.data32[1] = sourceUser;
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

// The window and the shown windows it belongs to: the board under its
// dialog.
QList<QWidget *> withOwners(QWidget *window)
{
    QList<QWidget *> windows;
    for (QWidget *each = window; each; each = each->parentWidget() ? each->parentWidget()->window() : nullptr) {
        if (each->isVisible())
            windows << each;
    }
    return windows;
}

} // namespace

QString answeringSessionBus(QDeadlineTimer deadline)
{
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return {};
    if (answers(address, deadline))
        return address;
    // Empty rather than unset: libdbus would look for a bus elsewhere, even
    // start one through X11 ("autolaunch"), where an empty address fails at
    // once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    std::fputs("vazevuz: the session bus does not answer; starting without it\n", stderr);
    return {};
}

QString busNameFor(const QString &platform, const QString &display)
{
    // Qt's two Wayland platforms show on the same display.
    const QString family = platform.startsWith(u"wayland") ? QStringLiteral("wayland") : platform;
    const QString where = family == u"xcb" ? xDisplay(display) : display;
    return serviceName + u'.' + spelt(family + u':' + where);
}

SoleInstance::SoleInstance(QObject *parent)
    : QObject(parent)
{
}

SoleInstance::~SoleInstance()
{
    if (m_onBus)
        QDBusConnection::disconnectFromBus(connectionName);
}

SoleInstance::Start SoleInstance::claim(const QString &busAddress, QDeadlineTimer deadline,
                                        const QString &activationToken)
{
    if (busAddress.isEmpty() || deadline.hasExpired())
        return Start::Alone;
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
    m_onBus = true;
    if (!bus.isConnected() || !bus.interface())
        return Start::Alone;
    const QString name = busNameFor(QGuiApplication::platformName(), thisDisplay());
    // Ready for a call before the name makes this program findable.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // A second try covers an owner that ended between the two steps.
    for (int attempt = 0; attempt < 2 && !deadline.hasExpired(); ++attempt) {
        if (takeName(bus, name, deadline))
            return Start::Alone;
        if (const std::optional<bool> raised = ownerRaised(bus, name, activationToken, deadline))
            return *raised ? Start::AlreadyRunning : Start::AlreadyRunningNotRaised;
    }
    std::fputs("vazevuz: another start holds the board but does not answer; starting anyway\n", stderr);
    return Start::Alone;
}

bool SoleInstance::Raise(const QString &activationToken)
{
    QWidget *window = windowToRaise();
    if (!window)
        return true;
    // A Wayland compositor activates a window only with a token from the
    // user's own action, and lets no program restore itself.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        if (activationToken.isEmpty())
            return false;
        // Where Qt looks for the token when it asks for the activation.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    }
    const QList<QWidget *> windows = withOwners(window);
    moveToCurrentWorkspace(windows);
    // A minimised board comes back, and with it an open dialog above it.
    for (QWidget *each : windows) {
        if (each->isMinimized())
            each->setWindowState(each->windowState() & ~Qt::WindowMinimized);
    }
    window->raise();
    window->activateWindow();
    return true;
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
