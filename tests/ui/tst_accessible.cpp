// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds in the windows, through the same accessible
// interfaces that the platform's bridge (AT-SPI on Linux) reads and acts on.

#include <QAccessible>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "channelplan.h"
#include "faces.h"
#include "testprogram.h"

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

QAccessibleInterface *accessible(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QStringList actionsOf(QObject *object)
{
    QAccessibleActionInterface *actions = accessible(object)->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

void press(QObject *object)
{
    accessible(object)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Presses a box the way a screen reader does; the script runs in the dialog
// that the press opens, once the event loop gets to it.
void pressBox(TestProgram &program, ColorBox *box, const QString &script)
{
    press(box);
    program.driver.whenShown(script);
}

} // namespace

class tst_Accessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAndRoles_data();
    void namesAndRoles();
    void dialogIsModal();
    void pressOnEveryBoxChangesThatBoxOnly();
    void pressAnswersBeforeTheDialogCloses();
    void pressWhileTheDialogIsOpen_data();
    void pressWhileTheDialogIsOpen();
    void legendHasNoAction();
};

void tst_Accessible::initTestCase()
{
}

void tst_Accessible::namesAndRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window itself
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("board") << "board" << "" << int(QAccessible::Window) << "Vazevuz - Equipe Vazevuz";
    QTest::newRow("About window") << "about" << "" << int(QAccessible::Window) << "Sobre o Vazevuz";
    QTest::newRow("status dialog") << "status" << "" << int(QAccessible::Dialog) << "Status";
    QTest::newRow("first channel box") << "board" << "FM72010" << int(QAccessible::Button) << "72.010";
    QTest::newRow("channel box 72.490") << "board" << "FM72490" << int(QAccessible::Button) << "72.490";
    QTest::newRow("legend Livre") << "board" << "StaticText102" << int(QAccessible::StaticText) << "Livre";
    QTest::newRow("legend Em uso") << "board" << "StaticText104" << int(QAccessible::StaticText) << "Em uso";
    QTest::newRow("exit button") << "board" << "Button1" << int(QAccessible::Button) << "Sair";
    QTest::newRow("name box, named by its label") << "status" << "Nome" << int(QAccessible::EditableText) << "Nome do atual usuário:";
    QTest::newRow("About photograph") << "about" << "MyImage" << int(QAccessible::Graphic) << "Aeromodelista com o seu avião";
}

void tst_Accessible::namesAndRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);

    TestProgram program;
    program.board.show();
    // The About window gets its pictures when it first shows.
    program.about.show();
    QWidget *top = window == u"board" ? static_cast<QWidget *>(&program.board)
                 : window == u"about" ? static_cast<QWidget *>(&program.about)
                                      : static_cast<QWidget *>(&program.status);
    QWidget *widget = control.isEmpty() ? top : top->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QTEST(iface->text(QAccessible::Name), "name");
}

void tst_Accessible::dialogIsModal()
{
    TestProgram program;
    QVERIFY(accessible(&program.status)->state().modal);
    QVERIFY(!accessible(&program.board)->state().modal);
    QVERIFY(!accessible(&program.about)->state().modal);
    // And said so while it is open.
    bool modalWhenOpen = false;
    QTimer::singleShot(0, &program.status, [&] {
        QTRY_VERIFY(program.status.isVisible());
        modalWhenOpen = accessible(&program.status)->state().modal;
        program.status.reject();
    });
    program.status.run();
    QVERIFY(modalWhenOpen);
}

void tst_Accessible::pressOnEveryBoxChangesThatBoxOnly()
{
    TestProgram program;
    program.board.show();
    const QList<ColorBox *> boxes = program.channelBoxes();
    QCOMPARE(boxes.size(), board::channelCount);
    for (int i = 0; i < boxes.size(); ++i) {
        ColorBox *box = boxes[i];
        QCOMPARE(actionsOf(box), QStringList{QAccessibleActionInterface::pressAction()});
        // A button for a screen reader, still no place in the tab order.
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QVERIFY(!accessible(box)->state().focusable);

        const QString pilot = QStringLiteral("Piloto %1").arg(i);
        pressBox(program, box, i == 0 ? "click:emUso | type:" + pilot + " | key:Return"
                                      : "selectall | type:" + pilot + " | key:Return");
        QTRY_COMPARE(box->color(), red);
        QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
        QVERIFY(program.driver.sawModalDialog());
        QCOMPARE(accessible(box)->text(QAccessible::Description), pilot);
        for (int j = i + 1; j < boxes.size(); ++j)
            QCOMPARE(boxes[j]->color(), lime);
    }
    // A press on a red box frees it as a click does.
    pressBox(program, program.box("FM72490"), "click:Livre | key:Return");
    QTRY_COMPARE(program.box("FM72490")->color(), lime);
    QCOMPARE(accessible(program.box("FM72490"))->text(QAccessible::Description), QStringLiteral("Livre"));
}

void tst_Accessible::pressAnswersBeforeTheDialogCloses()
{
    // The screen reader's call returns at once; the dialog opens after.
    TestProgram program;
    program.board.show();
    QSignalSpy finished(&program.status, &QDialog::finished);
    press(program.box("FM72010"));
    QVERIFY(!program.status.isVisible());
    QCOMPARE(finished.count(), 0);
    program.driver.whenShown("key:Escape");
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
}

void tst_Accessible::pressWhileTheDialogIsOpen_data()
{
    QTest::addColumn<bool>("dialogOpen"); // opened by a click on 72.010 before the press on 72.490
    QTest::addColumn<QString>("redBox");

    QTest::newRow("dialog closed: the press opens it") << false << "FM72490";
    QTest::newRow("dialog open: the press does nothing") << true << "FM72010";
}

void tst_Accessible::pressWhileTheDialogIsOpen()
{
    QFETCH(bool, dialogOpen);
    QFETCH(QString, redBox);

    // A second run of the open dialog says so only in a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    TestProgram program;
    program.board.show();
    QSignalSpy finished(&program.status, &QDialog::finished);
    ColorBox *pressed = program.box("FM72490");
    const QString setAna = QStringLiteral("click:emUso | type:Ana | key:Return");
    if (!dialogOpen) {
        pressBox(program, pressed, setAna);
    } else {
        // Inside the open dialog's loop: the dialog dragged aside, the
        // press, and whatever the press runs, before the dialog goes on.
        QPoint draggedTo;
        QPoint afterPress;
        QTimer::singleShot(0, &program.status, [&] {
            program.status.move(program.status.pos() + QPoint(40, 30));
            draggedTo = program.status.pos();
            press(pressed);
            QCoreApplication::processEvents();
            afterPress = program.status.pos();
            program.driver.whenShown(setAna);
        });
        QTest::mouseClick(program.box("FM72010"), Qt::LeftButton);
        QCOMPARE(afterPress, draggedTo);
    }
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(finished.constFirst().constFirst().toInt(), int(board::StatusOutcome::InUse));
    for (ColorBox *box : program.channelBoxes())
        QCOMPARE(box->color(), box->objectName() == redBox ? red : lime);
}

void tst_Accessible::legendHasNoAction()
{
    TestProgram program;
    program.board.show();
    QSignalSpy finished(&program.status, &QDialog::finished);
    for (const char *legend : {"StaticText102", "StaticText104"}) {
        auto *box = program.board.findChild<ColorBox *>(legend);
        QVERIFY(actionsOf(box).isEmpty());
        // Asked all the same, it does nothing.
        press(box);
    }
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!program.status.isVisible());
}

QTEST_MAIN(tst_Accessible)
#include "tst_accessible.moc"
