// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLayout>
#include <QTest>

#include "contentsheet.h"
#include "faces.h"
#include "testprogram.h"

namespace {

QWidget &windowOf(Program &program, const QString &name)
{
    if (name == u"TFormStatus")
        return program.status;
    if (name == u"TFormSobre")
        return program.about;
    return program.board;
}

// As the window shows it, whether or not it is on the screen.
QImage picture(QWidget &window)
{
    window.ensurePolished();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The windows under a compositor that forces a size on them (Wayland),
// shown here on the offscreen platform, where nothing forces one.
class tst_ContentSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedWhereTheSizeIsKept();
    void forcedSize_data();
    void forcedSize();
    void dialogWorksOnItsSheet();
};

void tst_ContentSheet::initTestCase()
{
}

void tst_ContentSheet::fixedWhereTheSizeIsKept()
{
    TestProgram program;
    for (QWidget *window : {static_cast<QWidget *>(&program.board), static_cast<QWidget *>(&program.status),
                            static_cast<QWidget *>(&program.about)}) {
        QVERIFY2(!window->findChild<ContentSheet *>(), window->metaObject()->className());
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }
}

void tst_ContentSheet::forcedSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QSize>("forced");
    QTest::addColumn<QColor>("surround");

    const QColor sky(217, 233, 249);
    QTest::newRow("board maximised") << "TFormPrincipal" << QSize(586, 398) << QSize(1018, 735) << sky;
    QTest::newRow("board tiled, odd size") << "TFormPrincipal" << QSize(586, 398) << QSize(587, 767) << sky;
    QTest::newRow("status dialog maximised") << "TFormStatus" << QSize(382, 115) << QSize(1018, 735) << QColor();
    QTest::newRow("About maximised") << "TFormSobre" << QSize(440, 300) << QSize(1018, 735) << sky;
    QTest::newRow("About at its own size") << "TFormSobre" << QSize(440, 300) << QSize(440, 300) << sky;
}

void tst_ContentSheet::forcedSize()
{
    QFETCH(QString, window);
    QFETCH(QSize, designed);
    QFETCH(QSize, forced);
    QFETCH(QColor, surround);

    Program reference;
    const QImage designedPicture = picture(windowOf(reference, window));
    QCOMPARE(designedPicture.size(), designed);

    TestProgram program;
    QWidget &held = windowOf(program, window);
    // The board owns the status dialog, a window of its own that stays so.
    QList<QWidget *> controls;
    QList<QRect> places;
    for (QWidget *child : held.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            controls << child;
            places << child->geometry();
        }
    }
    const QColor ownColor = held.palette().color(QPalette::Window);

    ContentSheet &sheet = ContentSheet::acceptAnySize(held);
    QCOMPARE(held.minimumSize(), designed);
    QCOMPARE(held.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    held.resize(forced);
    held.layout()->activate();
    QCOMPARE(held.size(), forced);
    QVERIFY(program.status.isWindow());

    // The controls keep their places on the sheet, in their stacking order,
    // and the sheet sits in the middle of whatever size was forced.
    QCOMPARE(sheet.findChildren<QWidget *>(Qt::FindDirectChildrenOnly), controls);
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), places[i]);
    const QPoint corner((forced.width() - designed.width()) / 2, (forced.height() - designed.height()) / 2);
    QCOMPARE(sheet.geometry(), QRect(corner, designed));

    // The sheet shows exactly the designed window; around it, the surround.
    const QImage forcedPicture = picture(held);
    QCOMPARE(forcedPicture.copy(QRect(corner, designed)), designedPicture);
    const QColor around = surround.isValid() ? surround : ownColor;
    for (const QPoint point : {QPoint(0, 0), QPoint(forced.width() - 1, forced.height() - 1)}) {
        if (!sheet.geometry().contains(point))
            QCOMPARE(forcedPicture.pixelColor(point), around);
    }
}

void tst_ContentSheet::dialogWorksOnItsSheet()
{
    // Moved onto the sheet, the dialog's controls keep their focus chain and
    // default button, and the board its clicks.
    TestProgram program;
    for (QWidget *window : {static_cast<QWidget *>(&program.board), static_cast<QWidget *>(&program.status),
                            static_cast<QWidget *>(&program.about)})
        ContentSheet::acceptAnySize(*window);
    program.board.showMaximized();
        program.clickBox("FM72110", "expect-focus:Nome | key:Backtab | key:Up | expect-focus:Nome | type:Ana | key:Return");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(program.box("FM72110")->color(), QColor(255, 0, 0));
    QCOMPARE(program.status.nameText(), QStringLiteral("Ana"));
    program.clickBox("FM72110", "selectall | type:Rui | key:Escape");
    QCOMPARE(program.box("FM72110")->color(), QColor(255, 0, 0));
    QCOMPARE(program.status.nameText(), QStringLiteral("Rui"));
}

QTEST_MAIN(tst_ContentSheet)
#include "tst_contentsheet.moc"
