// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTest>

#include "desktop/platformplugins.h"

namespace {

// Checks what the program says when no Qt platform plugin starts, and that warnings are held back
// until an application object exists. The first test is a table: a list of messages as Qt gives
// them goes into missingPlatform(), and the one line that comes back is compared whole. The second
// puts record() in as the message handler, lays sayMissingPlatformInOneLine() over it and starts a
// real QGuiApplication. What reached record(), and in which order, then decides the result.
Q_LOGGING_CATEGORY(lcTest, "vazevuz.test")

struct Seen {
    QtMsgType type;
    // The context gives the category as a bare pointer; the array copies its characters, so they
    // can still be compared long after the handler returned.
    QByteArray category;
    QString text;
};
// Global because a message handler is a plain function with no object of its own. It is not
// cleared, so positions count from the moment record() was installed.
QList<Seen> seen;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    seen.append({type, context.category, text});
}

// Where the handler saw a text, and that it saw it once; -1 if not once.
qsizetype onceAt(const QString &text)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < seen.size(); ++i) {
        if (seen.at(i).text != text)
            continue;
        // A second match makes the answer -1 too: among the texts a, b, a, asking for b gives 1,
        // while asking for a gives -1.
        if (at >= 0)
            return -1;
        at = i;
    }
    return at;
}

} // namespace

class tst_PlatformPlugins : public QObject
{
    Q_OBJECT

private slots:
    void missingPlatform_data();
    void missingPlatform();
    void messagesHeldUntilStarted();
};

void tst_PlatformPlugins::missingPlatform_data()
{
    // The order of the messages matters: a plugin's cause comes before the message that it could
    // not be loaded.
    QTest::addColumn<QStringList>("qtMessages");
    QTest::addColumn<QString>("line");

    // Qt 6.4's own messages, as it gives them on the way to giving up.
    const QString loadXcb = QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
    const QString loadWayland = QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.");
    const QString noWlDisplay = QStringLiteral("Failed to create wl_display (No such file or directory)");
    // Ends in a blank because the display's name after it is empty; the rows expect that to be
    // told as DISPLAY not set, whereas the ":77" of the next message is repeated in the answer.
    const QString noDisplay = QStringLiteral("could not connect to display ");
    const QString deadDisplay = QStringLiteral("could not connect to display :77");
    const QString prefix = QStringLiteral("no platform to show windows on: ");

    QTest::newRow("no display at all")
        << QStringList{noDisplay, loadXcb}
        << prefix + "\"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("DISPLAY names a display nobody answers on")
        << QStringList{deadDisplay, loadXcb}
        << prefix + "\"xcb\" finds no X server answering on the display :77";
    QTest::newRow("-platform names a plugin that is not installed")
        << QStringList{"Could not find the Qt platform plugin \"vnc\" in \"\""}
        << prefix + "Qt's \"vnc\" platform plugin is not installed";
    // Two plugins failed, so two reasons are expected, joined by "; " in the order of their
    // failures. The Debian package is named for the Wayland plugins and not for "vnc" above.
    QTest::newRow("Wayland session without the wayland plugin, no X display")
        << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"", noDisplay, loadXcb}
        << prefix + "Qt's \"wayland\" platform plugin is not installed (Debian package qt6-wayland); "
                    "\"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("wayland-egl chosen, not installed")
        << QStringList{"Could not find the Qt platform plugin \"wayland-egl\" in \"/opt/qt/plugins\""}
        << prefix + "Qt's \"wayland-egl\" platform plugin is not installed (Debian package qt6-wayland)";
    // The messages do not say which compositor was tried; "wayland-7" comes from the second
    // argument that the test passes.
    QTest::newRow("wayland chosen, its compositor gone")
        << QStringList{noWlDisplay, loadWayland}
        << prefix + "\"wayland\" finds no Wayland compositor answering on wayland-7";
    QTest::newRow("Wayland session, its compositor gone, no X display")
        << QStringList{noWlDisplay, loadWayland, noDisplay, loadXcb}
        << prefix + "\"wayland\" finds no Wayland compositor answering on wayland-7; "
                    "\"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("Wayland session, its compositor gone, nobody on DISPLAY")
        << QStringList{noWlDisplay, loadWayland, deadDisplay, loadXcb}
        << prefix + "\"wayland\" finds no Wayland compositor answering on wayland-7; "
                    "\"xcb\" finds no X server answering on the display :77";
    // A message between the cause and the load failure must not make the cause forgotten.
    QTest::newRow("wayland-egl, its compositor gone, and its EGL warning after")
        << QStringList{noWlDisplay, "Failed to initialize EGL display 3001",
                       "Could not load the Qt platform plugin \"wayland-egl\" in \"\" even though it was found."}
        << prefix + "\"wayland-egl\" finds no Wayland compositor answering on wayland-7";
    QTest::newRow("a plugin found that fails without saying why")
        << QStringList{loadXcb}
        << prefix + "Qt's \"xcb\" platform plugin could not start";
    // A cause is used up by the plugin it belongs to: "xcb" takes the display :77, and "eglfs",
    // with none of its own, gets the general wording.
    QTest::newRow("one plugin's cause not lent to the next")
        << QStringList{deadDisplay, loadXcb, "Could not load the Qt platform plugin \"eglfs\" in \"\" even though it was found."}
        << prefix + "\"xcb\" finds no X server answering on the display :77; Qt's \"eglfs\" platform plugin could not start";
    // Quotes alone do not make a plugin's name: "quoted" must not show up in the line.
    QTest::newRow("other messages in between")
        << QStringList{"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", noDisplay,
                       "Something \"quoted\" said", loadXcb}
        << prefix + "\"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("QT_QPA_PLATFORM names no platform at all")
        << QStringList()
        << prefix + "none was named";
}

void tst_PlatformPlugins::missingPlatform()
{
    QFETCH(QStringList, qtMessages);
    QFETCH(QString, line);

    // The leading :: picks the function under test; without it the name would mean this test
    // method.
    const QString said = ::missingPlatform(qtMessages, QStringLiteral("wayland-7"));
    QCOMPARE(said, line);
    QVERIFY(!said.contains(u'\n'));
}

void tst_PlatformPlugins::messagesHeldUntilStarted()
{
    QVERIFY(!QCoreApplication::instance());
    // Goes in first, because the released messages are expected to arrive at the handler that was
    // there before sayMissingPlatformInOneLine().
    const QtMessageHandler testLog = qInstallMessageHandler(record);
    sayMissingPlatformInOneLine();

    qCWarning(lcTest, "before the application");
    qCDebug(lcTest, "asked-for debug output");
    // A copy, since the list goes on growing once the application starts.
    const QList<Seen> beforeApplication = seen;

    // The first platform asked for is not installed: Qt warns and starts on
    // the second.
    int argc = 3;
    char program[] = "tst_platformplugins";
    char option[] = "-platform";
    char platforms[] = "nonesuch;offscreen";
    // QGuiApplication takes argc by reference and may drop the options it has used, so these must
    // be writable and outlive it.
    char *argv[] = {program, option, platforms, nullptr};
    {
        const QGuiApplication application(argc, argv);
        qCWarning(lcTest, "after the application");
    }
    // Put back before the checks below, since a failed one leaves the method at once and would
    // leave record() installed.
    qInstallMessageHandler(testLog);

    QCOMPARE(beforeApplication.size(), 1);
    QCOMPARE(beforeApplication.at(0).text, QStringLiteral("asked-for debug output"));

    const qsizetype ours = onceAt(QStringLiteral("before the application"));
    const qsizetype qts = onceAt(QStringLiteral("Could not find the Qt platform plugin \"nonesuch\" in \"\""));
    const qsizetype after = onceAt(QStringLiteral("after the application"));
    // Position 0 belongs to the debug text, which was let through at once, so the held warning
    // must come later; a -1 fails here as well.
    QVERIFY(ours > 0);
    QVERIFY(qts > ours);
    QVERIFY(after > qts);
    QCOMPARE(seen.at(ours).type, QtWarningMsg);
    // A held message must come out with the type and category it was given, not those of the code
    // that releases it.
    QCOMPARE(seen.at(ours).category, QByteArray("vazevuz.test"));
    QCOMPARE(seen.at(qts).type, QtWarningMsg);
    QCOMPARE(seen.at(qts).category, QByteArray("qt.qpa.plugin"));
}

// QTEST_MAIN would make an application object first, and messagesHeldUntilStarted() would fail at
// its first check.
int main(int argc, char *argv[])
{
    // No application object: the program holds Qt's messages before it
    // makes one, and one test makes it.
    tst_PlatformPlugins test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformplugins.moc"
