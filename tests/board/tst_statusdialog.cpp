// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "statusdialog.h"

using board::Choice;
using board::StatusOutcome;

namespace {

// Plays a script of dialog events separated by " | ":
//   open, emUso, Livre, confirm, cancel,
//   type:TEXT  (typed at the cursor),
//   set:TEXT   (the whole text replaced, as by select-all and typing);
// TEXT may stand in double quotes to show blanks at its ends.
QString textOf(const QString &event)
{
    // Cuts at the first colon only, so "type:Ana" gives "Ana" and a further colon would stay in
    // the text.
    const QString text = event.mid(event.indexOf(':') + 1);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    const bool quoted = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
    return quoted ? text.mid(1, text.size() - 2) : text;
}

void play(board::StatusDialog &dialog, const QString &script)
{
    // The blanks belong to the separator, so a TEXT can hold a bare "|" but not " | ".
    for (const QString &event : script.split(QStringLiteral(" | "))) {
        if (event == u"open") {
            dialog.open();
        } else if (event == u"emUso") {
            dialog.chooseInUse();
        } else if (event == u"Livre") {
            dialog.chooseFree();
        } else if (event == u"confirm") {
            dialog.confirm();
        } else if (event == u"cancel") {
            dialog.cancel();
        } else if (event.startsWith(u"type:")) {
            // The typed text becomes UTF-8 here, so the cursor arithmetic below counts bytes:
            // "João" moves the cursor by 5, not 4.
            const std::string typed = textOf(event).toStdString();
            std::string text = dialog.nameText();
            text.insert(dialog.nameCursor(), typed);
            // The dialog gets the whole new text and the cursor just after the typed part, and
            // decides itself how much to keep.
            dialog.edit(text, dialog.nameCursor() + typed.size());
        } else if (event.startsWith(u"set:")) {
            const std::string text = textOf(event).toStdString();
            dialog.edit(text, text.size());
        } else {
            // QFAIL returns from play only; the calling test runs on, but is already marked as
            // failed.
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
        }
    }
}

} // namespace

// Plays event scripts on a board::StatusDialog and checks what it holds afterwards. Each row
// starts with a new dialog, so anything carried from one opening to the next comes from the script
// itself.
class tst_StatusDialog : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void scenarios_data();
    void scenarios();
    void focusRequestedOnlyWhenChoosingEmUso_data();
    void focusRequestedOnlyWhenChoosingEmUso();
};

void tst_StatusDialog::initialState()
{
    board::StatusDialog dialog;
    QCOMPARE(dialog.selection(), Choice::Free);
    QCOMPARE(QString::fromStdString(dialog.nameText()), QStringLiteral("Livre"));
    // Editable at start although "Livre" is selected: only choosing Livre disables it.
    QVERIFY(dialog.nameEnabled());
    QVERIFY(!dialog.takeFocusRequest());
    QCOMPARE(dialog.result(), StatusOutcome::Open);
}

void tst_StatusDialog::scenarios_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<StatusOutcome>("result");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("emUso");
    // Separate from the selection: with Livre selected the box may be editable, as at the start,
    // or disabled, after a change back from Em Uso.
    QTest::addColumn<bool>("enabled");

    // First openings
    QTest::newRow("OK at once frees") << "open | confirm" << StatusOutcome::Free << "Livre" << false << true;
    QTest::newRow("Cancel at once") << "open | cancel" << StatusOutcome::NoChange << "Livre" << false << true;
    // The outcome follows the selection, not the text: Ana stays in the box, yet the channel is
    // freed.
    QTest::newRow("typing without Em Uso still frees") << "open | set:Ana | confirm" << StatusOutcome::Free << "Ana" << false << true;
    // Choosing what is already selected is no change, so the box is neither rewritten nor
    // disabled, and the typing lands after "Livre".
    QTest::newRow("Livre already selected at start keeps the box editable") << "open | Livre | type:Ana" << StatusOutcome::Open << "LivreAna" << false << true;
    // In use
    QTest::newRow("Em Uso empties the box") << "open | emUso" << StatusOutcome::Open << "" << true << true;
    QTest::newRow("Em Uso with a name") << "open | emUso | type:Ana | confirm" << StatusOutcome::InUse << "Ana" << true << true;
    // The default name is written into the box on confirming, not just reported, so the next
    // opening shows it too.
    QTest::newRow("empty name becomes Não comentado") << "open | emUso | confirm" << StatusOutcome::InUse << "Não comentado" << true << true;
    // Only a text of length zero gets the default name; blanks are not trimmed.
    QTest::newRow("blanks are a name") << "open | emUso | type:\"   \" | confirm" << StatusOutcome::InUse << "   " << true << true;
    QTest::newRow("Em Uso again keeps the typed name") << "open | emUso | type:Ana | emUso" << StatusOutcome::Open << "Ana" << true << true;
    QTest::newRow("accented name") << "open | emUso | type:João Conceição | confirm" << StatusOutcome::InUse << "João Conceição" << true << true;
    QTest::newRow("21st character refused") << "open | emUso | type:abcdefghijklmnopqrst | type:u | confirm" << StatusOutcome::InUse << "abcdefghijklmnopqrst" << true << true;
    // The limit counts characters, not bytes: the kept text has 20 characters but takes 22 bytes
    // in UTF-8, as ç and ã take two each.
    QTest::newRow("over-long paste keeps the first twenty") << "open | emUso | set:Maria da Conceição Silva Santos | confirm" << StatusOutcome::InUse << "Maria da Conceição S" << true << true;
    // Back to free
    QTest::newRow("Livre after Em Uso disables the box") << "open | emUso | type:Ana | Livre | confirm" << StatusOutcome::Free << "Livre" << false << false;
    // Both kinds of edit are tried, since each reaches the dialog through edit, which must leave
    // the text alone while the box is disabled.
    QTest::newRow("typing into a disabled box is ignored") << "open | emUso | Livre | type:Ana | set:Rui" << StatusOutcome::Open << "Livre" << false << false;
    QTest::newRow("Livre again changes nothing") << "open | emUso | Livre | Livre" << StatusOutcome::Open << "Livre" << false << false;
    // Next openings: nothing is reset
    QTest::newRow("next opening keeps Em Uso and the name") << "open | emUso | type:Ana | confirm | open" << StatusOutcome::Open << "Ana" << true << true;
    // Opening sets the result back to Open but keeps selection and text, so a bare confirm reports
    // InUse with Ana again.
    QTest::newRow("OK at once on the next opening repeats the name") << "open | emUso | type:Ana | confirm | open | confirm" << StatusOutcome::InUse << "Ana" << true << true;
    QTest::newRow("next opening shows Não comentado") << "open | emUso | confirm | open" << StatusOutcome::Open << "Não comentado" << true << true;
    QTest::newRow("text typed before Livre OK stays for later") << "open | set:Ana | confirm | open" << StatusOutcome::Open << "Ana" << false << true;
    QTest::newRow("cancel keeps the typed name") << "open | emUso | type:Rui | cancel | open" << StatusOutcome::Open << "Rui" << true << true;
    // Cancel undoes nothing: the switch to Livre made before it, with its text and disabled box,
    // is still there on the next opening.
    QTest::newRow("cancel keeps the disabled box") << "open | emUso | type:Rui | Livre | cancel | open" << StatusOutcome::Open << "Livre" << false << false;
    // Cancel leaves the empty text as it is; the default name appears only at the confirm of the
    // second opening.
    QTest::newRow("cancel keeps an empty name empty") << "open | emUso | cancel | open | confirm" << StatusOutcome::InUse << "Não comentado" << true << true;
}

void tst_StatusDialog::scenarios()
{
    QFETCH(QString, script);
    QFETCH(bool, emUso);

    board::StatusDialog dialog;
    play(dialog, script);

    QTEST(dialog.result(), "result");
    QTEST(QString::fromStdString(dialog.nameText()), "name");
    QCOMPARE(dialog.selection(), emUso ? Choice::InUse : Choice::Free);
    QTEST(dialog.nameEnabled(), "enabled");
    // The cursor must stay within the text even after it was shortened or replaced, because play
    // inserts at that position and std::string::insert throws beyond the end.
    QVERIFY(dialog.nameCursor() <= dialog.nameText().size());
}

void tst_StatusDialog::focusRequestedOnlyWhenChoosingEmUso_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("focusRequested");

    QTest::newRow("choosing Em Uso") << "open | emUso" << true;
    // Going through Livre makes the second Em Uso a real change, so it asks for the focus again.
    QTest::newRow("choosing Em Uso again after Livre") << "open | emUso | Livre | emUso" << true;
    // The request made by emUso is taken during set-up, so false here means that Livre adds none
    // of its own.
    QTest::newRow("choosing Livre") << "open | emUso | Livre" << false;
    QTest::newRow("opening") << "open" << false;
    QTest::newRow("confirming") << "open | emUso | confirm" << false;
}

void tst_StatusDialog::focusRequestedOnlyWhenChoosingEmUso()
{
    QFETCH(QString, script);
    QFETCH(bool, focusRequested);

    board::StatusDialog dialog;
    // Everything but the last event is set-up; the request it may leave is taken.
    const qsizetype last = script.lastIndexOf(QStringLiteral(" | "));
    // With a single event lastIndexOf gives -1, and the whole script is played as the event under
    // test.
    if (last > 0) {
        play(dialog, script.left(last));
        dialog.takeFocusRequest();
    }
    // Skips the three characters of the separator: in "open | emUso | Livre" it is found at 12, so
    // the set-up is "open | emUso" and the last event starts at 15.
    play(dialog, last > 0 ? script.mid(last + 3) : script);
    QCOMPARE(dialog.takeFocusRequest(), focusRequested);
    // Taking the request clears it, so a second call finds nothing whatever the first returned.
    QVERIFY(!dialog.takeFocusRequest());
}

// No application object is created; the dialog is driven by direct calls and needs no event loop.
QTEST_APPLESS_MAIN(tst_StatusDialog)
#include "tst_statusdialog.moc"
