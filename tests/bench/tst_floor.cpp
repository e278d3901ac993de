// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark's floor paints exactly the board's pixels, or what the board
// costs beyond it would be measured against some other picture.

#include <QTest>

#include "floorwindow.h"
#include "imagecompare.h"
#include "testprogram.h"

namespace {

// As the window shows it: shown, given the focus as a new window is, and
// painted; or as made, never shown.
QImage picture(QWidget &window, bool shown)
{
    if (shown) {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return {};
    }
    window.ensurePolished();
    QImage image = comparable(window.grab().toImage());
    if (shown)
        window.hide();
    return image;
}

// How many pixels differ, and the first one in reading order.
QString differences(const QImage &board, const QImage &floor)
{
    int count = 0;
    QString first;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const QRgb ours = board.pixel(x, y);
            const QRgb theirs = floor.pixel(x, y);
            if (ours == theirs)
                continue;
            if (!count++)
                first = QStringLiteral("first at %1,%2: board #%3, floor #%4")
                            .arg(x).arg(y).arg(ours, 8, 16, QChar(u'0')).arg(theirs, 8, 16, QChar(u'0'));
        }
    }
    return count ? QStringLiteral("%1 pixels differ, %2").arg(count).arg(first) : QString();
}

} // namespace

class tst_Floor : public QObject
{
    Q_OBJECT

private slots:
    void sameWindow();
    void samePixels_data();
    void samePixels();
};

// A window of the board's size that the probe tells apart from the board by
// its title alone.
void tst_Floor::sameWindow()
{
    TestProgram program;
    FloorWindow floor;
    QCOMPARE(floor.minimumSize(), program.board.minimumSize());
    QCOMPARE(floor.maximumSize(), program.board.maximumSize());
    QVERIFY(!floor.windowTitle().isEmpty());
    QVERIFY(floor.windowTitle() != program.board.windowTitle());
}

void tst_Floor::samePixels_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("as made") << false;
    // The exit button then holds the focus in either window, and both are
    // drawn in the active colours.
    QTest::newRow("shown and active") << true;
}

void tst_Floor::samePixels()
{
    QFETCH(bool, shown);

    TestProgram program;
    FloorWindow floor;
    const QImage board = picture(program.board, shown);
    const QImage painted = picture(floor, shown);
    QVERIFY(!board.isNull());
    QVERIFY(!painted.isNull());
    QCOMPARE(board.devicePixelRatio(), 1.0);
    QCOMPARE(painted.size(), board.size());
    const QString differ = differences(board, painted);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

QTEST_MAIN(tst_Floor)
#include "tst_floor.moc"
