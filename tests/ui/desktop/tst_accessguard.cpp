// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <QVersionNumber>

#include "desktop/accessguard.h"

Q_DECLARE_METATYPE(AccessFault)

// Each fault is worked around on the Qt releases where it was seen, and on
// no other: in front of another release's bridge, which handles other calls
// in other ways, the guard would refuse calls that bridge takes, or let
// through what it cannot. Where a fault is gone, its workaround stays off;
// the end-to-end tests e2e/access-calls and e2e/access-later show each
// fault's workaround at work, and e2e/access-later that Qt 6.8 follows the
// screen reader being turned on by itself.
class tst_AccessGuard : public QObject
{
    Q_OBJECT

private slots:
    void faultsByVersion_data();
    void faultsByVersion();
};

void tst_AccessGuard::faultsByVersion_data()
{
    QTest::addColumn<AccessFault>("fault");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("has");

    const auto calls = AccessFault::UncheckedCalls;
    const auto status = AccessFault::StatusReadOnce;
    const auto rejoin = AccessFault::NoRejoin;

    QTest::newRow("calls: Debian 12's 6.4.2")          << calls << "6.4.2" << true;
    QTest::newRow("calls: the first 6.4")              << calls << "6.4.0" << true;
    QTest::newRow("calls: the last 6.4")               << calls << "6.4.3" << true;
    QTest::newRow("calls: Debian 13's 6.8.2")          << calls << "6.8.2" << true;
    QTest::newRow("calls: the first 6.8")              << calls << "6.8.0" << true;
    QTest::newRow("calls: 6.3, before the guard")      << calls << "6.3.2" << false;
    QTest::newRow("calls: 6.5, a bridge not checked")  << calls << "6.5.0" << false;
    QTest::newRow("calls: 6.9, after the last known")  << calls << "6.9.0" << false;
    QTest::newRow("calls: Qt 5's 5.15")                << calls << "5.15.8" << false;
    QTest::newRow("calls: a Qt 7 with a 4")            << calls << "7.4.0" << false;
    QTest::newRow("status: Debian 12's 6.4.2")         << status << "6.4.2" << true;
    QTest::newRow("status: gone in Debian 13's 6.8.2") << status << "6.8.2" << false;
    QTest::newRow("status: 6.5, a bridge not checked") << status << "6.5.0" << false;
    QTest::newRow("rejoin: Debian 12's 6.4.2")         << rejoin << "6.4.2" << true;
    QTest::newRow("rejoin: Debian 13's 6.8.2")         << rejoin << "6.8.2" << true;
    QTest::newRow("rejoin: 6.9, after the last known") << rejoin << "6.9.0" << false;
    QTest::newRow("rejoin: a Qt 7 with an 8")          << rejoin << "7.8.0" << false;
}

void tst_AccessGuard::faultsByVersion()
{
    QFETCH(AccessFault, fault);
    QFETCH(QString, qt);
    QFETCH(bool, has);
    QCOMPARE(accessBridgeHas(fault, QVersionNumber::fromString(qt)), has);
}

QTEST_GUILESS_MAIN(tst_AccessGuard)
#include "tst_accessguard.moc"
