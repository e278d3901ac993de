// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>

#include "testprogram.h"
#include "soleinstance.h"

namespace {

constexpr int busWaitMs = 2000;

// Puts DBUS_SESSION_BUS_ADDRESS back as it was, set or not.
class SavedBusAddress
{
public:
    SavedBusAddress()
        : m_set(qEnvironmentVariableIsSet(variable))
        , m_value(qgetenv(variable))
    {
    }
    ~SavedBusAddress()
    {
        if (m_set)
            qputenv(variable, m_value);
        else
            qunsetenv(variable);
    }
    SavedBusAddress(const SavedBusAddress &) = delete;
    SavedBusAddress &operator=(const SavedBusAddress &) = delete;

    static constexpr const char *variable = "DBUS_SESSION_BUS_ADDRESS";

private:
    bool m_set;
    QByteArray m_value;
};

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
        while (full) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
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
        QStringList arguments{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")};
        if (!listen.isEmpty())
            arguments << QStringLiteral("--address=") + listen;
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = m_daemon.readLine().trimmed();
    }
    ~BusDaemon()
    {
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

} // namespace

// The board of an earlier start, as the bus shows it to a later one.
class EarlierStart : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vazevuz.vazevuz")

public:
    enum class Reply { Raised, CannotRaise, Never };
    Q_ENUM(Reply)

    explicit EarlierStart(Reply reply)
        : m_reply(reply)
    {
    }

    QString tokenGiven;
    int calls = 0;
    QSemaphore answerNow;

public slots:
    Q_SCRIPTABLE bool Raise(const QString &activationToken)
    {
        ++calls;
        tokenGiven = activationToken;
        if (m_reply == Reply::Never)
            answerNow.tryAcquire(1, 30000);
        return m_reply == Reply::Raised;
    }

private:
    Reply m_reply;
};

// The earlier start on a thread of its own, as in a process of its own:
// the later one blocks while it asks.
struct EarlierStartOnBus : EarlierStart {
    EarlierStartOnBus(Reply reply, const QString &address)
        : EarlierStart(reply)
        , bus(QDBusConnection::connectToBus(address, connectionName))
    {
        moveToThread(&thread);
        thread.start();
        bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots);
    }
    ~EarlierStartOnBus() override
    {
        answerNow.release();
        QDBusConnection::disconnectFromBus(connectionName);
        thread.quit();
        thread.wait();
    }

    static inline const QString connectionName = QStringLiteral("earlier start");
    QThread thread;
    QDBusConnection bus;
};

class tst_SoleInstance : public QObject
{
    Q_OBJECT

private slots:
    void startsAloneWithoutAnAnsweringBus_data();
    void startsAloneWithoutAnAnsweringBus();
    void firstStartOwnsTheNameOfItsDisplay_data();
    void firstStartOwnsTheNameOfItsDisplay();
    void laterStartReachesTheEarlierOne_data();
    void laterStartReachesTheEarlierOne();
    void onePerDisplay_data();
    void onePerDisplay();
    void windowToRaise_data();
    void windowToRaise();
};

void tst_SoleInstance::startsAloneWithoutAnAnsweringBus_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<bool>("forgotten");

    QTest::newRow("no session bus") << "none" << false;
    // libdbus would start a bus of its own for this address.
    QTest::newRow("autolaunch address") << "autolaunch:" << true;
    QTest::newRow("bus socket gone") << "unix:path=/nonexistent/vazevuz-test-bus" << true;
    QTest::newRow("address that makes no sense") << "no-such-transport:" << true;
    QTest::newRow("socket that takes the connection and stays silent") << "silent" << true;
    QTest::newRow("socket whose queue nobody takes is full") << "full" << true;
    QTest::newRow("bus daemon stopped") << "stopped" << true;
}

void tst_SoleInstance::startsAloneWithoutAnAnsweringBus()
{
    QFETCH(QString, bus);
    QFETCH(bool, forgotten);

    const SavedBusAddress saved;
    std::optional<SilentSocket> silent;
    std::optional<BusDaemon> daemon;
    if (bus == u"none") {
        qunsetenv(SavedBusAddress::variable);
    } else if (bus == u"silent" || bus == u"full") {
        silent.emplace(bus == u"full");
        qputenv(SavedBusAddress::variable, silent->address);
    } else if (bus == u"stopped") {
        daemon.emplace();
        QVERIFY2(!daemon->address.isEmpty(), "dbus-daemon did not start");
        daemon->stop();
        qputenv(SavedBusAddress::variable, daemon->address);
    } else {
        qputenv(SavedBusAddress::variable, bus.toUtf8());
    }

    const QDeadlineTimer deadline(busWaitMs);
    const QString address = answeringSessionBus(deadline);
    QCOMPARE(address, QString());
    // Qt's own users of the bus, accessibility first, would wait on it too.
    QCOMPARE(qEnvironmentVariableIsSet(SavedBusAddress::variable) && qgetenv(SavedBusAddress::variable).isEmpty(),
             forgotten);
    SoleInstance sole;
    QCOMPARE(sole.claim(address, deadline), SoleInstance::Start::Alone);
}

void tst_SoleInstance::firstStartOwnsTheNameOfItsDisplay_data()
{
    QTest::addColumn<QString>("listen");

    QTest::newRow("bus on a socket file") << QString();
    QTest::newRow("bus on an abstract socket")
        << QStringLiteral("unix:abstract=/tmp/vazevuz-test-%1").arg(QCoreApplication::applicationPid());
}

void tst_SoleInstance::firstStartOwnsTheNameOfItsDisplay()
{
    QFETCH(QString, listen);

    const SavedBusAddress saved;
    const BusDaemon daemon(listen);
    QVERIFY2(!daemon.address.isEmpty(), "dbus-daemon did not start");
    qputenv(SavedBusAddress::variable, daemon.address);

    const QDeadlineTimer deadline(busWaitMs);
    const QString address = answeringSessionBus(deadline);
    QCOMPARE(address, QString::fromUtf8(daemon.address));
    QCOMPARE(qgetenv(SavedBusAddress::variable), daemon.address);
    {
        SoleInstance sole;
        QCOMPARE(sole.claim(address, deadline), SoleInstance::Start::Alone);
        QDBusConnection observer = QDBusConnection::connectToBus(address, QStringLiteral("observer"));
        QVERIFY(observer.interface()->isServiceRegistered(busNameFor(QStringLiteral("offscreen"), QString())));
        QDBusConnection::disconnectFromBus(QStringLiteral("observer"));
    }
}

void tst_SoleInstance::laterStartReachesTheEarlierOne_data()
{
    QTest::addColumn<EarlierStart::Reply>("reply");
    QTest::addColumn<QString>("display");
    QTest::addColumn<SoleInstance::Start>("start");
    QTest::addColumn<int>("calls");

    const QString here;
    QTest::newRow("its board comes to the front")
        << EarlierStart::Reply::Raised << here << SoleInstance::Start::AlreadyRunning << 1;
    QTest::newRow("its desktop keeps the board from the front")
        << EarlierStart::Reply::CannotRaise << here << SoleInstance::Start::AlreadyRunningNotRaised << 1;
    QTest::newRow("it never answers: this start runs alone")
        << EarlierStart::Reply::Never << here << SoleInstance::Start::Alone << 1;
    QTest::newRow("it shows on another display: left alone")
        << EarlierStart::Reply::Raised << ":1" << SoleInstance::Start::Alone << 0;
}

void tst_SoleInstance::laterStartReachesTheEarlierOne()
{
    QFETCH(EarlierStart::Reply, reply);
    QFETCH(QString, display);
    QFETCH(SoleInstance::Start, start);
    QFETCH(int, calls);

    const BusDaemon daemon;
    QVERIFY2(!daemon.address.isEmpty(), "dbus-daemon did not start");
    const QString address = QString::fromUtf8(daemon.address);
    const QString platform = display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb");
    EarlierStartOnBus earlier(reply, address);
    QVERIFY(earlier.bus.registerService(busNameFor(platform, display)));

    {
        SoleInstance sole;
        QCOMPARE(sole.claim(address, QDeadlineTimer(busWaitMs), QStringLiteral("token-1")), start);
    }
    earlier.answerNow.release();
    earlier.thread.quit();
    earlier.thread.wait();
    QCOMPARE(earlier.calls, calls);
    if (calls)
        QCOMPARE(earlier.tokenGiven, QStringLiteral("token-1"));
}

void tst_SoleInstance::onePerDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("otherPlatform");
    QTest::addColumn<QString>("otherDisplay");
    QTest::addColumn<bool>("same");

    QTest::newRow("another screen of the same X display") << "xcb" << ":0" << "xcb" << ":0.1" << true;
    QTest::newRow("the same X display through unix:") << "xcb" << ":0" << "xcb" << "unix:0" << true;
    QTest::newRow("another X display") << "xcb" << ":0" << "xcb" << ":1" << false;
    QTest::newRow("X display 1 and 10") << "xcb" << ":1" << "xcb" << ":10" << false;
    QTest::newRow("a forwarded X display") << "xcb" << "localhost:10.0" << "xcb" << ":10" << false;
    QTest::newRow("Qt's two Wayland platforms") << "wayland" << "wayland-0" << "wayland-egl" << "wayland-0" << true;
    QTest::newRow("another Wayland display") << "wayland" << "wayland-0" << "wayland" << "wayland-1" << false;
    QTest::newRow("X and Wayland") << "xcb" << ":0" << "wayland" << "wayland-0" << false;
    QTest::newRow("a display spelt like another's bus name") << "wayland" << "w-" << "wayland" << "w_2d" << false;
    QTest::newRow("a display that is a path") << "wayland" << "/run/user/1000/wayland-0" << "wayland" << "wayland-0"
                                              << false;
}

void tst_SoleInstance::onePerDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, otherPlatform);
    QFETCH(QString, otherDisplay);
    QFETCH(bool, same);

    const QString name = busNameFor(platform, display);
    const QString other = busNameFor(otherPlatform, otherDisplay);
    QCOMPARE(name == other, same);
    // What the bus accepts as a name to own.
    static const QRegularExpression busName(QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    for (const QString &each : {name, other}) {
        QVERIFY2(busName.match(each).hasMatch() && each.size() <= 255, qPrintable(each));
        QVERIFY2(each.startsWith(u"org.vazevuz.vazevuz."), qPrintable(each));
    }
}

void tst_SoleInstance::windowToRaise_data()
{
    QTest::addColumn<QString>("showing");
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
    QCOMPARE(seen ? QString::fromLatin1(seen->metaObject()->className()) : QString(), expected);
}

QTEST_MAIN(tst_SoleInstance)
#include "tst_soleinstance.moc"
