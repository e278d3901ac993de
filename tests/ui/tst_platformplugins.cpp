// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platformplugins.h"

namespace {

// Stand-in plugins, each carrying one key in its metadata, and the names
// Qt's own plugins with those keys have.
struct StandIn {
    // The word an install() entry starts with, compared exactly, capitals included.
    const char *key;
    const char *path;
    // Used for the copy when the entry gives no name after an '@'.
    const char *fileName;
};
// install() can place only the keys listed here. "vnc" has no row, so a case can choose that
// platform but cannot put it in a folder.
constexpr StandIn standIns[] = {
    {"xcb", FAKE_PLATFORM_xcb, "libqxcb.so"},
    {"wayland", FAKE_PLATFORM_wayland, "libqwayland-generic.so"},
    {"wayland-egl", FAKE_PLATFORM_wayland_egl, "libqwayland-egl.so"},
    {"offscreen", FAKE_PLATFORM_offscreen, "libqoffscreen.so"},
};

// The display the table's X server answers on; any other is not there.
const QString answeringDisplay = QStringLiteral(":0");

// Fills a folder: "xcb" puts the xcb stand-in there under Qt's name for it,
// "xcb@NAME" under NAME, "junk:NAME" a file called NAME that is no plugin.
void install(const QString &folder, const QStringList &entries)
{
    // A check that fails in this loop marks the running test failed but returns from install()
    // alone; the caller goes on with the folder as filled so far.
    for (const QString &entry : entries) {
        if (entry.startsWith(u"junk:")) {
            QFile junk(folder + u'/' + entry.mid(5));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a plugin\n");
            continue;
        }
        const QString key = entry.section(u'@', 0, 0);
        const auto standIn = std::find_if(std::begin(standIns), std::end(standIns),
                                          [&](const StandIn &s) { return key == QLatin1String(s.key); });
        // Stops a misspelt key in a data row before standIn is dereferenced, and prints the entry.
        QVERIFY2(standIn != std::end(standIns), qPrintable(entry));
        const QString name = entry.contains(u'@') ? entry.section(u'@', 1) : QLatin1String(standIn->fileName);
        // QFile::copy does not overwrite, so two entries that end in the same file name within one
        // folder fail here.
        QVERIFY(QFile::copy(QString::fromUtf8(standIn->path), folder + u'/' + name));
    }
}

} // namespace

// missingFor() gets its surroundings built by hand from the data row; the other tests set or read
// the process environment. Those that set variables clear them before their first check that could
// return early, so that no value leaks into a later test.
class tst_PlatformPlugins : public QObject
{
    Q_OBJECT

private slots:
    void missingFor_data();
    void missingFor();
    void folders();
    void fromArguments_data();
    void fromArguments();
    void waylandSession_data();
    void waylandSession();
    void noServerOnAFreeDisplay();
};

void tst_PlatformPlugins::missingFor_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("x11Display"); // DISPLAY, or -display
    QTest::addColumn<bool>("waylandSession");
    QTest::addColumn<QStringList>("firstFolder");
    QTest::addColumn<QStringList>("secondFolder");
    QTest::addColumn<QString>("missing"); // empty: a platform can start

    // Both reasons are given, joined by "; ", with wayland before xcb: the order in which a
    // Wayland session's candidates are reported.
    const QString noWayland = QStringLiteral("no platform to show windows on: Qt's \"wayland\" platform plugin is not "
                                             "installed (Debian package qt6-wayland); \"xcb\" needs an X display and "
                                             "DISPLAY is not set");
    // Leaves out "offscreen"; the rows that need it list it themselves.
    const QStringList all{"xcb", "wayland", "wayland-egl"};

    QTest::newRow("Wayland session with the wayland plugin") << "" << "" << true << all << QStringList() << "";
    QTest::newRow("Wayland session without it, no X display") << "" << "" << true << QStringList{"xcb", "wayland-egl"} << QStringList() << noWayland;
    QTest::newRow("Wayland session without it, X display: falls back to xcb") << "" << answeringDisplay << true << QStringList{"xcb"} << QStringList() << "";
    QTest::newRow("Wayland session, wayland plugin in the second folder") << "" << "" << true << QStringList{"xcb"} << QStringList{"wayland"} << "";
    QTest::newRow("Wayland session, the plugin under a name of its own") << "" << "" << true << QStringList{"xcb@libqwayland.so", "wayland@libqcompositor.so"} << QStringList() << "";
    QTest::newRow("Wayland session, a file named like the plugin but no plugin") << "" << "" << true << QStringList{"xcb", "junk:libqwayland-generic.so"} << QStringList() << noWayland;
    QTest::newRow("no display at all") << "" << "" << false << all << QStringList()
        << "no platform to show windows on: \"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("X display with xcb") << "" << answeringDisplay << false << QStringList{"xcb"} << QStringList() << "";
    // The display answers, so the plugin is the only thing reported; the wayland one in the folder
    // does not count outside a Wayland session.
    QTest::newRow("X display without xcb") << "" << answeringDisplay << false << QStringList{"wayland"} << QStringList() << "no platform to show windows on: Qt's \"xcb\" platform plugin is not installed";
    QTest::newRow("empty plugin folders") << "" << answeringDisplay << true << QStringList() << QStringList()
        << "no platform to show windows on: Qt's \"wayland\" platform plugin is not installed (Debian package qt6-wayland); Qt's \"xcb\" platform plugin is not installed";
    // An explicit choice is not replaced: xcb is installed and its display answers, yet the
    // missing "vnc" is still reported.
    QTest::newRow("QT_QPA_PLATFORM names a missing plugin") << "vnc" << answeringDisplay << true << all << QStringList() << "no platform to show windows on: Qt's \"vnc\" platform plugin is not installed";
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl, installed") << "wayland-egl" << "" << false << all << QStringList() << "";
    // The generic plugin's key is "wayland", which does not stand in for "wayland-egl" when that
    // one is asked for by name.
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl, only the generic one installed") << "wayland-egl" << "" << true << QStringList{"wayland"} << QStringList()
        << "no platform to show windows on: Qt's \"wayland-egl\" platform plugin is not installed (Debian package qt6-wayland)";
    // The choice is a list split at ';' and matched without regard to case: "Bogus" finds nothing,
    // then "Wayland" finds the key "wayland", and one usable entry is enough.
    QTest::newRow("QT_QPA_PLATFORM list, the second one installed") << "Bogus;Wayland" << "" << false << QStringList{"wayland"} << QStringList() << "";
    // What follows the colon is for the plugin; only "xcb" is looked up.
    QTest::newRow("QT_QPA_PLATFORM with arguments") << "xcb:nograb" << answeringDisplay << false << QStringList{"xcb"} << QStringList() << "";
    // The test's answers() accepts ":0" alone, so ":99" is set but dead, which gets a different
    // message from a DISPLAY that is not set.
    QTest::newRow("DISPLAY names a display nobody answers on") << "" << ":99" << false << all << QStringList()
        << "no platform to show windows on: \"xcb\" finds no X server answering on the display :99";
    QTest::newRow("Wayland session, no wayland plugin, nobody on DISPLAY") << "" << ":99" << true << QStringList{"xcb"} << QStringList()
        << "no platform to show windows on: Qt's \"wayland\" platform plugin is not installed (Debian package qt6-wayland); "
           "\"xcb\" finds no X server answering on the display :99";
    QTest::newRow("offscreen chosen, no display") << "offscreen" << "" << false << QStringList{"xcb", "offscreen"} << QStringList() << "";
    // A dead display matters to xcb only; offscreen starts without asking for one.
    QTest::newRow("offscreen chosen, nobody on DISPLAY") << "offscreen" << ":99" << false << QStringList{"offscreen"} << QStringList() << "";
    // The wayland plugin is installed and the session is Wayland, but the choice of xcb holds and
    // so does its need for a display.
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY") << "xcb" << "" << true << all << QStringList()
        << "no platform to show windows on: \"xcb\" needs an X display and DISPLAY is not set";
}

void tst_PlatformPlugins::missingFor()
{
    QFETCH(QString, chosen);
    QFETCH(QString, x11Display);
    QFETCH(bool, waylandSession);
    QFETCH(QStringList, firstFolder);
    QFETCH(QStringList, secondFolder);
    QFETCH(QString, missing);

    // These remove their folders when they go out of scope, so they have to live until
    // missingFor() has returned.
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    install(first.path(), firstFolder);
    install(second.path(), secondFolder);

    // The order of the list is the order of the folders; one row has its only wayland plugin in
    // the second.
    PlatformPlugins plugins({first.path(), second.path()});
    // Takes the place of a real connection attempt, so the rows give the same result with or
    // without an X server on the machine.
    const auto answers = [](const QString &display) { return display == answeringDisplay; };
    const std::optional<QString> seen = plugins.missingFor({chosen, x11Display, waylandSession, answers});
    // No value means that a platform can start; it is turned into the empty string that the data
    // rows use for that.
    QCOMPARE(seen.value_or(QString()), missing);
    // The message has to stay on one line.
    QVERIFY(!seen || !seen->contains(u'\n'));
}

void tst_PlatformPlugins::folders()
{
    // Asked before any application object exists, as the program does.
    QVERIFY(!QCoreApplication::instance());
    const QByteArray chosen = "/nowhere/plugins/platforms";
    // The folder need not exist, as only the list of paths is looked at. Nothing between here and
    // the unset can return early.
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", chosen);
    const QStringList folders = PlatformPlugins::folders();
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    // The folder from the variable comes ahead of the library paths.
    QCOMPARE(folders.value(0), QString::fromUtf8(chosen));
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QVERIFY(!libraryPaths.isEmpty());
    for (const QString &path : libraryPaths)
        QVERIFY2(folders.contains(path + QStringLiteral("/platforms")), qPrintable(path));
    // With the variable gone the list is shorter by exactly one: the variable adds its folder to
    // the others and does not replace them.
    QCOMPARE(PlatformPlugins::folders().size(), folders.size() - 1);
}

void tst_PlatformPlugins::fromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("x11Display");

    // QT_QPA_PLATFORM=xcb and DISPLAY=:7 in the environment throughout.
    QTest::newRow("no arguments: the environment") << QStringList() << "xcb" << ":7";
    // Overrides the platform only; the display still comes from the environment.
    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << "offscreen" << ":7";
    QTest::newRow("--platform wayland") << QStringList{"--platform", "wayland"} << "wayland" << ":7";
    QTest::newRow("-display :3") << QStringList{"-display", ":3"} << "xcb" << ":3";
    // An option at the end with nothing after it is passed over, and the environment's value
    // stands.
    QTest::newRow("-platform without a value") << QStringList{"-platform"} << "xcb" << ":7";
}

void tst_PlatformPlugins::fromArguments()
{
    QFETCH(QStringList, arguments);

    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":7");
    // Owns the characters that argv points to, so it must outlive the call to current(). For
    // "-display :3" it holds three strings, and argc is 3.
    QList<QByteArray> bytes{"vazevuz"};
    for (const QString &argument : arguments)
        bytes << argument.toLocal8Bit();
    QList<const char *> argv;
    for (const QByteArray &b : bytes)
        argv << b.constData();
    const PlatformEnvironment environment = PlatformEnvironment::current(int(argv.size()), argv.constData());
    // Cleared before the comparisons, which leave the function when they fail.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    QTEST(environment.chosen, "chosen");
    QTEST(environment.x11Display, "x11Display");
}

// A null QByteArray leaves the variable unset, while QByteArray("") sets it to nothing; the two
// expect different results.
void tst_PlatformPlugins::waylandSession_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay"); // null: not set
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("wayland");

    QTest::newRow("neither set") << QByteArray() << QByteArray() << false;
    QTest::newRow("WAYLAND_DISPLAY named") << QByteArray("wayland-0") << QByteArray() << true;
    // Qt counts a variable that is set, even to nothing.
    QTest::newRow("WAYLAND_DISPLAY set but empty") << QByteArray("") << QByteArray() << true;
    QTest::newRow("a Wayland session type") << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("an X11 session type") << QByteArray() << QByteArray("x11") << false;
}

void tst_PlatformPlugins::waylandSession()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);

    // The tests may themselves run in a Wayland session, whose own variables would turn the
    // "neither set" row true.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    // isNull() and not isEmpty(), or the row with the empty value would leave the variable unset.
    if (!waylandDisplay.isNull())
        qputenv("WAYLAND_DISPLAY", waylandDisplay);
    if (!sessionType.isNull())
        qputenv("XDG_SESSION_TYPE", sessionType);
    const char *const argv[] = {"vazevuz"};
    const PlatformEnvironment environment = PlatformEnvironment::current(1, argv);
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    QTEST(environment.waylandSession, "wayland");
}

void tst_PlatformPlugins::noServerOnAFreeDisplay()
{
    const char *argv[] = {"vazevuz"};
    // Here x11Answers is the function that current() supplies, not the lambda that missingFor()
    // passes in its place.
    const PlatformEnvironment environment = PlatformEnvironment::current(1, argv);
    // A display number no X server of a test machine takes.
    QVERIFY(!environment.x11Answers(QStringLiteral(":65000")));
}

int main(int argc, char *argv[])
{
    // No QCoreApplication: the check runs before the program makes one.
    tst_PlatformPlugins test;
    // Each slot runs once per data row; the exit code is zero only when nothing failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformplugins.moc"
