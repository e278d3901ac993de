// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "look/faces.h"

// Feeds a table of font texts to parsePixelFont() and checks which are accepted and, for those,
// the pixel size and family that come out. Qt Test pairs parse() with parse_data() by name and
// runs it once for each row. No font or widget is made, so the test needs no application object.
class tst_Faces : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void tst_Faces::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("family");

    // The forms the windows use
    QTest::newRow("one-word family") << "13px Arial" << true << 13 << "Arial";
    // The blank inside the family must survive: this gives 16 and "Arial Black", not "Arial".
    QTest::newRow("family with blanks") << "16px Arial Black" << true << 16 << "Arial Black";
    QTest::newRow("two-digit size") << "19px MS Sans Serif" << true << 19 << "MS Sans Serif";
    // Slips that must not pass for a font
    QTest::newRow("point size") << "13pt Arial" << false << 0 << "";
    QTest::newRow("empty") << "" << false << 0 << "";
    QTest::newRow("size alone") << "13px" << false << 0 << "";
    QTest::newRow("size and a blank") << "13px " << false << 0 << "";
    QTest::newRow("no number") << "px Arial" << false << 0 << "";
    QTest::newRow("zero pixels") << "0px Arial" << false << 0 << "";
    QTest::newRow("negative size") << "-3px Arial" << false << 0 << "";
    QTest::newRow("size not a number") << "1a3px Arial" << false << 0 << "";
    QTest::newRow("family first") << "Arial 13px" << false << 0 << "";
}

void tst_Faces::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    const std::optional<SizedFamily> parsed = parsePixelFont(text);
    QCOMPARE(parsed.has_value(), valid);
    // A refused text has nothing to read: the 0 and "" in its row fill the columns and are not
    // compared.
    if (parsed) {
        QTEST(parsed->pixels, "pixels");
        QTEST(parsed->family, "family");
    }
}

QTEST_APPLESS_MAIN(tst_Faces)
#include "tst_faces.moc"
