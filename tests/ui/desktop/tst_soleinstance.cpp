// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

#include "testprogram.h"
#include "desktop/soleinstance.h"

namespace {

// Checks that one board runs per display, that a session bus which does not answer is found out,
// and which window is to come to the front. The other side is real: sockets, file locks and a
// dbus-daemon process. EarlierStart plays the board that already holds a display, and callBoard()
// plays a start that comes later. Both meet the SoleInstance under test on the path that
// socketFor() gives, so the runtime folder must be set before that path is asked for.
constexpr int waitMs = 2000;

// Puts an environment variable back as it was, set or not.
class SavedVariable
{
public:
    explicit SavedVariable(const char *name)
        : m_name(name)
        , m_set(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    SavedVariable(const SavedVariable &) = delete;
    SavedVariable &operator=(const SavedVariable &) = delete;

private:
    // Kept as a pointer, not copied, so the name must outlive the object; the callers here pass
    // string literals.
    const char *m_name;
    // qgetenv() gives an empty array for a variable that is unset as well as for one set to
    // nothing; this tells the two apart.
    bool m_set;
    QByteArray m_value;
};

constexpr const char *busVariable = "DBUS_SESSION_BUS_ADDRESS";

// A runtime folder of the test's own, as the user's would be.
struct RuntimeFolder {
    // The members are built before this body runs, so `saved` has read the old value by the time
    // the variable is changed. QTemporaryDir makes a folder that its owner alone can enter, as
    // QStandardPaths wants of a runtime folder.
    RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path())); }

    SavedVariable saved{"XDG_RUNTIME_DIR"};
    QTemporaryDir dir;
};

sockaddr_un addressOf(const QByteArray &path)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // One byte less than the field, so the zero from the initialisation stays as the end of the
    // string. A longer path would be cut without notice; on Linux the field has 108 bytes, which
    // leaves 107 for the path.
    std::strncpy(where.sun_path, path.constData(), sizeof where.sun_path - 1);
    return where;
}

// A unix socket that takes connections into its queue and never reads
// them, as a bus daemon that was stopped does. With `full`, the queue is
// already full when the program comes.
class SilentSocket
{
public:
    explicit SilentSocket(bool full)
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("bus")));
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, path.constData(), sizeof where.sun_path - 1);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&where), sizeof where);
        ::listen(m_listener, 0);
        address = "unix:path=" + path;
        // Each connection that succeeds takes a place in the queue, as nobody accepts them. The
        // first that fails sets `full` to false and ends the loop. If `full` was false from the
        // start, no client is made.
        while (full) {
            // Non-blocking, or the connect that finds the queue full would wait for an accept that
            // does not come.
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            // Stored before the connect, so that the destructor also closes the one that was
            // refused.
            m_clients << client;
            full = ::connect(client, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0;
        }
    }
    ~SilentSocket()
    {
        for (const int fd : std::as_const(m_clients))
            ::close(fd);
        ::close(m_listener);
    }
    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

    QByteArray address;

private:
    QTemporaryDir m_dir;
    int m_listener = -1;
    QList<int> m_clients;
};

// A session bus of the test's own.
class BusDaemon
{
public:
    // Listening where the session configuration says, or at `listen`.
    explicit BusDaemon(const QString &listen = {})
    {
        // With --nofork the daemon stays the process that QProcess started, so processId() is the
        // one that stop() and resume() must signal.
        QStringList arguments{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")};
        if (!listen.isEmpty())
            arguments << QStringLiteral("--address=") + listen;
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        // If the daemon does not start, or prints nothing in time, the address stays empty, and
        // sessionBus() checks for that.
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = m_daemon.readLine().trimmed();
    }
    ~BusDaemon()
    {
        // A stopped process does not act on SIGTERM until it is continued; without this the wait
        // below would run its full 5 seconds.
        resume();
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    BusDaemon(const BusDaemon &) = delete;
    BusDaemon &operator=(const BusDaemon &) = delete;

    // It keeps taking connections and answers none of them.
    void stop() { ::kill(static_cast<pid_t>(m_daemon.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(m_daemon.processId()), SIGCONT); }

    QByteArray address;

private:
    QProcess m_daemon;
};

// The board of an earlier start, holding the display of `socket` as the
// program does, on a thread of its own as in a process of its own: the
// later start blocks while it asks.
class EarlierStart
{
public:
    enum class Reply { Raised, CannotRaise, Never, NotListening };

    EarlierStart(Reply reply, const QString &socket)
        : m_reply(reply)
        , m_path(QFile::encodeName(socket))
    {
        // A flock() lock belongs to the open file, not to the process. Another open of the same
        // file in this process is therefore kept out just as one from another process would be.
        m_hold = ::open((m_path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ::flock(m_hold, LOCK_EX);
        // The lock is held but there is neither socket nor thread; m_listener stays -1, and the
        // destructor and stop() both allow for that.
        if (reply == Reply::NotListening)
            return;
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un where = addressOf(m_path);
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&where), sizeof where);
        ::listen(m_listener, 8);
        // Started last, when the socket already listens; a caller that comes before the thread
        // accepts waits in the queue.
        m_thread = std::thread([this] { serve(); });
    }
    ~EarlierStart()
    {
        // The thread must have ended before the descriptors close, since serve() still uses the
        // listener.
        stop();
        if (m_listener >= 0) {
            ::close(m_listener);
            ::unlink(m_path.constData());
        }
        ::close(m_hold);
    }
    EarlierStart(const EarlierStart &) = delete;
    EarlierStart &operator=(const EarlierStart &) = delete;

    // Ends the thread; what it was told can be read after.
    void stop()
    {
        m_stop = true;
        // Not joinable if no thread was started, or if a test called stop() before the destructor
        // does so again.
        if (m_thread.joinable())
            m_thread.join();
    }

    // Written by the thread without a lock, as is tokenGiven; the join in stop() is what makes
    // both fit to read.
    int calls = 0;
    QByteArray tokenGiven;

private:
    // Waits until `fd` has something to read or its other end has hung up; false means that stop()
    // was called. The wait goes in steps of 20 ms so that the thread notices m_stop soon.
    bool readable(int fd) const
    {
        pollfd ready{fd, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&ready, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void serve()
    {
        while (readable(m_listener)) {
            const int caller = ::accept(m_listener, nullptr, nullptr);
            QByteArray line;
            char byte = 0;
            // Reads byte by byte up to the line's end, and gives up if the caller hangs up or
            // stop() is called.
            while (!line.endsWith('\n') && readable(caller) && ::recv(caller, &byte, 1, 0) == 1)
                line += byte;
            ++calls;
            // Without the line break: "token-1\n" is kept as "token-1".
            tokenGiven = line.chopped(1);
            // poll() passes over a negative descriptor, so this waits until stop() with the
            // connection open and unanswered. The call has been counted by then.
            if (m_reply == Reply::Never)
                readable(-1);
            // The whole answer is one byte: '1' if the board was raised, '0' if not. The caller
            // may have given up meanwhile, and MSG_NOSIGNAL keeps that from ending the test with
            // SIGPIPE.
            const char answer = m_reply == Reply::Raised ? '1' : '0';
            ::send(caller, &answer, 1, MSG_NOSIGNAL);
            ::close(caller);
        }
    }

    Reply m_reply;
    QByteArray m_path;
    int m_hold = -1;
    int m_listener = -1;
    // Set by the test's thread while serve() reads it in its own.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A call to the board of this display, as a later start makes it; the reply
// comes while the board's event loop runs.
std::optional<char> callBoard(const QString &socket)
{
    // Non-blocking because the board answers from this same thread: a recv() that blocked would
    // stop the event loop which is to send the reply.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un where = addressOf(QFile::encodeName(socket));
    std::optional<char> reply;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0
        && ::send(fd, "token\n", 6, MSG_NOSIGNAL) == 6) {
        char byte = 0;
        // qWaitFor() runs the event loop between its tries, which gives the board its turn to
        // accept, read and answer.
        if (QTest::qWaitFor([&] { return ::recv(fd, &byte, 1, 0) == 1; }, 5000))
            reply = byte;
    }
    ::close(fd);
    // Empty if nobody listens, if the line could not be sent whole, or if no byte came within 5
    // seconds.
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(EarlierStart::Reply)

class tst_SoleInstance : public QObject
{
    Q_OBJECT

private slots:
    void sessionBus_data();
    void sessionBus();
    void firstStartHoldsItsDisplay_data();
    void firstStartHoldsItsDisplay();
    void laterStartReachesTheEarlierOne_data();
    void laterStartReachesTheEarlierOne();
    void onePerDisplay_data();
    void onePerDisplay();
    void windowToRaise_data();
    void windowToRaise();
};

void tst_SoleInstance::sessionBus_data()
{
    // Either a word that sessionBus() has a branch for, such as "silent" or "stopped", or else the
    // text to be put in the variable as it stands.
    QTest::addColumn<QString>("bus");
    QTest::addColumn<bool>("answers");

    QTest::newRow("bus on a socket file") << "daemon" << true;
    QTest::newRow("bus on an abstract socket") << "abstract" << true;
    // libdbus would look for one elsewhere, and on X11 start one that
    // outlives the program.
    QTest::newRow("no session bus") << "none" << false;
    QTest::newRow("empty address") << "" << false;
    QTest::newRow("autolaunch address") << "autolaunch:" << false;
    QTest::newRow("bus socket gone") << "unix:path=/nonexistent/vazevuz-test-bus" << false;
    QTest::newRow("address that makes no sense") << "no-such-transport:" << false;
    QTest::newRow("socket that takes the connection and stays silent") << "silent" << false;
    QTest::newRow("socket whose queue nobody takes is full") << "full" << false;
    QTest::newRow("bus daemon stopped") << "stopped" << false;
}

void tst_SoleInstance::sessionBus()
{
    QFETCH(QString, bus);
    QFETCH(bool, answers);

    const SavedVariable saved(busVariable);
    // Declared outside the branches so that the socket or the daemon lives until the checks are
    // done.
    std::optional<SilentSocket> silent;
    std::optional<BusDaemon> daemon;
    if (bus == u"none") {
        qunsetenv(busVariable);
    } else if (bus == u"silent" || bus == u"full") {
        silent.emplace(bus == u"full");
        qputenv(busVariable, silent->address);
    } else if (bus == u"daemon" || bus == u"abstract" || bus == u"stopped") {
        // The process id in the abstract name keeps two runs of the test at the same time from
        // asking for the same one.
        daemon.emplace(bus == u"abstract"
                           ? QStringLiteral("unix:abstract=/tmp/vazevuz-test-%1").arg(QCoreApplication::applicationPid())
                           : QString());
        QVERIFY2(!daemon->address.isEmpty(), "dbus-daemon did not start");
        // Not before the address was read: a daemon stopped earlier could not have printed it.
        if (bus == u"stopped")
            daemon->stop();
        qputenv(busVariable, daemon->address);
    } else {
        qputenv(busVariable, bus.toUtf8());
    }
    const QByteArray before = qgetenv(busVariable);

    QCOMPARE(sessionBusAnswers(QDeadlineTimer(waitMs)), answers);
    const QByteArray after = qgetenv(busVariable);
    if (answers) {
        QCOMPARE(after, before);
    } else {
        // Qt's own users of the bus, accessibility first, would wait on it
        // or have libdbus start one.
        QVERIFY(!after.isEmpty());
        // With "none" nothing was set before, so here the function must have put in an address of
        // its own.
        QVERIFY(after != before);
        QVERIFY(!after.startsWith("autolaunch:"));
        // Asks again with the replaced address, which must itself lead to no bus.
        QVERIFY(!sessionBusAnswers(QDeadlineTimer(waitMs)));
    }
}

void tst_SoleInstance::firstStartHoldsItsDisplay_data()
{
    QTest::addColumn<QString>("leftOver");

    QTest::newRow("nothing from before") << "";
    QTest::newRow("the socket of a board that was killed") << "socket";
    QTest::newRow("the socket and the lock of a board that was killed") << "socket and lock";
}

void tst_SoleInstance::firstStartHoldsItsDisplay()
{
    QFETCH(QString, leftOver);

    // Comes before socketFor(), whose path lies in this folder, and as the first local it is
    // removed after the sockets and boards made later.
    const RuntimeFolder runtime;
    const QString socket = socketFor(QGuiApplication::platformName(), {});
    QCOMPARE(QFileInfo(socket).path(), runtime.dir.path());
    // The words are looked for within the text, so "socket and lock" meets both this condition and
    // the next one.
    if (leftOver.contains(u"socket")) {
        // Bound and closed without being removed, as by a process killed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un where = addressOf(QFile::encodeName(socket));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where), 0);
        ::close(fd);
    }
    // The lock file exists but nobody holds a lock on it; its mere presence must not count as a
    // running board.
    if (leftOver.contains(u"lock"))
        QVERIFY(QFile(socket + QStringLiteral(".lock")).open(QIODevice::WriteOnly));

    {
        SoleInstance sole;
        QCOMPARE(sole.claim(QDeadlineTimer(waitMs)), SoleInstance::Start::Alone);
        // No window shows, so there is none to bring: that counts as done.
        QCOMPARE(callBoard(socket), std::optional<char>('1'));
        // Asked twice, since the board must go on listening after its first caller.
        QCOMPARE(callBoard(socket), std::optional<char>('1'));
    }
    // The end of the block has destroyed `sole`, and its socket file must be gone with it.
    QVERIFY2(!QFile::exists(socket), "the board left its socket behind");
    // Its display is free again once it ended.
    SoleInstance next;
    QCOMPARE(next.claim(QDeadlineTimer(waitMs)), SoleInstance::Start::Alone);
    QCOMPARE(callBoard(socket), std::optional<char>('1'));
}

void tst_SoleInstance::laterStartReachesTheEarlierOne_data()
{
    QTest::addColumn<EarlierStart::Reply>("reply");
    QTest::addColumn<QString>("display");
    QTest::addColumn<SoleInstance::Start>("start");
    // How many connections the earlier board is to have read from, whatever it answered.
    QTest::addColumn<int>("calls");

    const QString here;
    QTest::newRow("its board comes to the front")
        << EarlierStart::Reply::Raised << here << SoleInstance::Start::AlreadyRunning << 1;
    QTest::newRow("its desktop keeps the board from the front")
        << EarlierStart::Reply::CannotRaise << here << SoleInstance::Start::AlreadyRunningNotRaised << 1;
    // One call although the start ends up alone: it was heard, and gave up when its time ran out.
    QTest::newRow("it never answers: this start runs alone")
        << EarlierStart::Reply::Never << here << SoleInstance::Start::Alone << 1;
    QTest::newRow("it holds the display and never listens: this start runs alone")
        << EarlierStart::Reply::NotListening << here << SoleInstance::Start::Alone << 0;
    // The earlier board holds the X display :1, a different socket path from that of this start,
    // so it must hear nothing.
    QTest::newRow("it shows on another display: left alone")
        << EarlierStart::Reply::Raised << ":1" << SoleInstance::Start::Alone << 0;
}

void tst_SoleInstance::laterStartReachesTheEarlierOne()
{
    QFETCH(EarlierStart::Reply, reply);
    QFETCH(QString, display);
    QFETCH(SoleInstance::Start, start);
    QFETCH(int, calls);

    const RuntimeFolder runtime;
    const QString platform = display.isEmpty() ? QGuiApplication::platformName() : QStringLiteral("xcb");
    // Holds the lock before the claim below begins; claim() blocks this thread, so the answer has
    // to come from the one inside EarlierStart.
    EarlierStart earlier(reply, socketFor(platform, display));
    {
        SoleInstance sole;
        QCOMPARE(sole.claim(QDeadlineTimer(waitMs), QStringLiteral("token-1")), start);
    }
    // Ends the thread first, for the count and the token are not guarded while it runs.
    earlier.stop();
    QCOMPARE(earlier.calls, calls);
    if (calls)
        QCOMPARE(earlier.tokenGiven, QByteArray("token-1"));
}

void tst_SoleInstance::onePerDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("otherPlatform");
    QTest::addColumn<QString>("otherDisplay");
    QTest::addColumn<bool>("same");

    // 15 characters and 120 more, with the digit added below 136 in all: too long for a socket's
    // address on Linux. The name has to be shortened without losing the difference in its last
    // character.
    const QString longPath = QStringLiteral("/run/user/1000/") + QString(120, u'w');
    // The number after the dot is the screen, which does not make another display.
    QTest::newRow("another screen of the same X display") << "xcb" << ":0" << "xcb" << ":0.1" << true;
    QTest::newRow("the same X display through unix:") << "xcb" << ":0" << "xcb" << "unix:0" << true;
    QTest::newRow("another X display") << "xcb" << ":0" << "xcb" << ":1" << false;
    QTest::newRow("X display 1 and 10") << "xcb" << ":1" << "xcb" << ":10" << false;
    QTest::newRow("a forwarded X display") << "xcb" << "localhost:10.0" << "xcb" << ":10" << false;
    QTest::newRow("Qt's two Wayland platforms") << "wayland" << "wayland-0" << "wayland-egl" << "wayland-0" << true;
    QTest::newRow("another Wayland display") << "wayland" << "wayland-0" << "wayland" << "wayland-1" << false;
    QTest::newRow("X and Wayland") << "xcb" << ":0" << "wayland" << "wayland-0" << false;
    // The code of "-" is 2d in hexadecimal. If it were written as "_2d" and an underscore left as
    // it is, both displays would get the same name.
    QTest::newRow("a display spelt like another's socket") << "wayland" << "w-" << "wayland" << "w_2d" << false;
    QTest::newRow("a display that is a path") << "wayland" << "/run/user/1000/wayland-0" << "wayland" << "wayland-0"
                                              << false;
    QTest::newRow("long paths that differ at the end")
        << "wayland" << longPath + u'1' << "wayland" << longPath + u'2' << false;
}

void tst_SoleInstance::onePerDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, otherPlatform);
    QFETCH(QString, otherDisplay);
    QFETCH(bool, same);

    const QString socket = socketFor(platform, display);
    const QString other = socketFor(otherPlatform, otherDisplay);
    QCOMPARE(socket == other, same);
    // A file of the runtime folder, whose path fits a socket's address.
    static const QRegularExpression fileName(QStringLiteral("^vazevuz-[A-Za-z0-9_]+$"));
    for (const QString &each : {socket, other}) {
        QVERIFY2(fileName.match(QFileInfo(each).fileName()).hasMatch(), qPrintable(each));
        QCOMPARE(QFileInfo(each).path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        // Counted in encoded bytes rather than characters, and strictly less so that the closing
        // zero fits too.
        QVERIFY2(QFile::encodeName(each).size() < static_cast<qsizetype>(sizeof sockaddr_un::sun_path), qPrintable(each));
    }
}

void tst_SoleInstance::windowToRaise_data()
{
    QTest::addColumn<QString>("showing");
    // The class name of the window expected, or nothing if there is none to raise.
    QTest::addColumn<QString>("expected");

    QTest::newRow("board") << "board" << "TFormPrincipal";
    QTest::newRow("board minimised") << "minimised board" << "TFormPrincipal";
    QTest::newRow("status dialog over the board") << "dialog" << "TFormStatus";
    QTest::newRow("About after the exit button") << "about" << "TFormSobre";
    QTest::newRow("nothing shown yet") << "nothing" << "";
}

void tst_SoleInstance::windowToRaise()
{
    QFETCH(QString, showing);
    QFETCH(QString, expected);

    TestProgram program;
    QWidget *seen = nullptr;
    if (showing == u"board") {
        program.board.show();
        seen = ::windowToRaise();
    } else if (showing == u"minimised board") {
        program.board.showMinimized();
        seen = ::windowToRaise();
    } else if (showing == u"dialog") {
        program.board.show();
        // The click below does not return while the modal dialog is open. The timer is set first,
        // so it fires inside the dialog's own loop, asks for the window there and then closes the
        // dialog.
        QTimer::singleShot(0, &program.status, [&] {
            seen = ::windowToRaise();
            program.status.reject();
        });
        QTest::mouseClick(program.box("FM72010"), Qt::LeftButton);
    } else if (showing == u"about") {
        program.board.show();
        QTest::mouseClick(program.board.findChild<QWidget *>("Button1"), Qt::LeftButton);
        seen = ::windowToRaise();
    } else {
        seen = ::windowToRaise();
    }
    // The class is taken from the object itself, so a QWidget pointer still tells the board from
    // its dialogs; a null pointer becomes an empty name.
    QCOMPARE(seen ? QString::fromLatin1(seen->metaObject()->className()) : QString(), expected);
}

// Makes the application object that the widgets, platformName() and the event loop in callBoard()
// need.
QTEST_MAIN(tst_SoleInstance)
#include "tst_soleinstance.moc"
