// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "dialogdriver.h"
#include "windows/opcoes.h"
#include "testprogram.h"

using board::StatusOutcome;

namespace {

// Walks the circular focus chain once, starting after the window and stopping when it comes back
// round to it, so the names come out in the order in which Tab would visit the widgets. The window
// itself is looked at last.
QStringList focusChain(QWidget &window)
{
    QStringList names;
    QWidget *w = &window;
    do {
        w = w->nextInFocusChain();
        // The bitwise test binds tighter than the logical one, so this reads as "takes Tab focus,
        // and is enabled". A disabled box or an unselected radio button that gave up its Tab focus
        // is thereby left out of the list.
        if (w->focusPolicy() & Qt::TabFocus && w->isEnabled())
            names << w->objectName();
    } while (w != &window);
    return names;
}

} // namespace

// Checks the status dialog from its window flags down to single key presses. The tests build a
// dialog of their own, so no choice or name leaks from one case to the next; inside a case the
// dialog is reused on purpose, because it keeps its state between openings. The interactive tests
// hand a DialogDriver a script of steps split by " | " and then check two things: the outcome that
// the run returns, and that the driver reports no failed step.
class tst_Opcoes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order. A slot ending in _data is no test itself: it
    // fills the table for the slot of the same name, which then runs once for each row.
    void window();
    void controls_data();
    void controls();
    void tabOrder();
    void opensAtItsPlace();
    void keyPaths_data();
    void keyPaths();
    void disabledNameTakesNoFocus();
    void radioGroupKeys_data();
    void radioGroupKeys();
    void portugueseContextMenu();
    void keepsItsDesignedSize_data();
    void keepsItsDesignedSize();
};

void tst_Opcoes::window()
{
    TFormStatus dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Status"));
    QCOMPARE(dialog.size(), QSize(382, 115));
    // Equal minimum and maximum sizes are what make the window impossible to resize by hand.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The window type sits in the low bits and the hints are added on top, so the type must be
    // masked out before it can be compared.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // With this hint Qt adds no title bar buttons of its own accord, so the hints tested below are
    // present or absent because the dialog says so.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QVERIFY(dialog.isModal());
    // A widget without an icon of its own may report the application's, so both answers mean that
    // the dialog sets none. The cache keys tell whether it is the same icon.
    QVERIFY(dialog.windowIcon().isNull() || dialog.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());

    // Its fonts come with its first showing.
    dialog.show();
    QCOMPARE(shownFace(dialog), expectedFace("11px MS Sans Serif"));
}

// One row for each control. Positions are relative to the parent widget: "emUso" at (16, 32) in a
// group at (8, 8) stands at (24, 40) in the dialog.
void tst_Opcoes::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font"); // as the window names it

    QTest::newRow("name box") << "Nome" << QByteArray("QLineEdit") << QRect(200, 40, 169, 24) << "Livre" << "13px Arial";
    QTest::newRow("OK button") << "BitBtn1" << QByteArray("QPushButton") << QRect(200, 80, 75, 25) << "OK" << "11px MS Sans Serif";
    QTest::newRow("Cancel button") << "BitBtn2" << QByteArray("QPushButton") << QRect(288, 80, 75, 25) << "Cancel" << "11px MS Sans Serif";
    QTest::newRow("group box") << "GrupoStatus" << QByteArray("QGroupBox") << QRect(8, 8, 185, 97) << "Status" << "13px Arial";
    QTest::newRow("Em Uso, inside the group") << "emUso" << QByteArray("QRadioButton") << QRect(16, 32, 113, 17) << "Em Uso" << "13px Arial";
    QTest::newRow("Livre, inside the group") << "Livre" << QByteArray("QRadioButton") << QRect(16, 64, 113, 17) << "Livre" << "13px Arial";
    QTest::newRow("name label") << "Label1" << QByteArray("QLabel") << QRect(200, 16, 134, 16) << "Nome do atual usuário:" << "13px Arial";
}

void tst_Opcoes::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, font);

    TFormStatus dialog;
    dialog.show();
    // The search goes down through all levels, so the radio buttons are found although they are
    // children of the group box.
    QWidget *control = dialog.findChild<QWidget *>(name);
    // A group box keeps its caption in the property "title", where the other kinds of control here
    // use "text".
    verifyDesignedControl(control, kind, kind == "QGroupBox" ? "title" : "text", text, font);
    // A check that fails inside the helper returns from the helper only. Without this question the
    // test would go on and use a control that may not have been found.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(control->pos(), geometry.topLeft());
    // The label sizes itself to its text: as designed, or as wide as its
    // text where a wider face makes that more.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // With the designed width of 134, a text 120 wide leaves the label at 134 and a text 150
        // wide makes it 150.
        QCOMPARE(label->width(), std::max(geometry.width(), label->fontMetrics().horizontalAdvance(label->text())));
        QVERIFY(label->height() >= geometry.height());
    } else
        QCOMPARE(control->size(), geometry.size());
    if (auto *label = qobject_cast<QLabel *>(control))
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

// Reads the Tab order from the focus chain without pressing a key, then the settings the key tests
// build on: OK is the default button, and "Livre" is the choice at the start.
void tst_Opcoes::tabOrder()
{
    TFormStatus dialog;
    dialog.show();
    // The group is one stop, at the selected choice.
    QCOMPARE(focusChain(dialog), (QStringList{"Nome", "BitBtn1", "BitBtn2", "Livre"}));

    const auto *nome = dialog.findChild<QLineEdit *>("Nome");
    QCOMPARE(nome->toolTip(), QStringLiteral("Entre com o nome"));
    const auto *ok = dialog.findChild<QPushButton *>("BitBtn1");
    // The default button is the one that Enter presses from the name box, which the scripts with a
    // bare "key:Return" depend on.
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());
    QCOMPARE(ok->iconSize(), QSize(18, 18));
    QVERIFY(!dialog.findChild<QPushButton *>("BitBtn2")->icon().isNull());
    QVERIFY(dialog.findChild<QRadioButton *>("Livre")->isChecked());
    QVERIFY(!dialog.findChild<QRadioButton *>("emUso")->isChecked());
}

// Moves the hidden dialog away before each of two runs of the same object. Both starting points
// differ from (220, 270), so the place must be set again at each opening and not just at the
// first.
void tst_Opcoes::opensAtItsPlace()
{
    TFormStatus dialog;
    DialogDriver driver(dialog);
    for (const QPoint elsewhere : {QPoint(0, 0), QPoint(500, 400)}) {
        dialog.move(elsewhere);
        QCOMPARE(driver.run("expect-focus:Nome | key:Escape"), StatusOutcome::NoChange);
        QVERIFY2(driver.failure().isEmpty(), qPrintable(driver.failure()));
        QVERIFY(driver.sawModalDialog());
        QCOMPARE(dialog.pos(), QPoint(220, 270));
        QVERIFY(!dialog.isVisible());
    }
}

void tst_Opcoes::keyPaths_data()
{
    // Each opening of the dialog is one script; the outcome and the state are
    // those after the last.
    QTest::addColumn<QStringList>("openings");
    QTest::addColumn<StatusOutcome>("outcome");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("emUso");
    QTest::addColumn<bool>("nameEnabled");

    // First opening
    QTest::newRow("Enter at once frees") << QStringList{"expect-focus:Nome | key:Return"} << StatusOutcome::Free << "Livre" << false << true;
    QTest::newRow("keypad Enter frees") << QStringList{"key:Enter"} << StatusOutcome::Free << "Livre" << false << true;
    QTest::newRow("Escape cancels") << QStringList{"key:Escape"} << StatusOutcome::NoChange << "Livre" << false << true;
    QTest::newRow("close request cancels") << QStringList{"close"} << StatusOutcome::NoChange << "Livre" << false << true;
    // The outcome and the state are separate: the run reports no change, yet the dialog still
    // holds the new choice and "Rui".
    QTest::newRow("hidden by other means cancels") << QStringList{"click:emUso | type:Rui | hide"} << StatusOutcome::NoChange << "Rui" << true << true;
    QTest::newRow("click OK") << QStringList{"click:BitBtn1"} << StatusOutcome::Free << "Livre" << false << true;
    QTest::newRow("click Cancel") << QStringList{"click:BitBtn2"} << StatusOutcome::NoChange << "Livre" << false << true;
    // Buttons with the focus
    QTest::newRow("Enter on Cancel cancels") << QStringList{"focus:BitBtn2 | key:Return"} << StatusOutcome::NoChange << "Livre" << false << true;
    QTest::newRow("Space on Cancel cancels") << QStringList{"focus:BitBtn2 | key:Space"} << StatusOutcome::NoChange << "Livre" << false << true;
    QTest::newRow("Space on OK confirms") << QStringList{"focus:BitBtn1 | key:Space"} << StatusOutcome::Free << "Livre" << false << true;
    QTest::newRow("Tab twice reaches Cancel") << QStringList{"key:Tab | key:Tab | expect-focus:BitBtn2 | key:Return"} << StatusOutcome::NoChange << "Livre" << false << true;
    // In use
    QTest::newRow("Em Uso empties and focuses the name") << QStringList{"click:emUso | expect-focus:Nome | type:Ana | key:Return"} << StatusOutcome::InUse << "Ana" << true << true;
    QTest::newRow("empty name becomes Não comentado") << QStringList{"click:emUso | key:Return"} << StatusOutcome::InUse << "Não comentado" << true << true;
    QTest::newRow("blanks stay a name") << QStringList{"click:emUso | type:\"  \" | key:Return"} << StatusOutcome::InUse << "  " << true << true;
    QTest::newRow("Enter on a radio button confirms") << QStringList{"click:emUso | type:Rui | focus:emUso | key:Return"} << StatusOutcome::InUse << "Rui" << true << true;
    // The arrow both moves the focus and selects, and selecting "Em Uso" passes the focus on to
    // the name box, so the typing lands there.
    QTest::newRow("arrow key selects Em Uso") << QStringList{"focus:Livre | key:Up | expect-focus:Nome | type:Bia | key:Return"} << StatusOutcome::InUse << "Bia" << true << true;
    QTest::newRow("accented name") << QStringList{"click:emUso | type:João Conceição | key:Return"} << StatusOutcome::InUse << "João Conceição" << true << true;
    QTest::newRow("markup typed as it is") << QStringList{"click:emUso | type:<b>Ana</b> & Zé | key:Return"} << StatusOutcome::InUse << "<b>Ana</b> & Zé" << true << true;
    // The twenty-character limit
    QTest::newRow("21st character refused") << QStringList{"click:emUso | type:abcdefghijklmnopqrstuvwxy | key:Return"} << StatusOutcome::InUse << "abcdefghijklmnopqrst" << true << true;
    QTest::newRow("21st accented character refused") << QStringList{"click:emUso | type:ããããããããããããããããããããã | key:Return"} << StatusOutcome::InUse << "ãããããããããããããããããããã" << true << true;
    // Nineteen letters and one emoji make twenty characters. In a QString the emoji takes two
    // units, so this text has a length of 21: the limit counts whole characters, and a limit on
    // units would refuse the emoji or split it.
    QTest::newRow("emoji past the limit refused whole") << QStringList{"click:emUso | type:abcdefghijklmnopqrs🛩🛩 | key:Return"} << StatusOutcome::InUse << "abcdefghijklmnopqrs🛩" << true << true;
    QTest::newRow("over-long paste keeps the first twenty") << QStringList{"click:emUso | paste:Maria da Conceição Silva Santos | key:Return"} << StatusOutcome::InUse << "Maria da Conceição S" << true << true;
    // Eighteen letters leave room for two of the three emoji; the cut must fall between two emoji
    // and never inside one.
    QTest::newRow("paste of emoji cut between them") << QStringList{"click:emUso | type:abcdefghijklmnopqr | paste:🛩🛩🛩 | key:Return"} << StatusOutcome::InUse << "abcdefghijklmnopqr🛩🛩" << true << true;
    // Seventeen letters leave room for three of the four characters that the input method commits
    // at once.
    QTest::newRow("input method commit cut to fit") << QStringList{"click:emUso | type:abcdefghijklmnopq | ime:çãõé | key:Return"} << StatusOutcome::InUse << "abcdefghijklmnopqçãõ" << true << true;
    QTest::newRow("typed in the middle after Home") << QStringList{"click:emUso | type:Silva | key:Home | type:\"Ana \" | key:Return"} << StatusOutcome::InUse << "Ana Silva" << true << true;
    // Nineteen letters leave one place. X takes it at the front and Y is refused; the s at the end
    // is not pushed out.
    QTest::newRow("typed in the middle at the limit keeps the end") << QStringList{"click:emUso | type:abcdefghijklmnopqrs | key:Home | type:XY | key:Return"} << StatusOutcome::InUse << "Xabcdefghijklmnopqrs" << true << true;
    // The selected text is replaced, so the result is "Ana" alone.
    QTest::newRow("paste over a selection") << QStringList{"click:emUso | type:Rui | selectall | paste:Ana | key:Return"} << StatusOutcome::InUse << "Ana" << true << true;
    // Back to free
    QTest::newRow("Livre disables the name") << QStringList{"click:emUso | type:Ana | click:Livre | key:Return"} << StatusOutcome::Free << "Livre" << false << false;
    // Typing does not change the choice: the outcome follows the radio button, not the text, and
    // the box stays enabled.
    QTest::newRow("typing without Em Uso frees and keeps the text") << QStringList{"selectall | type:Ana | key:Return"} << StatusOutcome::Free << "Ana" << false << true;
    // State kept from one opening to the next
    QTest::newRow("next opening repeats the name") << QStringList{"click:emUso | type:Ana | key:Return", "key:Return"} << StatusOutcome::InUse << "Ana" << true << true;
    // Escape discards nothing inside the dialog, so a plain Enter at the next opening confirms the
    // choice and name that were cancelled before.
    QTest::newRow("cancel keeps choice and name") << QStringList{"click:emUso | type:Rui | key:Escape", "key:Return"} << StatusOutcome::InUse << "Rui" << true << true;
    QTest::newRow("cancel keeps the disabled box") << QStringList{"click:emUso | click:Livre | key:Escape", "key:Escape"} << StatusOutcome::NoChange << "Livre" << false << false;
    QTest::newRow("Não comentado shown next time") << QStringList{"click:emUso | key:Return", "expect-focus:Nome | key:Return"} << StatusOutcome::InUse << "Não comentado" << true << true;
    // Clicking the choice that is already selected is no change of choice, so the name is not
    // emptied a second time.
    QTest::newRow("Em Uso again keeps the name") << QStringList{"click:emUso | type:Ana | key:Return", "click:emUso | key:Return"} << StatusOutcome::InUse << "Ana" << true << true;
}

// Plays the scripts one after another on one dialog and judges the state after the last. The
// columns "name" and "nameEnabled" are not fetched here because QTEST looks them up itself.
void tst_Opcoes::keyPaths()
{
    QFETCH(QStringList, openings);
    QFETCH(StatusOutcome, outcome);
    QFETCH(bool, emUso);

    TFormStatus dialog;
    DialogDriver driver(dialog);
    // No row expects Open, so a row without any script could not pass by accident.
    StatusOutcome last = StatusOutcome::Open;
    for (const QString &script : openings)
        last = driver.run(script);
    // Comes before the comparisons, so that a step that went wrong is reported as such and not as
    // a puzzling outcome.
    QVERIFY2(driver.failure().isEmpty(), qPrintable(driver.failure()));

    QCOMPARE(last, outcome);
    // The outcome is the dialog's modal result too: OK, Cancel and Abort.
    QCOMPARE(dialog.result(), static_cast<int>(outcome));
    QTEST(dialog.nameText(), "name");
    QCOMPARE(dialog.findChild<QRadioButton *>("emUso")->isChecked(), emUso);
    QCOMPARE(dialog.findChild<QRadioButton *>("Livre")->isChecked(), !emUso);
    QTEST(dialog.findChild<QLineEdit *>("Nome")->isEnabled(), "nameEnabled");
    QVERIFY(!dialog.isVisible());
}

// Clicking "Livre" after "Em Uso" disables the name box and leaves the focus in the group. From
// there Tab would reach the name box first if it still took the focus.
void tst_Opcoes::disabledNameTakesNoFocus()
{
    TFormStatus dialog;
    DialogDriver driver(dialog);
    QString script = "click:emUso | click:Livre";
    // Six presses go twice round the three stops that are left, so the step from the group back to
    // OK, past the name box, is tested at both passes.
    for (int i = 0; i < 6; ++i)
        script += " | key:Tab | expect-focus:" + QStringList{"BitBtn1", "BitBtn2", "Livre", "BitBtn1", "BitBtn2", "Livre"}[i];
    QCOMPARE(driver.run(script + " | key:Escape"), StatusOutcome::NoChange);
    QVERIFY2(driver.failure().isEmpty(), qPrintable(driver.failure()));
}

void tst_Opcoes::radioGroupKeys_data()
{
    // Keys on the first opening, where "Livre" is selected and the name box
    // holds "Livre", editable and focused; then the state and the focus
    // while the dialog is still open.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("emUso");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nameEnabled");
    QTest::addColumn<QString>("focus");

    // Used as the first part of a script, so a row that starts with it has "Em Uso" chosen, "Ana"
    // in the box and the focus there.
    const QString inUse = "click:emUso | type:Ana"; // leaves the focus in the name box
    // Tab and Shift+Tab enter at the selected choice
    QTest::newRow("Tab from Cancel enters at Livre") << "focus:BitBtn2 | key:Tab" << false << "Livre" << true << "Livre";
    QTest::newRow("Shift+Tab from the name enters at Livre") << "key:Backtab" << false << "Livre" << true << "Livre";
    QTest::newRow("Tab from Cancel enters at Em Uso") << inUse + " | focus:BitBtn2 | key:Tab" << true << "Ana" << true << "emUso";
    QTest::newRow("Shift+Tab from the name enters at Em Uso") << inUse + " | key:Backtab" << true << "Ana" << true << "emUso";
    // The first Tab enters at "Livre" and the second leaves for the name box: the other radio
    // button is passed over.
    QTest::newRow("Tab leaves the group for the name") << "focus:BitBtn2 | key:Tab | key:Tab" << false << "Livre" << true << "Nome";
    QTest::newRow("Shift+Tab leaves the group for Cancel") << inUse + " | key:Backtab | key:Backtab" << true << "Ana" << true << "BitBtn2";
    // Space on the selected choice
    QTest::newRow("Space on Livre changes nothing") << "focus:BitBtn2 | key:Tab | key:Space" << false << "Livre" << true << "Livre";
    QTest::newRow("Space on Em Uso keeps the name") << inUse + " | key:Backtab | key:Space" << true << "Ana" << true << "emUso";
    // Every arrow moves the selection, wrapping at the ends
    QTest::newRow("Up from Livre chooses Em Uso") << "key:Backtab | key:Up" << true << "" << true << "Nome";
    QTest::newRow("Left from Livre chooses Em Uso") << "key:Backtab | key:Left" << true << "" << true << "Nome";
    QTest::newRow("Down from Livre wraps to Em Uso") << "key:Backtab | key:Down" << true << "" << true << "Nome";
    QTest::newRow("Right from Livre wraps to Em Uso") << "key:Backtab | key:Right" << true << "" << true << "Nome";
    // The mirror case: the name turns into "Livre", the box is disabled, and the focus stays on
    // the radio button because there is nothing to type.
    QTest::newRow("Down from Em Uso chooses Livre") << inUse + " | key:Backtab | key:Down" << false << "Livre" << false << "Livre";
    QTest::newRow("Right from Em Uso chooses Livre") << inUse + " | key:Backtab | key:Right" << false << "Livre" << false << "Livre";
    QTest::newRow("Up from Em Uso wraps to Livre") << inUse + " | key:Backtab | key:Up" << false << "Livre" << false << "Livre";
    QTest::newRow("Left from Em Uso wraps to Livre") << inUse + " | key:Backtab | key:Left" << false << "Livre" << false << "Livre";
    // Down replaces "Ana" by "Livre", and Up empties the box again. The first name does not come
    // back, since each real change of choice starts afresh.
    QTest::newRow("there and back chooses Em Uso anew") << inUse + " | key:Backtab | key:Down | key:Up" << true << "" << true << "Nome";
    // The tab stop follows the selection, however it was made
    QTest::newRow("after an arrow, Tab enters at the new choice") << inUse + " | key:Backtab | key:Down | focus:BitBtn2 | key:Tab" << false << "Livre" << false << "Livre";
    // The script puts the focus on "emUso" without selecting it, so the Tab stop has to remain at
    // "Livre".
    QTest::newRow("a focused button not chosen is no tab stop") << "focus:emUso | focus:BitBtn2 | key:Tab" << false << "Livre" << true << "Livre";
}

// The focus can be checked only while the dialog is open, so that step is added to the script
// ahead of Escape. The choice and the name survive Escape and are read afterwards; an empty name
// stays empty, because it is filled in on OK and not on cancelling.
void tst_Opcoes::radioGroupKeys()
{
    QFETCH(QString, keys);
    QFETCH(bool, emUso);
    QFETCH(QString, focus);

    TFormStatus dialog;
    DialogDriver driver(dialog);
    QCOMPARE(driver.run(keys + " | expect-focus:" + focus + " | key:Escape"), StatusOutcome::NoChange);
    QVERIFY2(driver.failure().isEmpty(), qPrintable(driver.failure()));
    QCOMPARE(dialog.findChild<QRadioButton *>("emUso")->isChecked(), emUso);
    QCOMPARE(dialog.findChild<QRadioButton *>("Livre")->isChecked(), !emUso);
    QTEST(dialog.nameText(), "name");
    QTEST(dialog.findChild<QLineEdit *>("Nome")->isEnabled(), "nameEnabled");
}

void tst_Opcoes::portugueseContextMenu()
{
    TestProgram program;
    auto *nameBox = program.status.findChild<QLineEdit *>("Nome");
    // The caller owns the menu that Qt creates here, so the pointer deletes it at the end of the
    // test.
    const std::unique_ptr<QMenu> menu(nameBox->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // Separators carry no text. From the others the shortcut after the tab and the mnemonic
        // mark are cut, so that "&Copiar" followed by a tab and "Ctrl+C" compares as "Copiar".
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    QCOMPARE(texts, (QStringList{"Desfazer", "Refazer", "Recortar", "Copiar", "Colar", "Excluir", "Selecionar tudo"}));
    // The one text the platform gives in English stays so.
    QCOMPARE(program.status.findChild<QPushButton *>("BitBtn2")->text(), QStringLiteral("Cancel"));
}

void tst_Opcoes::keepsItsDesignedSize_data()
{
    QTest::addColumn<Qt::WindowState>("forced");

    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
    QTest::newRow("minimised") << Qt::WindowMinimized;
}

// Forces a window state twice, once while the dialog is open and once while it is hidden, and
// expects the plain state and the designed size both times.
void tst_Opcoes::keepsItsDesignedSize()
{
    QFETCH(Qt::WindowState, forced);

    TFormStatus dialog;
    DialogDriver driver(dialog);
    Qt::WindowStates whileOpen;
    QSize sizeWhileOpen;
    // Forced while open, as a compositor or a title bar would: undone at once.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.setWindowState(forced);
        // Gives the change of state, and the dialog's answer to it, time to pass through the event
        // loop before they are recorded.
        QTest::qWait(50);
        // The values are only stored here and compared after run(): a failed comparison would
        // leave the lambda early, and the reject() that ends the run would never be reached.
        whileOpen = dialog.windowState();
        sizeWhileOpen = dialog.size();
        dialog.reject();
    });
    QCOMPARE(dialog.run(), StatusOutcome::NoChange);
    QVERIFY2(driver.failure().isEmpty(), qPrintable(driver.failure()));
    QCOMPARE(whileOpen, Qt::WindowNoState);
    QCOMPARE(sizeWhileOpen, QSize(382, 115));

    // Left in that state while hidden: it opens as designed all the same.
    dialog.setWindowState(forced);
    QCOMPARE(driver.run("key:Escape"), StatusOutcome::NoChange);
    QCOMPARE(dialog.windowState(), Qt::WindowNoState);
    QCOMPARE(dialog.size(), QSize(382, 115));
}

// Makes the application object and the main function that runs the slots. The moc output is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(tst_Opcoes)
#include "tst_opcoes.moc"
