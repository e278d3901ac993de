// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "look/placement.h"

namespace {

// openbox's frame around the windows: a title bar of 20 pixels and a border
// of 1, here in the windows' own units at each scale (rounded up).
const QMargins openbox1x(1, 20, 1, 1);
// A title bar of 20 pixels takes 20 / 1.25 = 16 units here, and the border's 1 / 1.25 = 0.8 rounds
// up to 1.
const QMargins openbox125x(1, 16, 1, 1);
const QMargins openbox2x(1, 10, 1, 1);

const QSize boardClient(586, 398);
const QSize aboutClient(440, 300);
const QSize statusClient(382, 115);
// The wanted corner of the frame, not of the client: the left and top margins are added to it, so
// at 1x the client lands on (221, 290).
const QPoint statusFrame(220, 270);

} // namespace

// Qt Test runs each test once per row of its _data function. Every expected point is the client's
// top-left corner, which lies inside the frame by the left and top margins.
class tst_Placement : public QObject
{
    Q_OBJECT

private slots:
    void centred_data();
    void centred();
    void keptOnScreen_data();
    void keptOnScreen();
};

void tst_Placement::centred_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    // 588x419 frame: (1024-588)/2, (768-419)/2 is its corner.
    QTest::newRow("board, 1024x768 at 1x") << boardClient << openbox1x << QRect(0, 0, 1024, 768) << QPoint(219, 194);
    QTest::newRow("About, 1024x768 at 1x") << aboutClient << openbox1x << QRect(0, 0, 1024, 768) << QPoint(292, 243);
    QTest::newRow("no frame") << boardClient << QMargins() << QRect(0, 0, 1024, 768) << QPoint(219, 185);
    // The frame of 588x415 exceeds 512x384 both ways. Centring would give a negative corner and
    // hide the title bar, so the frame starts at the area's own corner and the client at the
    // margins.
    QTest::newRow("board, 640x480 at 1.25x: too big, title bar kept")
        << boardClient << openbox125x << QRect(0, 0, 512, 384) << QPoint(1, 16);
    QTest::newRow("About, 640x480 at 1.25x: fits, centred")
        << aboutClient << openbox125x << QRect(0, 0, 512, 384) << QPoint(36, 49);
    QTest::newRow("board, 800x600 at 2x") << boardClient << openbox2x << QRect(0, 0, 400, 300) << QPoint(1, 10);
    QTest::newRow("About, 800x600 at 2x") << aboutClient << openbox2x << QRect(0, 0, 400, 300) << QPoint(1, 10);
    QTest::newRow("exactly the frame's size") << boardClient << openbox1x << QRect(0, 0, 588, 419) << QPoint(1, 20);
    // The area's origin counts too: x is 1024 + (1280 - 588) / 2 + 1 = 1371, y is 30 + (994 - 419)
    // / 2 + 20 = 337, with the half dropped.
    QTest::newRow("second screen with a panel at its top")
        << boardClient << openbox1x << QRect(1024, 30, 1280, 994) << QPoint(1371, 337);
    QTest::newRow("screen left of the primary one")
        << boardClient << openbox1x << QRect(-1280, 0, 1280, 1024) << QPoint(-933, 322);
    // Each axis is decided by itself: 588 does not fit in 500, so x is 48 + 1, while y is still
    // centred.
    QTest::newRow("panel at the left, too narrow: centred along y only")
        << boardClient << openbox1x << QRect(48, 0, 500, 768) << QPoint(49, 194);
    QTest::newRow("too low only: centred along x")
        << boardClient << openbox1x << QRect(0, 24, 1024, 400) << QPoint(219, 44);
}

void tst_Placement::centred()
{
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);

    QCOMPARE(centredClientPlace(client, frame, available), expected);
}

void tst_Placement::keptOnScreen_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("status, 1024x768 at 1x: where it wants")
        << statusFrame << statusClient << openbox1x << QRect(0, 0, 1024, 768) << QPoint(221, 290);
    // The frame is 384x132, so its corner can be at most (512 - 384, 384 - 132) = (128, 252); the
    // margins make that (129, 268).
    QTest::newRow("status, 640x480 at 1.25x: moved up and left to fit")
        << statusFrame << statusClient << openbox125x << QRect(0, 0, 512, 384) << QPoint(129, 268);
    QTest::newRow("status, 800x600 at 2x") << statusFrame << statusClient << openbox2x << QRect(0, 0, 400, 300)
                                           << QPoint(17, 184);
    // When the frame of 384 cannot fit in 320, the left edge wins over the right one; y is still
    // pulled up to 240 - 136 + 20 = 124.
    QTest::newRow("narrower than the frame: left edge kept")
        << statusFrame << statusClient << openbox1x << QRect(0, 0, 320, 240) << QPoint(1, 124);
    QTest::newRow("wanted place under a top panel")
        << QPoint(220, 10) << statusClient << openbox1x << QRect(0, 40, 1024, 728) << QPoint(221, 60);
    QTest::newRow("wanted place left of a side panel")
        << QPoint(20, 270) << statusClient << openbox1x << QRect(64, 0, 960, 768) << QPoint(65, 290);
    // 220 + 384 = 604 and 270 + 136 = 406, so nothing has to move; the next row takes one pixel
    // away and the window moves by one.
    QTest::newRow("right and bottom edges met exactly")
        << statusFrame << statusClient << openbox1x << QRect(0, 0, 604, 406) << QPoint(221, 290);
    QTest::newRow("one pixel short at the right and bottom")
        << statusFrame << statusClient << openbox1x << QRect(0, 0, 603, 405) << QPoint(220, 289);
}

void tst_Placement::keptOnScreen()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);

    QCOMPARE(clientPlace(wanted, client, frame, available), expected);
}

QTEST_APPLESS_MAIN(tst_Placement)
#include "tst_placement.moc"
