// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "channelplan.h"
#include "look/faces.h"
#include "imagecompare.h"
#include "pictures/pictures.h"
#include "testprogram.h"

// Runs with QT_SCALE_FACTOR=2: the windows as a screen scaled to 200 % shows
// them, and the pictures at 1.5x asked for by ratio.

using pictures::Density;
using pictures::Picture;

namespace {

// What the tests ask for at a given ratio. shown() gets it the way the program does and
// twiceSource() builds the same thing from the 2x file, so a new value needs a case in both.
enum class Shown { Crystal, OkEnabled, OkDisabled, Photo, BoardSky };

// Sizes are in window units, so the pixmap has up to ratio times as many pixels: the 18x18 glyph
// comes back as 36x36 at 2x.
QPixmap shown(Shown which, qreal ratio)
{
    switch (which) {
    case Shown::Crystal:
        return pictures::crystal(ratio);
    case Shown::OkEnabled:
        return pictures::okGlyph().pixmap(QSize(18, 18), ratio, QIcon::Normal);
    case Shown::OkDisabled:
        return pictures::okGlyph().pixmap(QSize(18, 18), ratio, QIcon::Disabled);
    case Shown::Photo:
        return pictures::photo(ratio);
    case Shown::BoardSky:
        return pictures::sky(QSize(585, 393), ratio);
    }
    return {};
}

// Makes the colour of the bottom-left pixel transparent wherever it occurs. It works through
// QPixmap, so it needs the application object to exist.
QImage keyedOut(const QImage &image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    return pixmap.toImage();
}

// The 2x picture each one is made from, as drawn.
QImage twiceSource(Shown which)
{
    switch (which) {
    case Shown::Crystal:
        return keyedOut(pictures::decode(Picture::Crystal, QRect(), Density::Double));
    case Shown::OkEnabled:
        // The 2x glyph file is 72x36 and holds two squares side by side: the enabled mark on the
        // left, the disabled one from x = 36. Keying comes before the cut, because the key is read
        // from the corner of the whole strip.
        return keyedOut(pictures::decode(Picture::OkGlyph, QRect(), Density::Double)).copy(0, 0, 36, 36);
    case Shown::OkDisabled:
        return keyedOut(pictures::decode(Picture::OkGlyph, QRect(), Density::Double)).copy(36, 0, 36, 36);
    case Shown::Photo:
        return pictures::decode(Picture::Photo, QRect(), Density::Double);
    case Shown::BoardSky:
        // 1170x786 is twice the 585x393 that shown() asks for.
        return pictures::decode(Picture::Sky, QRect(0, 0, 1170, 786), Density::Double);
    }
    return {};
}

// The share of 2x2 blocks whose four pixels are not all alike: none at all
// in a 1x picture with every pixel doubled.
double unevenBlocks(const QImage &picture)
{
    const QImage image = comparable(picture);
    int uneven = 0;
    int blocks = 0;
    // Blocks start at even coordinates, where a doubled picture would have its copies. An odd last
    // row or column is left out, and a picture without a whole block gives 0 instead of dividing
    // by zero.
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            uneven += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
            ++blocks;
        }
    }
    return blocks ? double(uneven) / blocks : 0;
}

} // namespace

class tst_HiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
    void iconSizes_data();
    void iconSizes();
    void windowsShowTheTwiceForms();
};

void tst_HiDpi::initTestCase()
{
    // Every size below assumes this ratio. A failure in initTestCase() makes Qt Test skip the
    // remaining tests, so a run without the scale factor stops here instead of failing everywhere.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void tst_HiDpi::pictures_data()
{
    QTest::addColumn<Shown>("which");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("deviceSize");

    QTest::newRow("crystal, 2x") << Shown::Crystal << 2.0 << QSize(80, 102);
    // 51 * 1.5 = 76.5 rounds up to 77; the photograph's 183 * 1.5 = 274.5 becomes 275 in the same
    // way.
    QTest::newRow("crystal, 1.5x") << Shown::Crystal << 1.5 << QSize(60, 77);
    QTest::newRow("OK glyph enabled, 2x") << Shown::OkEnabled << 2.0 << QSize(36, 36);
    QTest::newRow("OK glyph disabled, 2x") << Shown::OkDisabled << 2.0 << QSize(36, 36);
    QTest::newRow("OK glyph enabled, 1.5x") << Shown::OkEnabled << 1.5 << QSize(27, 27);
    QTest::newRow("OK glyph disabled, 1.5x") << Shown::OkDisabled << 1.5 << QSize(27, 27);
    QTest::newRow("photograph, 2x") << Shown::Photo << 2.0 << QSize(366, 600);
    QTest::newRow("photograph, 1.5x") << Shown::Photo << 1.5 << QSize(275, 450);
    QTest::newRow("sky as the board shows it, 2x") << Shown::BoardSky << 2.0 << QSize(1170, 786);
    QTest::newRow("sky as the board shows it, 1.5x") << Shown::BoardSky << 1.5 << QSize(878, 590);
    QTest::newRow("crystal, 3x: the 2x one, scaled when drawn") << Shown::Crystal << 3.0 << QSize(80, 102);
}

void tst_HiDpi::pictures()
{
    QFETCH(Shown, which);
    QFETCH(qreal, ratio);
    QFETCH(QSize, deviceSize);

    const QPixmap pixmap = shown(which, ratio);
    // There is nothing denser than 2x, so a request for 3x returns the 2x pixmap marked with ratio
    // 2.
    QCOMPARE(pixmap.devicePixelRatio(), qMin(ratio, 2.0));
    QCOMPARE(pixmap.size(), deviceSize);

    // Drawn from the 2x picture, and that one is not a doubled 1x picture.
    const QImage source = twiceSource(which);
    // At 1.5x the expected picture is the 2x one scaled down smoothly to the exact device size. As
    // no difference is tolerated, the program has to scale with the same mode and key out the
    // colour before scaling, as twiceSource() does.
    const QImage expected = ratio >= 2 ? source
                                       : source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(largestDifference(pixmap.toImage(), expected), 0);
    const double uneven = unevenBlocks(source);
    QVERIFY2(uneven > 0.05, qPrintable(QString::number(uneven)));
}

void tst_HiDpi::iconSizes_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
}

void tst_HiDpi::iconSizes()
{
    QFETCH(int, side);

    const QIcon &icon = pictures::programIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64), QSize(128, 128)}));
    // What a window manager is handed for each size: pixmaps asked for at
    // the window's own ratio of 1.
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    QCOMPARE(pixmap.size(), QSize(side, side));
    // 32 is the smallest size and has no smaller icon it could be a doubling of; 64 and 128 must
    // have detail of their own.
    if (side > 32) {
        const double uneven = unevenBlocks(pixmap.toImage());
        QVERIFY2(uneven > 0.05, qPrintable(QString::number(uneven)));
    }
}

void tst_HiDpi::windowsShowTheTwiceForms()
{
    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.board));
    QCOMPARE(program.board.devicePixelRatioF(), 2.0);

    const QPixmap sky = program.board.findChild<QLabel *>("Image4")->pixmap();
    QCOMPARE(sky.devicePixelRatio(), 2.0);
    QCOMPARE(sky.size(), QSize(1170, 786));

    // The crystals as painted: the can's top and the leads, which no box
    // covers, show the 2x crystal's pixels one for one.
    const QImage board = program.board.grab().toImage();
    QCOMPARE(board.size(), QSize(1172, 796));
    const QImage crystal = twiceSource(Shown::Crystal);
    // The channel plan gives places in window units, and the grabbed image is in device pixels,
    // hence the factor of 2.
    const QPoint place = 2 * QPoint(board::channel(0)->crystal.x, board::channel(0)->crystal.y);
    int compared = 0;
    for (int y = 0; y < crystal.height(); ++y) {
        // Rows 12 to 79 of the 102 are left out, where boxes lie over the crystal.
        if (y >= 12 && y < 80)
            continue;
        for (int x = 0; x < crystal.width(); ++x) {
            // Through transparent pixels the sky shows, so they say nothing about the crystal.
            if (qAlpha(crystal.pixel(x, y)) < 255)
                continue;
            QCOMPARE(board.pixel(place + QPoint(x, y)), crystal.pixel(x, y));
            ++compared;
        }
    }
    // Keeps the loop from passing without having compared much, for instance if the crystal came
    // out nearly all transparent.
    QVERIFY(compared > 500);

    QTest::mouseClick(program.board.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&program.about));
    const QPixmap photo = program.about.findChild<QLabel *>("MyImage")->pixmap();
    QCOMPARE(photo.devicePixelRatio(), 2.0);
    QCOMPARE(photo.size(), QSize(366, 600));
    // The OK buttons draw the program's check mark at twice the pixels.
    for (QWidget *window : std::initializer_list<QWidget *>{&program.about, &program.status}) {
        // The status window has not been shown at this point; its button can be found and its icon
        // drawn all the same.
        const auto *ok = window->findChild<QPushButton *>("BitBtn1");
        const QPixmap glyph = ok->icon().pixmap(ok->iconSize(), ok->devicePixelRatioF());
        QCOMPARE(glyph.size(), QSize(36, 36));
        QCOMPARE(largestDifference(glyph.toImage(), twiceSource(Shown::OkEnabled)), 0);
    }
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
