// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLayout>
#include <QTest>
#include <QWindow>

#include "look/contentsheet.h"
#include "look/faces.h"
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

// The size a window manager or compositor gives a shown window, past the
// limits the window asks for, as the windowing system reports it.
bool force(QWidget &window, QSize size)
{
    // Active, as a window given a size is, and so drawn alike every time.
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    window.windowHandle()->resize(size);
    if (!QTest::qWaitFor([&window, size] { return window.size() == size; }))
        return false;
    if (window.layout())
        window.layout()->activate();
    return true;
}

} // namespace

// The windows at sizes forced on them, shown here on the offscreen platform,
// which forces none of its own.
class tst_ContentSheet : public QObject
{
    Q_OBJECT

private slots:
    void asksToKeepItsSize();
    void forcedSize_data();
    void forcedSize();
    void boardWorksAtAForcedSize();
};

void tst_ContentSheet::asksToKeepItsSize()
{
    TestProgram program;
    // The windows made hidden at start-up get theirs when first shown.
    QVERIFY(!program.status.findChild<ContentSheet *>());
    QVERIFY(!program.about.findChild<ContentSheet *>());
    program.status.show();
    program.about.show();
    for (QWidget *window : {static_cast<QWidget *>(&program.board), static_cast<QWidget *>(&program.status),
                            static_cast<QWidget *>(&program.about)}) {
        QVERIFY2(window->findChild<ContentSheet *>(), window->metaObject()->className());
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->minimumSize(), window->size());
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
    QTest::newRow("About full screen") << "TFormSobre" << QSize(440, 300) << QSize(1024, 768) << sky;
    QTest::newRow("About at its own size") << "TFormSobre" << QSize(440, 300) << QSize(440, 300) << sky;
}

void tst_ContentSheet::forcedSize()
{
    QFETCH(QString, window);
    QFETCH(QSize, designed);
    QFETCH(QSize, forced);
    QFETCH(QColor, surround);

    TestProgram program;
    QWidget &held = windowOf(program, window);
    // The board owns the status dialog, a window of its own that stays so.
    QVERIFY(program.status.isWindow());
    QVERIFY(force(held, designed));
    auto *sheet = held.findChild<ContentSheet *>();
    QVERIFY(sheet);
    const QImage designedPicture = picture(held);
    QCOMPARE(designedPicture.size(), designed);
    const QList<QWidget *> controls = sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QList<QRect> places;
    for (const QWidget *control : controls)
        places << control->geometry();
    const QColor ownColor = sheet->palette().color(QPalette::Window);

    QVERIFY(force(held, forced));
    // Still asking for its own size, for when the window manager lets go.
    QCOMPARE(held.minimumSize(), designed);
    QCOMPARE(held.maximumSize(), designed);

    // The controls keep their places on the sheet, in their stacking order,
    // and the sheet sits in the middle of whatever size was forced.
    QCOMPARE(sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), controls);
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), places[i]);
    const QPoint corner((forced.width() - designed.width()) / 2, (forced.height() - designed.height()) / 2);
    QCOMPARE(sheet->geometry(), QRect(corner, designed));

    // The sheet shows exactly the designed window; around it, the surround.
    const QImage forcedPicture = picture(held);
    QCOMPARE(forcedPicture.copy(QRect(corner, designed)), designedPicture);
    const QColor around = surround.isValid() ? surround : ownColor;
    for (const QPoint point : {QPoint(0, 0), QPoint(forced.width() - 1, forced.height() - 1)}) {
        if (!sheet->geometry().contains(point))
            QCOMPARE(forcedPicture.pixelColor(point), around);
    }

    // Let go, the window is as designed again.
    QVERIFY(force(held, designed));
    QCOMPARE(sheet->geometry(), QRect(QPoint(0, 0), designed));
    QCOMPARE(picture(held), designedPicture);
}

void tst_ContentSheet::boardWorksAtAForcedSize()
{
    // On the sheet in the middle of a forced size, the boxes still take
    // their clicks and the dialog its keys.
    TestProgram program;
    QVERIFY(force(program.board, QSize(1024, 768)));
    QCOMPARE(program.box("FM72110")->mapTo(&program.board, QPoint(0, 0)),
             QPoint((1024 - 586) / 2, (768 - 398) / 2) + program.box("FM72110")->pos());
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
