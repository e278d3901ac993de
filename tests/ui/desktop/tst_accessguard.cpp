// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <QVersionNumber>

#include "desktop/accessguard.h"

// The guard refuses what the bridge of one Qt release cannot take; in front
// of another release's bridge, which handles other calls in other ways, it
// would refuse calls that bridge takes, or let through what it cannot.
class tst_AccessGuard : public QObject
{
    Q_OBJECT

private slots:
    void coveredVersions_data();
    void coveredVersions();
};

void tst_AccessGuard::coveredVersions_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("covered");

    QTest::newRow("Debian 12's 6.4.2")        << "6.4.2" << true;
    QTest::newRow("the first 6.4")            << "6.4.0" << true;
    QTest::newRow("the last 6.4")             << "6.4.3" << true;
    QTest::newRow("6.3, before the guard")    << "6.3.2" << false;
    QTest::newRow("6.5, the next bridge")     << "6.5.0" << false;
    QTest::newRow("a later 6")                << "6.8.2" << false;
    QTest::newRow("Qt 5's 5.15")              << "5.15.8" << false;
    QTest::newRow("a Qt 7 with a 4")          << "7.4.0" << false;
}

void tst_AccessGuard::coveredVersions()
{
    QFETCH(QString, qt);
    QFETCH(bool, covered);
    QCOMPARE(accessGuardCovers(QVersionNumber::fromString(qt)), covered);
}

QTEST_GUILESS_MAIN(tst_AccessGuard)
#include "tst_accessguard.moc"
