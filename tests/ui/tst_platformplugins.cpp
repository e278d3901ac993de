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
    const char *key;
    const char *path;
    const char *fileName;
};
constexpr StandIn standIns[] = {
    {"xcb", FAKE_PLATFORM_xcb, "libqxcb.so"},
    {"wayland", FAKE_PLATFORM_wayland, "libqwayland-generic.so"},
    {"wayland-egl", FAKE_PLATFORM_wayland_egl, "libqwayland-egl.so"},
};

// Fills a folder: "xcb" puts the xcb stand-in there under Qt's name for it,
// "xcb@NAME" under NAME, "junk:NAME" a file called NAME that is no plugin.
void install(const QString &folder, const QStringList &entries)
{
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
        QVERIFY2(standIn != std::end(standIns), qPrintable(entry));
        const QString name = entry.contains(u'@') ? entry.section(u'@', 1) : QLatin1String(standIn->fileName);
        QVERIFY(QFile::copy(QString::fromUtf8(standIn->path), folder + u'/' + name));
    }
}

} // namespace

class tst_PlatformPlugins : public QObject
{
    Q_OBJECT

private slots:
    void missingFor_data();
    void missingFor();
    void folders();
};

void tst_PlatformPlugins::missingFor_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("x11Display");
    QTest::addColumn<bool>("waylandSession");
    QTest::addColumn<QStringList>("firstFolder");
    QTest::addColumn<QStringList>("secondFolder");
    QTest::addColumn<QString>("missing"); // empty: a platform can start

    const QString noWayland = QStringLiteral("no platform to show windows on: Qt's \"wayland\" platform plugin is not "
                                             "installed (Debian package qt6-wayland); \"xcb\" needs an X display and "
                                             "DISPLAY is not set");
    const QStringList all{"xcb", "wayland", "wayland-egl"};

    QTest::newRow("Wayland session with the wayland plugin") << "" << false << true << all << QStringList() << "";
    QTest::newRow("Wayland session without it, no X display") << "" << false << true << QStringList{"xcb", "wayland-egl"} << QStringList() << noWayland;
    QTest::newRow("Wayland session without it, X display: falls back to xcb") << "" << true << true << QStringList{"xcb"} << QStringList() << "";
    QTest::newRow("Wayland session, wayland plugin in the second folder") << "" << false << true << QStringList{"xcb"} << QStringList{"wayland"} << "";
    QTest::newRow("Wayland session, the plugin under a name of its own") << "" << false << true << QStringList{"xcb@libqwayland.so", "wayland@libqcompositor.so"} << QStringList() << "";
    QTest::newRow("Wayland session, a file named like the plugin but no plugin") << "" << false << true << QStringList{"xcb", "junk:libqwayland-generic.so"} << QStringList() << noWayland;
    QTest::newRow("no display at all") << "" << false << false << all << QStringList()
        << "no platform to show windows on: \"xcb\" needs an X display and DISPLAY is not set";
    QTest::newRow("X display with xcb") << "" << true << false << QStringList{"xcb"} << QStringList() << "";
    QTest::newRow("X display without xcb") << "" << true << false << QStringList{"wayland"} << QStringList() << "no platform to show windows on: Qt's \"xcb\" platform plugin is not installed";
    QTest::newRow("empty plugin folders") << "" << true << true << QStringList() << QStringList()
        << "no platform to show windows on: Qt's \"wayland\" platform plugin is not installed (Debian package qt6-wayland); Qt's \"xcb\" platform plugin is not installed";
    QTest::newRow("QT_QPA_PLATFORM names a missing plugin") << "vnc" << true << true << all << QStringList() << "no platform to show windows on: Qt's \"vnc\" platform plugin is not installed";
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl, installed") << "wayland-egl" << false << false << all << QStringList() << "";
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl, only the generic one installed") << "wayland-egl" << false << true << QStringList{"wayland"} << QStringList()
        << "no platform to show windows on: Qt's \"wayland-egl\" platform plugin is not installed (Debian package qt6-wayland)";
    QTest::newRow("QT_QPA_PLATFORM list, the second one installed") << "Bogus;Wayland" << false << false << QStringList{"wayland"} << QStringList() << "";
    QTest::newRow("QT_QPA_PLATFORM with arguments") << "xcb:nograb" << true << false << QStringList{"xcb"} << QStringList() << "";
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY") << "xcb" << false << true << all << QStringList()
        << "no platform to show windows on: \"xcb\" needs an X display and DISPLAY is not set";
}

void tst_PlatformPlugins::missingFor()
{
    QFETCH(QString, chosen);
    QFETCH(bool, x11Display);
    QFETCH(bool, waylandSession);
    QFETCH(QStringList, firstFolder);
    QFETCH(QStringList, secondFolder);
    QFETCH(QString, missing);

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    install(first.path(), firstFolder);
    install(second.path(), secondFolder);

    PlatformPlugins plugins({first.path(), second.path()});
    const std::optional<QString> seen = plugins.missingFor({chosen, x11Display, waylandSession});
    QCOMPARE(seen.value_or(QString()), missing);
    QVERIFY(!seen || !seen->contains(u'\n'));
}

void tst_PlatformPlugins::folders()
{
    // Asked before any application object exists, as the program does.
    QVERIFY(!QCoreApplication::instance());
    const QByteArray chosen = "/nowhere/plugins/platforms";
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", chosen);
    const QStringList folders = PlatformPlugins::folders();
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    QCOMPARE(folders.value(0), QString::fromUtf8(chosen));
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QVERIFY(!libraryPaths.isEmpty());
    for (const QString &path : libraryPaths)
        QVERIFY2(folders.contains(path + QStringLiteral("/platforms")), qPrintable(path));
    QCOMPARE(PlatformPlugins::folders().size(), folders.size() - 1);
}

int main(int argc, char *argv[])
{
    // No QCoreApplication: the check runs before the program makes one.
    tst_PlatformPlugins test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformplugins.moc"
