// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds in the windows, through the same accessible
// interfaces that the platform's bridge (AT-SPI on Linux) reads and acts on.

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "channelplan.h"
#include "look/faces.h"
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
    void boxDescription_data();
    void boxDescription();
    void dialogNamesItsChannel_data();
    void dialogNamesItsChannel();
    void nameBoxReadWhole_data();
    void nameBoxReadWhole();
    void screenReaderEditsKeepTheNameRule();
    void inUseByKeyFocusesBeforeEmptying_data();
    void inUseByKeyFocusesBeforeEmptying();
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
    QTest::newRow("About window, a dialog read out when it opens") << "about" << "" << int(QAccessible::Dialog) << "Sobre o Vazevuz";
    QTest::newRow("status dialog") << "status" << "" << int(QAccessible::Dialog) << "Status";
    QTest::newRow("first channel box") << "board" << "FM72010" << int(QAccessible::Button) << "72.010";
    QTest::newRow("channel box 72.490") << "board" << "FM72490" << int(QAccessible::Button) << "72.490";
    QTest::newRow("legend Livre") << "board" << "StaticText102" << int(QAccessible::StaticText) << "Livre";
    QTest::newRow("legend Em uso") << "board" << "StaticText104" << int(QAccessible::StaticText) << "Em uso";
    QTest::newRow("exit button") << "board" << "Button1" << int(QAccessible::Button) << "Sair";
    QTest::newRow("choices' group, not named Status again") << "status" << "GrupoStatus" << int(QAccessible::Grouping) << "";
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
        // A button for a screen reader, still no place in the tab order,
        // but reached by the arrow keys.
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QVERIFY(accessible(box)->state().focusable);

        const QString pilot = QStringLiteral("Piloto %1").arg(i);
        pressBox(program, box, i == 0 ? "click:emUso | type:" + pilot + " | key:Return"
                                      : "selectall | type:" + pilot + " | key:Return");
        QTRY_COMPARE(box->color(), red);
        QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
        QVERIFY(program.driver.sawModalDialog());
        QCOMPARE(accessible(box)->text(QAccessible::Description), "Em uso: " + pilot);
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
        QVERIFY(!accessible(box)->state().focusable);
        // Asked all the same, it does nothing.
        press(box);
    }
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!program.status.isVisible());
}

void tst_Accessible::boxDescription_data()
{
    // Dialog runs on box 72.490, in order; none: the box as it starts.
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("hoverText"); // the board's own, unchanged

    QTest::newRow("never set") << QStringList{} << "Livre" << "";
    QTest::newRow("Ana in use") << QStringList{"click:emUso | type:Ana | key:Return"} << "Em uso: Ana" << "Ana";
    QTest::newRow("a pilot named Livre") << QStringList{"click:emUso | type:Livre | key:Return"} << "Em uso: Livre" << "Livre";
    QTest::newRow("freed") << QStringList{"click:emUso | type:Ana | key:Return", "click:Livre | key:Return"} << "Livre" << "Livre";
    QTest::newRow("default name") << QStringList{"click:emUso | key:Return"} << "Em uso: Não comentado" << "Não comentado";
}

void tst_Accessible::boxDescription()
{
    QFETCH(QStringList, scripts);

    TestProgram program;
    program.board.show();
    for (const QString &script : std::as_const(scripts))
        program.clickBox("FM72490", script);
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QTEST(accessible(program.box("FM72490"))->text(QAccessible::Description), "description");
    const int index = int(program.channelBoxes().indexOf(program.box("FM72490")));
    QTEST(QString::fromStdString(program.board.occupancy().state(index).hint), "hoverText");
}

void tst_Accessible::dialogNamesItsChannel_data()
{
    QTest::addColumn<QStringList>("boxes"); // opened in turn, each cancelled
    QTest::addColumn<QString>("description"); // while the last one is open

    QTest::newRow("first channel") << QStringList{"FM72010"} << "Canal 72.010, Livre";
    QTest::newRow("72.490") << QStringList{"FM72490"} << "Canal 72.490, Livre";
    QTest::newRow("last channel after another") << QStringList{"FM72490", "FM72990"} << "Canal 72.990, Livre";
}

void tst_Accessible::dialogNamesItsChannel()
{
    QFETCH(QStringList, boxes);

    TestProgram program;
    program.board.show();
    const QSize size = program.status.size();
    QString whileOpen;
    for (const QString &box : std::as_const(boxes)) {
        QTimer::singleShot(0, &program.status, [&] {
            QTRY_VERIFY(program.status.isVisible());
            whileOpen = accessible(&program.status)->text(QAccessible::Description);
        });
        program.clickBox(box, "key:Escape");
    }
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QTEST(whileOpen, "description");
    // Heard, not seen: the window's title and size are the dialog's own.
    QCOMPARE(program.status.windowTitle(), QStringLiteral("Status"));
    QCOMPARE(program.status.size(), size);
}

void tst_Accessible::nameBoxReadWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Maria") << "Maria";
    QTest::newRow("José, accented last") << "José";
    QTest::newRow("Não comentado, with a blank") << "Não comentado";
}

void tst_Accessible::nameBoxReadWhole()
{
    QFETCH(QString, name);

    TestProgram program;
    auto *nameBox = program.status.findChild<QLineEdit *>("Nome");
    nameBox->setText(name);
    QAccessibleTextInterface *text = accessible(nameBox)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), name.size());
    QCOMPARE(text->text(0, text->characterCount()), name);
    // A screen reader reads the text run by run: every offset's run, the
    // one after the last character included, covers the whole text.
    for (int offset = 0; offset <= name.size(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QVERIFY2(start == 0 && end == name.size(),
                 qPrintable(QStringLiteral("offset %1: run %2..%3").arg(offset).arg(start).arg(end)));
    }
}

void tst_Accessible::screenReaderEditsKeepTheNameRule()
{
    // A screen reader that writes into the name box is held to the same
    // rule as typing, and the dialog knows the name it wrote.
    TestProgram program;
    program.board.show();
    QString seen;
    QTimer::singleShot(0, &program.status, [&] {
        QTRY_VERIFY(program.status.nameText().isEmpty());
        QAccessibleEditableTextInterface *edit =
            accessible(program.status.findChild<QLineEdit *>("Nome"))->editableTextInterface();
        edit->insertText(0, QStringLiteral("Ana"));
        edit->insertText(3, QStringLiteral(" Maria da Conceição Souza"));
        seen = program.status.nameText();
        program.status.findChild<QPushButton *>("BitBtn1")->click();
    });
    program.clickBox("FM72490", "click:emUso");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(seen, QStringLiteral("Ana Maria da Conceiç"));
    QCOMPARE(program.box("FM72490")->color(), red);
    QCOMPARE(accessible(program.box("FM72490"))->text(QAccessible::Description), QStringLiteral("Em uso: Ana Maria da Conceiç"));
}

void tst_Accessible::inUseByKeyFocusesBeforeEmptying_data()
{
    QTest::addColumn<QString>("keys"); // from "Livre" selected and focused

    QTest::newRow("Down") << "key:Down";
    QTest::newRow("Up") << "key:Up";
    QTest::newRow("Space on Em Uso") << "focus:emUso | key:Space";
}

void tst_Accessible::inUseByKeyFocusesBeforeEmptying()
{
    QFETCH(QString, keys);

    // A screen reader announces the name box as it takes the focus; come
    // to it already emptied, it says only "blank".
    TestProgram program;
    auto *nameBox = program.status.findChild<QLineEdit *>("Nome");
    QStringList emptied; // whether the box had the focus, each time
    QObject::connect(nameBox, &QLineEdit::textChanged, nameBox, [&](const QString &text) {
        if (text.isEmpty())
            emptied << (nameBox->hasFocus() ? QStringLiteral("focused") : QStringLiteral("not focused"));
    });
    program.driver.run("focus:Livre | " + keys + " | expect-focus:Nome | key:Escape");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(emptied, QStringList{"focused"});
}

QTEST_MAIN(tst_Accessible)
#include "tst_accessible.moc"
