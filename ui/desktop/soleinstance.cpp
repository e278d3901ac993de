// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soleinstance.h"
#include "xcbtools.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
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

// libdbus takes an empty or missing address as none given, looks for a bus
// elsewhere and on X11 starts one of its own ("autolaunch"), which outlives
// the program. An address of a kind it does not know fails at once.
constexpr char noBus[] = "none:";

// What the board answers a later start, after its token and a newline.
constexpr char raisedReply = '1';
constexpr char notRaisedReply = '0';
// An activation token is a few dozen bytes; a caller sending more is cut off.
constexpr qsizetype callLimit = 4096;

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

// A socket's address, a file's path or, starting with a NUL, an abstract
// name; nothing when it does not fit.
std::optional<std::pair<sockaddr_un, socklen_t>> socketAddress(const QByteArray &name)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof where.sun_path)
        return std::nullopt;
    std::memcpy(where.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return std::pair(where, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(name.size())));
}

enum class Answer {
    Answered,
    Silent,
    NoOneThere
};

// Connects `socket` to `name` and sends `opening`.
Answer call(const Socket &socket, const QByteArray &name, std::string_view opening)
{
    const auto address = socketAddress(name);
    if (!address || socket.fd < 0)
        return Answer::NoOneThere;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address->first), address->second) != 0)
        // A queue of connections that nobody takes is full.
        return errno == EAGAIN ? Answer::Silent : Answer::NoOneThere;
    if (::send(socket.fd, opening.data(), opening.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(opening.size()))
        return Answer::NoOneThere;
    return Answer::Answered;
}

// The first byte the other end sends back, by the deadline.
std::optional<char> firstByte(const Socket &socket, QDeadlineTimer deadline)
{
    pollfd reply{socket.fd, POLLIN, 0};
    while (!deadline.hasExpired()) {
        const int ready = ::poll(&reply, 1, msLeft(deadline));
        if (ready > 0) {
            char byte = 0;
            return ::recv(socket.fd, &byte, 1, 0) == 1 ? std::optional<char>(byte) : std::nullopt;
        }
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
    }
    return std::nullopt;
}

// A bus daemon answers the opening of its handshake at once, whatever the
// client's rights; a stopped one takes the connection and says nothing.
Answer greet(const QByteArray &socketName, QDeadlineTimer deadline)
{
    const Socket socket;
    const Answer called = call(socket, socketName, std::string_view("\0AUTH\r\n", 7));
    if (called != Answer::Answered)
        return called;
    if (firstByte(socket, deadline))
        return Answer::Answered;
    return deadline.hasExpired() ? Answer::Silent : Answer::NoOneThere;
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
// digits: a file name that needs no quoting, and no two keys come out alike.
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

// Whether the board holding the display brought its window to the user;
// nothing when it did not answer in time. A holder may be between taking
// the display and listening, so a socket not there yet is tried again.
std::optional<bool> holderRaised(const QByteArray &path, const QString &activationToken, QDeadlineTimer deadline)
{
    const QByteArray line = activationToken.toUtf8() + '\n';
    constexpr int againAfterMs = 10;
    do {
        const Socket socket;
        switch (call(socket, path, std::string_view(line.constData(), static_cast<size_t>(line.size())))) {
        case Answer::Answered:
            if (const std::optional<char> reply = firstByte(socket, deadline))
                return *reply == raisedReply;
            return std::nullopt;
        case Answer::Silent:
            return std::nullopt;
        case Answer::NoOneThere:
            QThread::msleep(againAfterMs);
            break;
        }
    } while (!deadline.hasExpired());
    return std::nullopt;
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

bool sessionBusAnswers(QDeadlineTimer deadline)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty() && answers(address, deadline))
        return true;
    if (!address.isEmpty())
        std::fputs("vazevuz: the session bus does not answer; starting without it\n", stderr);
    qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
    return false;
}

QString socketFor(const QString &platform, const QString &display)
{
    // Qt's two Wayland platforms show on the same display.
    const QString family = platform.startsWith(u"wayland") ? QStringLiteral("wayland") : platform;
    const QString where = family == u"xcb" ? xDisplay(display) : display;
    QString name = spelt(family + u':' + where);
    // A display named by a long path would not fit a socket's address, which
    // holds 107 bytes, runtime folder included.
    constexpr qsizetype longest = 32;
    if (name.size() > longest)
        name = QString::fromLatin1(
            QCryptographicHash::hash((family + u':' + where).toUtf8(), QCryptographicHash::Sha256).toHex().left(longest));
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/vazevuz-") + name;
}

SoleInstance::SoleInstance(QObject *parent)
    : QObject(parent)
{
}

SoleInstance::~SoleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(m_socketPath.constData());
    }
    // Lets go of the display; the kernel does so too when a board ends
    // without getting here.
    if (m_hold >= 0)
        ::close(m_hold);
}

SoleInstance::Start SoleInstance::claim(QDeadlineTimer deadline, const QString &activationToken)
{
    const QByteArray path = QFile::encodeName(socketFor(QGuiApplication::platformName(), thisDisplay()));
    // Who holds the display is decided by a lock, which no crash leaves
    // behind, rather than by the socket, whose file a crash does.
    const int hold = ::open((path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (hold < 0)
        return Start::Alone;
    if (::flock(hold, LOCK_EX | LOCK_NB) == 0) {
        m_hold = hold;
        listen(path);
        return Start::Alone;
    }
    ::close(hold);
    if (const std::optional<bool> raised = holderRaised(path, activationToken, deadline))
        return *raised ? Start::AlreadyRunning : Start::AlreadyRunningNotRaised;
    std::fputs("vazevuz: another start holds the board but does not answer; starting anyway\n", stderr);
    return Start::Alone;
}

void SoleInstance::listen(const QByteArray &path)
{
    const auto address = socketAddress(path);
    if (!address)
        return;
    // Left by a board that ended without removing it.
    ::unlink(path.constData());
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address->first), address->second) != 0
        || ::listen(m_listener, 8) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_socketPath = path;
    auto *calls = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(calls, &QSocketNotifier::activated, this, &SoleInstance::answerCalls);
}

void SoleInstance::answerCalls()
{
    for (;;) {
        const int caller = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (caller < 0)
            return;
        // Read as it comes: a caller that stops halfway holds up nothing.
        auto *reading = new QSocketNotifier(caller, QSocketNotifier::Read, this);
        auto line = std::make_shared<QByteArray>();
        connect(reading, &QSocketNotifier::activated, this, [this, reading, line, caller] {
            char chunk[512];
            const ssize_t got = ::recv(caller, chunk, sizeof chunk, 0);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (got > 0)
                line->append(chunk, got);
            const qsizetype end = line->indexOf('\n');
            if (end < 0 && got > 0 && line->size() <= callLimit)
                return;
            if (end >= 0) {
                const char reply = raise(QString::fromUtf8(line->left(end))) ? raisedReply : notRaisedReply;
                ::send(caller, &reply, 1, MSG_NOSIGNAL);
            }
            reading->setEnabled(false);
            reading->deleteLater();
            ::close(caller);
        });
    }
}

bool SoleInstance::raise(const QString &activationToken)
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
