// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QRect>
#include <QStringList>
#include <QTest>

#include "channelplan.h"

namespace {

// QRect takes x, y, width and height in this order. Its right() and bottom() are the last pixel
// inside, x + width - 1 and y + height - 1, which the geometry checks below count on.
QRect toQRect(const board::Rect &r)
{
    return {r.x, r.y, r.width, r.height};
}

// The data columns hold QString, so the plan's text is converted before it is compared.
QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

class tst_ChannelPlan : public QObject
{
    Q_OBJECT

private slots:
    void captionsRowByRow_data();
    void captionsRowByRow();
    void channelFields_data();
    void channelFields();
    void everyChannelFollowsItsIndex();
    void boxesSitOnTheirCrystals();
    void noChannelAtIndex_data();
    void noChannelAtIndex();
    void noChannelAtPlace_data();
    void noChannelAtPlace();
    void lookups_data();
    void lookups();
};

void tst_ChannelPlan::captionsRowByRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("row 0") << 0 << QStringList{"72.010", "72.030", "72.050", "72.070", "72.090", "72.110", "72.130", "72.150", "72.170"};
    QTest::newRow("row 1") << 1 << QStringList{"72.190", "72.210", "72.230", "72.250", "72.270", "72.290", "72.310", "72.330", "72.350"};
    QTest::newRow("row 2") << 2 << QStringList{"72.370", "72.390", "72.410", "72.430", "72.450", "72.470", "72.490", "72.510", "72.530"};
    QTest::newRow("row 3") << 3 << QStringList{"72.550", "72.570", "72.590", "72.610", "72.630", "72.650", "72.670", "72.690", "72.710"};
    QTest::newRow("row 4") << 4 << QStringList{"72.730", "72.750", "72.770", "72.790", "72.810", "72.830", "72.850", "72.870", "72.890"};
    // Five rows of nine make 45 channels; the last five of the fifty stand here.
    QTest::newRow("row 5, five channels") << 5 << QStringList{"72.910", "72.930", "72.950", "72.970", "72.990"};
}

void tst_ChannelPlan::captionsRowByRow()
{
    QFETCH(int, row);
    QFETCH(QStringList, captions);

    QStringList shown;
    // The captions are gathered in plan order, so the comparison fails for a wrong order within
    // the row as well as for a missing or surplus channel.
    for (const board::Channel &c : board::plan()) {
        if (c.row == row)
            shown << q(c.caption);
    }
    QCOMPARE(shown, captions);
}

void tst_ChannelPlan::channelFields_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Both rectangles are written as x, y, width, height. Rows are 64 apart: a box in row 4 has
    // its top at 19 + 4 * 64 = 275, and its crystal at 9 + 4 * 64 = 265.
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("crystal");

    // Corners of the board
    QTest::newRow("first channel") << 0 << 72010 << "72.010" << "FM72010" << "FM72010Click" << 0 << 0
                                   << QRect(8, 19, 53, 22) << QRect(16, 9, 40, 51);
    QTest::newRow("end of the first row") << 8 << 72170 << "72.170" << "FM72170" << "FM72170Click" << 0 << 8
                                          << QRect(524, 19, 53, 22) << QRect(527, 9, 40, 51);
    QTest::newRow("start of the second row") << 9 << 72190 << "72.190" << "FM72190" << "FM72190Click" << 1 << 0
                                             << QRect(8, 83, 53, 22) << QRect(16, 73, 40, 51);
    QTest::newRow("last channel") << 49 << 72990 << "72.990" << "FM72990" << "FM72990Click" << 5 << 4
                                  << QRect(264, 339, 53, 22) << QRect(272, 330, 40, 51);
    // Columns 6 to 8: the pitch widens after column 6, by 4 for boxes and 3 for crystals
    QTest::newRow("column 6 on the pitch") << 15 << 72310 << "72.310" << "FM72310" << "FM72310Click" << 1 << 6
                                           << QRect(392, 83, 53, 22) << QRect(400, 73, 40, 51);
    // Index 43 is 4 * 9 + 7. The box of column 6 starts at 8 + 6 * 64 = 392 and that of column 7
    // at 460, a step of 68; the crystals go from 400 to 463, a step of 63.
    QTest::newRow("column 7 shifted") << 43 << 72870 << "72.870" << "FM72870" << "FM72870Click" << 4 << 7
                                      << QRect(460, 275, 53, 22) << QRect(463, 265, 40, 51);
    // Row 5: the last three crystals stand one pixel lower, their boxes do not
    QTest::newRow("row 5, column 1 not lowered") << 46 << 72930 << "72.930" << "FM72930" << "FM72930Click" << 5 << 1
                                                 << QRect(72, 339, 53, 22) << QRect(80, 329, 40, 51);
    // The regular row pitch gives a crystal top of 9 + 5 * 64 = 329, as in column 1; from column 2
    // on it is 330. The box top stays at 19 + 5 * 64 = 339.
    QTest::newRow("row 5, column 2 lowered") << 47 << 72950 << "72.950" << "FM72950" << "FM72950Click" << 5 << 2
                                             << QRect(136, 339, 53, 22) << QRect(144, 330, 40, 51);
    QTest::newRow("row 4, column 2 not lowered") << 38 << 72770 << "72.770" << "FM72770" << "FM72770Click" << 4 << 2
                                                 << QRect(136, 275, 53, 22) << QRect(144, 265, 40, 51);
    // Captions keep three decimals
    QTest::newRow("trailing zero kept") << 24 << 72490 << "72.490" << "FM72490" << "FM72490Click" << 2 << 6
                                        << QRect(392, 147, 53, 22) << QRect(400, 137, 40, 51);
}

void tst_ChannelPlan::channelFields()
{
    QFETCH(int, index);

    const auto c = board::channel(index);
    // QVERIFY leaves the function on failure, so the lines below do not dereference a null
    // pointer.
    QVERIFY(c);
    QCOMPARE(c->index, index);
    // QTEST fetches the expected value from the named column itself, which is why the index alone
    // is fetched above.
    QTEST(c->frequencyKHz, "frequency");
    QTEST(q(c->caption), "caption");
    QTEST(q(c->name), "name");
    QTEST(q(c->clickHandlerName), "handler");
    QTEST(c->row, "row");
    QTEST(c->column, "column");
    QTEST(toQRect(c->box), "box");
    QTEST(toQRect(c->crystal), "crystal");
}

// Checks the fields against formulas for the whole plan, where channelFields compares chosen
// channels with values written out by hand. Geometry is left to the tests around it.
void tst_ChannelPlan::everyChannelFollowsItsIndex()
{
    for (int i = 0; i < board::channelCount; ++i) {
        const auto c = board::channel(i);
        QVERIFY(c);
        const int kHz = 72010 + 20 * i;
        QCOMPARE(c->frequencyKHz, kHz);
        // The three-digit padding matters: 72010 splits into 72 and 10, which must read "72.010"
        // and not "72.10".
        QCOMPARE(q(c->caption), QString::asprintf("%d.%03d", kHz / 1000, kHz % 1000));
        QCOMPARE(q(c->name), QStringLiteral("FM%1").arg(kHz));
        QCOMPARE(q(c->clickHandlerName), QStringLiteral("FM%1Click").arg(kHz));
        // Compares addresses, not contents: channel() has to point at the plan's own entry, and
        // the entry's position has to be its index.
        QCOMPARE(&board::plan()[i], c);
        // Row and column together give the index back: row 2, column 6 is 2 * 9 + 6 = 24.
        QCOMPARE(c->row * board::boardColumns + c->column, i);
    }
}

void tst_ChannelPlan::boxesSitOnTheirCrystals()
{
    // Holds the boxes already checked, so each pair of boxes is compared once.
    QList<QRect> boxes;
    for (int i = 0; i < board::channelCount; ++i) {
        const auto c = board::channel(i);
        const QRect box = toQRect(c->box);
        const QRect crystal = toQRect(c->crystal);
        // Each box covers the upper part of its crystal and overhangs it on both sides.
        QVERIFY2(box.left() < crystal.left() && box.right() > crystal.right(), qPrintable(q(c->caption)));
        // For the first channel the tops are 19 and 9, and the bottoms 19 + 22 - 1 = 40 and 9 + 51
        // - 1 = 59. Both comparisons are strict, so a shared edge fails.
        QVERIFY2(box.top() > crystal.top() && box.bottom() < crystal.bottom(), qPrintable(q(c->caption)));
        // Everything stays inside the 586 x 398 client area.
        QVERIFY2(QRect(0, 0, 586, 398).contains(box.united(crystal)), qPrintable(q(c->caption)));
        // The box joins the list after this loop; added earlier, it would be found to intersect
        // itself.
        for (const QRect &other : boxes)
            QVERIFY2(!other.intersects(box), qPrintable(q(c->caption)));
        boxes << box;
    }
}

void tst_ChannelPlan::noChannelAtIndex_data()
{
    QTest::addColumn<int>("index");

    // The neighbours of the valid range 0 to 49 come first, where an off-by-one in the bounds
    // check would show.
    QTest::newRow("index -1") << -1;
    QTest::newRow("index 50") << 50;
    QTest::newRow("huge index") << 1'000'000;
}

void tst_ChannelPlan::noChannelAtIndex()
{
    QFETCH(int, index);
    QVERIFY(!board::channel(index));
}

void tst_ChannelPlan::noChannelAtPlace_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // Where the legend and the exit button stand
    QTest::newRow("row 5, column 5") << 5 << 5;
    // The last column exists in the other rows, so a check of the column alone would not rule this
    // place out.
    QTest::newRow("row 5, column 8") << 5 << 8;
    // Off the board
    QTest::newRow("row 6") << 6 << 0;
    QTest::newRow("column 9") << 0 << 9;
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("negative column") << 0 << -1;
}

void tst_ChannelPlan::noChannelAtPlace()
{
    QFETCH(int, row);
    QFETCH(int, column);
    // Searches the whole plan for the place, and a failure names the channel found there.
    for (const board::Channel &c : board::plan())
        QVERIFY2(c.row != row || c.column != column, qPrintable(q(c.caption)));
}

void tst_ChannelPlan::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("expected"); // -1: no channel

    QTest::newRow("first") << "FM72010" << "72.010" << 0;
    QTest::newRow("row 5, column 1") << "FM72930" << "72.930" << 46;
    QTest::newRow("last") << "FM72990" << "72.990" << 49;
    // Misses
    QTest::newRow("below the band") << "FM71990" << "71.990" << -1;
    QTest::newRow("above the band") << "FM73010" << "73.010" << -1;
    QTest::newRow("between channels") << "FM72020" << "72.020" << -1;
    // The same number as 72.490, yet a miss: the lookup goes by the exact text and not by its
    // value.
    QTest::newRow("two decimals") << "FM7249" << "72.49" << -1;
    // The name of this row tests something else than its caption: the lower-case prefix must not
    // match either.
    QTest::newRow("decimal comma") << "fm72930" << "72,930" << -1;
    QTest::newRow("trailing blank") << "FM72930 " << "72.930 " << -1;
    // The name of a real channel followed by more text is a miss, so matching a prefix is not
    // enough.
    QTest::newRow("handler name is not a name") << "FM72930Click" << "" << -1;
}

void tst_ChannelPlan::lookups()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, expected);

    // Index 0 is a valid answer, so a miss needs a value of its own. Both lookups are held to the
    // same result, which is why the name and the caption in a row must belong together.
    const auto want = expected < 0 ? std::nullopt : std::optional<int>(expected);
    QCOMPARE(board::indexOfName(name.toStdString()), want);
    QCOMPARE(board::indexOfCaption(caption.toStdString()), want);
}

QTEST_APPLESS_MAIN(tst_ChannelPlan)
#include "tst_channelplan.moc"
