// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QHash>
#include <QTest>

#include "boxfocus.h"
#include "channelplan.h"

namespace {

// Plays moves written as in the table, "Down Right*6 End", from a new focus.
QString captionAfter(const QString &moves)
{
    // Built once and shared by the data rows. A '+' is part of a name here, while '*' is kept for
    // the repeat count.
    static const QHash<QString, board::FocusMove> named{
        {"Left", board::FocusMove::Left},          {"Right", board::FocusMove::Right},
        {"Up", board::FocusMove::Up},              {"Down", board::FocusMove::Down},
        {"Home", board::FocusMove::RowStart},      {"End", board::FocusMove::RowEnd},
        {"Ctrl+Home", board::FocusMove::FirstChannel}, {"Ctrl+End", board::FocusMove::LastChannel},
    };
    board::BoxFocus focus;
    // An empty string yields no words, so the caption is read where a new focus starts.
    for (const QString &word : moves.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = word.section(u'*', 0, 0);
        // "Down*2" splits into the name Down and the count 2; a word without '*' moves once.
        const int times = word.contains(u'*') ? word.section(u'*', 1).toInt() : 1;
        // QHash::value gives a default FocusMove for an unknown key, so a misspelt word would pass
        // as a real move. The text returned instead fails the comparison and shows the word.
        if (!named.contains(name))
            return QStringLiteral("unknown move ") + word;
        for (int i = 0; i < times; ++i)
            focus.move(named.value(name));
    }
    // The pointer is used unchecked, so the focus has to stand on a channel after the moves.
    return QString::fromStdString(board::channel(focus.current())->caption);
}

} // namespace

class tst_BoxFocus : public QObject
{
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
};

void tst_BoxFocus::moves_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("caption");

    QTest::newRow("72.010 before any move") << "" << "72.010";
    QTest::newRow("down the first column") << "Down*2" << "72.370";
    QTest::newRow("72.490, as drawn") << "Down*2 Right*6" << "72.490";
    QTest::newRow("Left at the left edge stays") << "Down Left" << "72.190";
    QTest::newRow("Right at the end of a row stays") << "Right*9" << "72.170";
    QTest::newRow("Up at the top stays") << "Right*3 Up" << "72.070";
    QTest::newRow("Up from the second row") << "Down Up" << "72.010";
    QTest::newRow("Down at the bottom stays") << "Down*6" << "72.910";
    // The moves lead to row 4, column 5; below it would be index 5 * 9 + 5 = 50, one past the last
    // channel.
    QTest::newRow("Down to no channel stays") << "Down*4 Right*5 Down" << "72.830";
    QTest::newRow("Down into the last row") << "Down*4 Right*4 Down" << "72.990";
    // Index 49 is row 5, column 4. Nine less is index 40, and 72010 + 20 * 40 = 72810 kHz.
    QTest::newRow("Up out of the last row") << "Ctrl+End Up" << "72.810";
    QTest::newRow("Home") << "Down*2 Right*6 Home" << "72.370";
    QTest::newRow("End on a full row") << "Down*2 Right*3 End" << "72.530";
    QTest::newRow("End on the last row") << "Down*5 End" << "72.990";
    QTest::newRow("Right at 72.990 stays") << "Ctrl+End Right" << "72.990";
    QTest::newRow("Ctrl+Home") << "Down*3 Right*2 Ctrl+Home" << "72.010";
    QTest::newRow("Ctrl+End") << "Ctrl+End" << "72.990";
}

void tst_BoxFocus::moves()
{
    QFETCH(QString, moves);
    QTEST(captionAfter(moves), "caption");
}

QTEST_APPLESS_MAIN(tst_BoxFocus)
#include "tst_boxfocus.moc"
