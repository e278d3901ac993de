// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <QTimer>

#include "testprogram.h"
#include "soleinstance.h"

// The slot windowToRaise() has the same name as the free function it tests, so calls to the
// function need the leading "::".
class tst_SoleInstance : public QObject
{
    Q_OBJECT

private slots:
    void startsAloneWithoutABus_data();
    void startsAloneWithoutABus();
    void windowToRaise_data();
    void windowToRaise();
};

void tst_SoleInstance::startsAloneWithoutABus_data()
{
    QTest::addColumn<QByteArray>("address");

    // Null, which makes the test unset the variable instead of setting it.
    QTest::newRow("no session bus") << QByteArray();
    // libdbus would start a bus of its own for this address.
    QTest::newRow("autolaunch address") << QByteArray("autolaunch:");
    QTest::newRow("bus socket gone") << QByteArray("unix:path=/nonexistent/vazevuz-test-bus");
    QTest::newRow("address that makes no sense") << QByteArray("no-such-transport:");
}

void tst_SoleInstance::startsAloneWithoutABus()
{
    QFETCH(QByteArray, address);

    // The address belongs to the whole process, so it is kept here and put back before the check,
    // which returns on failure.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // Starts as the answer the test rejects, so only claim() can make it pass.
    SoleInstance::Start start = SoleInstance::Start::AlreadyRunning;
    {
        // Confined to this block so that the object is destroyed while the test address is still
        // in place.
        SoleInstance sole;
        start = sole.claim();
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);

    QCOMPARE(start, SoleInstance::Start::Alone);
}

// "showing" picks a branch of the test; "expected" is the class name of the window, empty for a
// null pointer.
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

    // Made anew for each row, so no window from an earlier row is still showing.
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
        // Queued before the click because the click does not return until the dialog closes. The
        // timer fires inside the dialog's own loop, asks for the window there, and then rejects
        // the dialog to let the click finish.
        QTimer::singleShot(0, &program.status, [&] {
            seen = ::windowToRaise();
            program.status.reject();
        });
        QTest::mouseClick(program.box("FM72010"), Qt::LeftButton);
    } else if (showing == u"about") {
        program.board.show();
        // The exit button brings up the About window, which is then the one to raise.
        QTest::mouseClick(program.board.findChild<QWidget *>("Button1"), Qt::LeftButton);
        seen = ::windowToRaise();
    } else {
        seen = ::windowToRaise();
    }
    QCOMPARE(seen ? QString::fromLatin1(seen->metaObject()->className()) : QString(), expected);
}

QTEST_MAIN(tst_SoleInstance)
#include "tst_soleinstance.moc"
