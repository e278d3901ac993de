// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QTest>

#include "pictures/bakedpictures.h"
#include "pictures/pictures.h"
#include "testprogram.h"

using pictures::Density;
using pictures::Picture;

namespace {

// Reads two bytes, low one first; at + 1 must be inside the array. The casts to quint8 keep a byte
// of 0x80 or more from being extended to a negative number.
int littleEndian16(const QByteArray &bytes, int at)
{
    return static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8;
}

// The JPEG frame marker: 0xC0 is baseline, 0xC2 progressive.
int jpegFrameMarker(const QByteArray &bytes)
{
    // Starts after the two bytes of the start-of-image marker and hops from segment to segment.
    // Each has FF, the marker and a two-byte length, high byte first.
    for (qsizetype i = 2; i + 3 < bytes.size();) {
        if (static_cast<quint8>(bytes[i]) != 0xFF)
            return -1;
        const int marker = static_cast<quint8>(bytes[i + 1]);
        // C4, C8 and CC lie in the range of the frame markers but do not start a frame: C4, for
        // one, holds Huffman tables.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        // The length counts its own two bytes but not the marker's, hence the extra 2: a segment
        // of length 16 at offset 2 leads to 20.
        i += 2 + (static_cast<quint8>(bytes[i + 2]) << 8 | static_cast<quint8>(bytes[i + 3]));
    }
    return -1;
}

// Bits per pixel as the file stores them.
int storedDepth(const QByteArray &format, const QByteArray &bytes)
{
    // The 14 bytes of the BMP file header are followed by the info header, whose bit count is 14
    // bytes in: 14 + 14 = 28.
    if (format == "bmp")
        return littleEndian16(bytes, 28);
    // 8 bytes of signature, 8 of chunk length and type, then width and height at 4 each put the
    // bit depth at offset 24.
    if (format == "png")
        return static_cast<quint8>(bytes[24]); // IHDR bit depth of an indexed picture
    return -1;
}

} // namespace

// Qt Test runs the slots in the order they are declared here, not that of their definitions. The
// pictures are kept for the whole process, so a test can find what earlier ones had decoded;
// moving a slot can change its result.
class tst_Pictures : public QObject
{
    Q_OBJECT

private slots:
    // First: the pictures are decoded once per process.
    void oneXScreenDecodesOnlyThePhoto();
    void bakedPixelsAreTheFiles_data();
    void bakedPixelsAreTheFiles();
    void embeddedPictures_data();
    void embeddedPictures();
    void decodedOnce();
    void keyColorsBecomeTransparent();
    void skyDecodedAsFarAsShown();
};

void tst_Pictures::embeddedPictures_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<Density>("density");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("depth"); // bits per pixel in the file; -1 where not checked
    QTest::addColumn<QColor>("bottomLeft"); // the transparent key, where there is one

    const Density single = Density::Single;
    const Density twice = Density::Double;
    QTest::newRow("sky, baseline JPEG") << Picture::Sky << single << QByteArray("jpeg") << QSize(671, 444) << -1 << QColor();
    QTest::newRow("crystal, 24-bit BMP keyed white") << Picture::Crystal << single << QByteArray("bmp") << QSize(40, 51) << 24 << QColor(Qt::white);
    QTest::newRow("OK glyph, 16-colour BMP keyed olive") << Picture::OkGlyph << single << QByteArray("bmp") << QSize(36, 18) << 4 << QColor(128, 128, 0);
    QTest::newRow("program icon, 16 colours") << Picture::ProgramIcon << single << QByteArray("png") << QSize(32, 32) << 4 << QColor();
    QTest::newRow("photograph, baseline JPEG portrait") << Picture::Photo << single << QByteArray("jpeg") << QSize(183, 300) << -1 << QColor();
    QTest::newRow("sky 2x, baseline JPEG") << Picture::Sky << twice << QByteArray("jpeg") << QSize(1342, 888) << -1 << QColor();
    QTest::newRow("crystal 2x, 24-bit BMP keyed white") << Picture::Crystal << twice << QByteArray("bmp") << QSize(80, 102) << 24 << QColor(Qt::white);
    QTest::newRow("OK glyph 2x, 16-colour BMP keyed olive") << Picture::OkGlyph << twice << QByteArray("bmp") << QSize(72, 36) << 4 << QColor(128, 128, 0);
    QTest::newRow("photograph 2x, baseline JPEG portrait") << Picture::Photo << twice << QByteArray("jpeg") << QSize(366, 600) << -1 << QColor();
}

void tst_Pictures::embeddedPictures()
{
    QFETCH(Picture, picture);
    QFETCH(Density, density);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, depth);
    QFETCH(QColor, bottomLeft);

    QFile file(pictures::resourcePath(picture, density));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(QImageReader(pictures::resourcePath(picture, density)).format(), format);

    // A null rectangle asks for the whole picture. The image comes without keying, so the key
    // colour can still be seen in its corner below.
    const QImage image = pictures::decode(picture, QRect(), density);
    QCOMPARE(image.size(), size);
    // The depth is read from the file's bytes, because the decoded image may use another: Qt
    // expands a 4-bit BMP to 8 bits per pixel.
    if (depth > 0)
        QCOMPARE(storedDepth(format, bytes), depth);
    if (format == "jpeg")
        QCOMPARE(jpegFrameMarker(bytes), 0xC0);
    if (format == "png" || image.format() == QImage::Format_Indexed8)
        QVERIFY2(image.colorCount() <= 16, qPrintable(QString::number(image.colorCount())));
    // An invalid QColor in the table means that the picture has no key colour.
    if (bottomLeft.isValid())
        QCOMPARE(image.pixelColor(0, size.height() - 1), bottomLeft);
}

void tst_Pictures::decodedOnce()
{
    // Every control shows the same decoded pixmap, not a copy of its own.
    QCOMPARE(pictures::crystal().cacheKey(), pictures::crystal().cacheKey());
    QCOMPARE(pictures::photo().cacheKey(), pictures::photo().cacheKey());
    QCOMPARE(pictures::okGlyph().cacheKey(), pictures::okGlyph().cacheKey());
}

void tst_Pictures::keyColorsBecomeTransparent()
{
    const QImage crystal = pictures::crystal().toImage();
    QCOMPARE(qAlpha(crystal.pixel(0, crystal.height() - 1)), 0);
    QCOMPARE(qAlpha(crystal.pixel(crystal.width() / 2, crystal.height() / 3)), 255); // the can itself

    // The check mark is green while enabled and has no green at all while disabled.
    const QIcon glyph = pictures::okGlyph();
    // Both modes go through the same checks; only whether green pixels must be present differs.
    for (const auto &[mode, green] : {std::pair{QIcon::Normal, true}, std::pair{QIcon::Disabled, false}}) {
        const QImage image = glyph.pixmap(QSize(18, 18), mode).toImage();
        QCOMPARE(image.size(), QSize(18, 18));
        QCOMPARE(qAlpha(image.pixel(0, 17)), 0);
        int opaque = 0;
        int greenPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                opaque += qAlpha(pixel) == 255;
                // The margin of 60 over red keeps greys and faint tints from counting as green.
                greenPixels += qAlpha(pixel) == 255 && qGreen(pixel) > qRed(pixel) + 60;
            }
        }
        // Without this, an empty picture would pass as a disabled mark, having no green pixels
        // either.
        QVERIFY2(opaque > 20, "the check mark is drawn");
        QCOMPARE(greenPixels > 0, green);
    }
}

void tst_Pictures::skyDecodedAsFarAsShown()
{
    const QImage whole = pictures::decode(Picture::Sky);
    const QPixmap first = pictures::sky(QSize(585, 393));
    QCOMPARE(first.size(), QSize(585, 393));
    // The far corner is the last pixel decoded; if it matches the full decoding, the part was cut
    // from the right place and not scaled.
    QCOMPARE(first.toImage().pixelColor(584, 392), whole.pixelColor(584, 392));
    QCOMPARE(first.toImage().pixelColor(0, 0), whole.pixelColor(0, 0));

    // A window showing less shares the same pixmap.
    QCOMPARE(pictures::sky(QSize(441, 321)).cacheKey(), first.cacheKey());

    // One showing more gets the sky decoded that far, and never past its edge.
    const QPixmap wider = pictures::sky(QSize(600, 300));
    // The sky grows in each direction separately: the width becomes 600, but the height stays at
    // the 393 already decoded although only 300 were asked for.
    QCOMPARE(wider.size(), QSize(600, 393));
    QCOMPARE(wider.toImage().pixelColor(599, 392), whole.pixelColor(599, 392));
    QCOMPARE(pictures::sky(QSize(2000, 2000)).size(), whole.size());
}

namespace {

// A message handler is a plain function without room for user data, so it finds its list through
// this pointer, which must be set for as long as the handler is installed.
QStringList *decodings = nullptr;

void collectDecodings(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Compares the text of the category, not its address. Messages of other categories are dropped
    // while this handler is in place.
    if (QByteArrayView(context.category) == "vazevuz.pictures")
        decodings->append(message);
}

} // namespace

// Counts decodings by listening to the debug messages of the pictures' logging category, first
// while the board is shown and then for the other windows. It must run before other tests have
// decoded the photograph, or its message would not appear here.
void tst_Pictures::oneXScreenDecodesOnlyThePhoto()
{
    QStringList seen;
    decodings = &seen;
    const QtMessageHandler previous = qInstallMessageHandler(collectDecodings);
    QLoggingCategory::setFilterRules(QStringLiteral("vazevuz.pictures.debug=true"));
    QStringList atStart;
    {
        // The board shown and painted, the program's icon given: all from
        // the pixels decoded when the program was built.
        TestProgram program;
        QApplication::setWindowIcon(pictures::programIcon());
        program.board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.board));
        program.board.grab();
        // A copy taken at this moment; what the other windows decode later is added to seen alone.
        atStart = seen;
        // Then every other window, each OK glyph enabled and disabled.
        program.status.show();
        program.status.grab();
        // Grabbing again after disabling the button makes it paint its disabled glyph as well.
        program.status.findChild<QWidget *>("BitBtn1")->setEnabled(false);
        program.status.grab();
        program.about.showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(&program.about));
        program.about.grab();
    }
    QLoggingCategory::setFilterRules(QString());
    // The handler goes before the pointer is cleared, so it is never called with a null list. The
    // program's windows are already destroyed at the end of the block above, and messages from
    // that are still collected.
    qInstallMessageHandler(previous);
    decodings = nullptr;

    QVERIFY2(atStart.isEmpty(), qPrintable(atStart.join(u'\n')));
    // The whole list is compared, so a second decoding of the photograph fails just as the
    // decoding of any other picture does.
    QCOMPARE(seen, QStringList{QStringLiteral("decoding :/pictures/about.jpg")});
}

void tst_Pictures::bakedPixelsAreTheFiles_data()
{
    QTest::addColumn<const pictures::BakedPicture *>("baked");
    QTest::addColumn<QString>("file");
    // Whether the key colour is already transparent in the baked pixels, so that the test has to
    // do the same to the decoded file.
    QTest::addColumn<bool>("keyed");

    using namespace pictures::baked;
    QTest::newRow("sky") << &sky << QStringLiteral(":/pictures/sky.jpg") << false;
    QTest::newRow("crystal, white keyed out") << &crystal << QStringLiteral(":/pictures/crystal.bmp") << true;
    QTest::newRow("OK glyph, olive keyed out") << &okGlyph << QStringLiteral(":/pictures/okglyph.bmp") << true;
    QTest::newRow("icon, 32 pixels") << &icon32 << QStringLiteral(":/pictures/icon.png") << false;
    QTest::newRow("icon, 64 pixels") << &icon64 << QStringLiteral(":/pictures/icon-64.png") << false;
    QTest::newRow("icon, 128 pixels") << &icon128 << QStringLiteral(":/pictures/icon-128.png") << false;
}

// Decodes the file afresh, applies the keying where there is one, and compares every pixel with
// the baked picture. A file changed without baking it again fails here at the first pixel that
// differs.
void tst_Pictures::bakedPixelsAreTheFiles()
{
    QFETCH(const pictures::BakedPicture *, baked);
    QFETCH(QString, file);
    QFETCH(bool, keyed);

    // Decoded here by the runtime's own readers, libjpeg's for the JPEG.
    QImage decoded = pictures::decodeFile(file);
    if (keyed) {
        // The glyph's file has a palette, and in such an image setPixel() takes an index and not a
        // colour. With ARGB32 it takes the transparent value directly.
        decoded = decoded.convertToFormat(QImage::Format_ARGB32);
        // Read before the loop, which makes this very pixel transparent when it gets there.
        const QRgb key = decoded.pixel(0, decoded.height() - 1);
        for (int y = 0; y < decoded.height(); ++y) {
            for (int x = 0; x < decoded.width(); ++x) {
                if (decoded.pixel(x, y) == key)
                    decoded.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    const QImage shown = baked->image();
    QCOMPARE(shown.size(), decoded.size());
    // Brings both images to one format, so that a difference is one of content and not of how the
    // pixels are stored.
    decoded = decoded.convertToFormat(shown.format());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != decoded.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): baked %3, decoded %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixel(x, y), 8, 16)
                                     .arg(decoded.pixel(x, y), 8, 16)));
        }
    }
    // Shown from the program's own data, not a copy of it.
    QCOMPARE(QPixmap::fromImage(shown).toImage().constBits(), shown.constBits());
}

// Pixmaps, icons and windows need a full QApplication, which this creates.
QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
