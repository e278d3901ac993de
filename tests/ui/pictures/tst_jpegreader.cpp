// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImageReader>
#include <QTest>

#include "imagecompare.h"
#include "pictures/jpegreader.h"
#include "pictures/pictures.h"

using pictures::Density;
using pictures::Picture;

namespace {

// Qt's reader runs the same libjpeg with the same defaults (integer
// transform, smooth upsampling), so the pixels agree exactly: any difference
// means other decoding settings or a part cut in the wrong place.
constexpr int tolerance = 0;

// The file's compressed bytes, as JpegReader::read() takes them. A resource that cannot be opened
// ends the whole run, since no row could mean anything without it.
QByteArray bytesOf(Picture picture, Density density = Density::Single)
{
    QFile file(pictures::resourcePath(picture, density));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The reference picture. Orientation tags are not applied, so the pixels stay in the order the
// file stores them, and the fixed format gives the comparison one layout.
QImage qtDecoded(Picture picture, Density density)
{
    QImageReader reader(pictures::resourcePath(picture, density));
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The first test checks the pixels and the cutting of parts against Qt's reader; the second checks
// that bad input gives an error text and no image.
class tst_JpegReader : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtsReader_data();
    void sameAsQtsReader();
    void brokenData_data();
    void brokenData();
};

void tst_JpegReader::sameAsQtsReader_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<Density>("density");
    QTest::addColumn<QRect>("part"); // null for the whole picture
    QTest::addColumn<QSize>("size");

    QTest::newRow("sky, whole") << Picture::Sky << Density::Single << QRect() << QSize(671, 444);
    QTest::newRow("photograph, whole") << Picture::Photo << Density::Single << QRect() << QSize(183, 300);
    QTest::newRow("sky 2x, whole") << Picture::Sky << Density::Double << QRect() << QSize(1342, 888);
    QTest::newRow("photograph 2x, whole") << Picture::Photo << Density::Double << QRect() << QSize(366, 600);
    QTest::newRow("sky as the board shows it") << Picture::Sky << Density::Single << QRect(0, 0, 585, 393) << QSize(585, 393);
    QTest::newRow("sky as the About window shows it") << Picture::Sky << Density::Single << QRect(0, 0, 441, 321) << QSize(441, 321);
    QTest::newRow("sky 2x as the board shows it") << Picture::Sky << Density::Double << QRect(0, 0, 1170, 786) << QSize(1170, 786);
    // Columns that start and end inside a block, rows skipped above.
    QTest::newRow("part inside, off block edges") << Picture::Sky << Density::Single << QRect(37, 21, 101, 55) << QSize(101, 55);
    // The last pixel of the 183x300 photograph, so every row above it has to be passed over first.
    QTest::newRow("one pixel") << Picture::Photo << Density::Single << QRect(182, 299, 1, 1) << QSize(1, 1);
    // Only what lies inside 671x444 is returned: 671 - 600 = 71 columns and 444 - 400 = 44 rows.
    QTest::newRow("part past the edges, cut to them") << Picture::Sky << Density::Single << QRect(600, 400, 500, 500) << QSize(71, 44);
    QTest::newRow("full width, some rows") << Picture::Sky << Density::Single << QRect(0, 0, 671, 10) << QSize(671, 10);
}

void tst_JpegReader::sameAsQtsReader()
{
    QFETCH(Picture, picture);
    QFETCH(Density, density);
    QFETCH(QRect, part);
    QFETCH(QSize, size);

    const JpegReader::Result result = JpegReader::read(bytesOf(picture, density), part);
    // Checked before the size, so that a failed decoding reports the reader's own message and not
    // just an empty image.
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.image.size(), size);

    const QImage whole = qtDecoded(picture, density);
    // A null part means the whole picture. Any other is cut to the picture first, because
    // QImage::copy() would fill the area outside it with extra pixels.
    const QImage expected = part.isNull() ? whole : whole.copy(part.intersected(whole.rect()));
    const int difference = largestDifference(result.image, expected);
    QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("off by %1").arg(difference)));
}

void tst_JpegReader::brokenData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<QString>("message"); // part of libjpeg's words

    const QByteArray sky = bytesOf(Picture::Sky);
    // Writing to this copy detaches it, so the rows below that use sky still get intact data.
    QByteArray damagedScan = sky;
    // Well inside the entropy-coded data: a marker that has no place there.
    damagedScan[damagedScan.size() / 2] = char(0xFF);
    // FF D9 is JPEG's end-of-image marker, so the decoder is told that the picture ends with about
    // half of its data still to come.
    damagedScan[damagedScan.size() / 2 + 1] = char(0xD9);

    QTest::newRow("empty") << QByteArray() << QRect() << QStringLiteral("Empty input file");
    // The length is given explicitly: the eight bytes of the PNG signature and four more.
    QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n0000", 12) << QRect() << QStringLiteral("Not a JPEG file");
    QTest::newRow("truncated in the header") << sky.left(100) << QRect() << QStringLiteral("Premature end of JPEG file");
    QTest::newRow("truncated in the pixels") << sky.left(sky.size() / 2) << QRect() << QStringLiteral("Premature end of JPEG file");
    QTest::newRow("end marker inside the pixels") << damagedScan << QRect() << QStringLiteral("JPEG");
    // The data is good here, but a part starting at x = 700 shares nothing with a picture 671
    // wide. Unlike a part that overlaps the edge, it is an error.
    QTest::newRow("part outside the picture") << sky << QRect(700, 0, 10, 10) << QStringLiteral("part");
}

void tst_JpegReader::brokenData()
{
    QFETCH(QByteArray, data);
    QFETCH(QRect, part);
    QFETCH(QString, message);

    const JpegReader::Result result = JpegReader::read(data, part);
    // libjpeg only warns when data ends early and fills in the rest, so the reader must treat that
    // warning as a failure and give up the half-decoded picture.
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
}

// Only QImage is used, never QPixmap or a window, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(tst_JpegReader)
#include "tst_jpegreader.moc"
