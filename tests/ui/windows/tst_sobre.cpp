// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "look/contentsheet.h"
#include "pictures/pictures.h"
#include "testprogram.h"

// Checks the About window from construction to the end of the program: its frame and flags, the
// place and look of its controls, how the board gives way to it, and how either window ends the
// program. Each test builds its own TestProgram, which holds the board and the About window
// together, and finds widgets by object name. Qt Test pairs a slot with the one of the same name
// ending in _data and runs it once per row. The order within a test matters: a window must be
// active before keys or focus mean anything, and a signal spy must exist before the action it
// counts.
class tst_Sobre : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void exitButtonShowsAboutAndHidesBoard_data();
    void exitButtonShowsAboutAndHidesBoard();
    void okEndsTheProgram_data();
    void okEndsTheProgram();
    void closeBoxEndsAtOnce();
    void okShowsTheProgramsCheckMark_data();
    void okShowsTheProgramsCheckMark();
};

void tst_Sobre::window()
{
    TestProgram program;
    TFormSobre &about = program.about;
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowTitle(), QStringLiteral("Sobre o Vazevuz"));
    QCOMPARE(about.size(), QSize(440, 300));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    const Qt::WindowFlags flags = about.windowFlags();
    // The type is compared under its mask because Qt::Dialog contains the Qt::Window bit, so
    // testing that bit alone would also accept a dialog.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Centred when it shows, on whatever screen is there then, frame and all.
    about.showInFront();
    // White under its pictures, wherever they are in the window.
    const auto *sheet = about.findChild<ContentSheet *>();
    QVERIFY(sheet);
    QCOMPARE(sheet->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(sheet->autoFillBackground());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Without a frame of some width the two rectangles would coincide, and the centring check
    // below could not tell the framed window from its bare contents.
    QVERIFY(about.frameGeometry() != about.geometry());
    QCOMPARE(about.frameGeometry().center(), screen.center());
}

void tst_Sobre::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry"); // an empty size: sized to its text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("font"); // as the window names it

    // At y = -16 the first 16 rows lie above the window, and the picture ends at -16 + 321 = 305,
    // past the window's height of 300, so no strip is left bare at the bottom.
    QTest::newRow("sky from its 17th row") << "Image1" << QByteArray("QLabel") << QRect(0, -16, 441, 321) << "" << QColor() << "11px MS Sans Serif";
    // The left 8 columns are cut off, and the picture ends at -8 + 183 = 175, short of the texts
    // that start at 184.
    QTest::newRow("photograph") << "MyImage" << QByteArray("QLabel") << QRect(-8, 0, 183, 300) << "" << QColor() << "11px MS Sans Serif";
    QTest::newRow("program") << "Label1" << QByteArray("QLabel") << QRect(184, 8, 0, 0) << "Programa para Vazevuz" << QColor(Qt::black) << "15px Arial";
    QTest::newRow("version") << "Label3" << QByteArray("QLabel") << QRect(184, 24, 0, 0) << "Versão " VAZEVUZ_VERSION << QColor(Qt::black) << "15px Arial";
    QTest::newRow("author") << "Label2" << QByteArray("QLabel") << QRect(184, 72, 0, 0) << "Desenvolvido por Equipe Vazevuz" << QColor(Qt::black) << "15px Arial";
    QTest::newRow("web page") << "Label4" << QByteArray("QLabel") << QRect(184, 96, 0, 0) << "https://vazevuz.example.org" << QColor(Qt::blue) << "15px Arial";
    QTest::newRow("e-mail") << "Label5" << QByteArray("QLabel") << QRect(184, 112, 0, 0) << "contato@vazevuz.example.org" << QColor(Qt::blue) << "15px Arial";
    QTest::newRow("OK button") << "BitBtn1" << QByteArray("QPushButton") << QRect(336, 240, 89, 49) << "OK" << QColor() << "19px MS Sans Serif";
}

void tst_Sobre::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(QString, font);

    TestProgram program;
    program.about.show();
    QWidget *control = program.about.findChild<QWidget *>(name);
    verifyDesignedControl(control, kind, "text", text, font);
    // A failed check inside the helper returns from the helper only, so this test has to stop
    // itself before it uses a control that may be null.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(control->pos(), geometry.topLeft());
    if (!geometry.size().isEmpty())
        QCOMPARE(control->size(), geometry.size());

    // The picture labels have no text and carry an invalid colour in their rows, so they skip
    // these checks.
    if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty()) {
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
        QVERIFY(!label->autoFillBackground());
        // Plain text: the web and e-mail lines do nothing on a click.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->openExternalLinks());
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QVERIFY(button->isDefault());
        QVERIFY(!button->icon().isNull());
    }
}

void tst_Sobre::exitButtonShowsAboutAndHidesBoard_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click on Sair") << false;
    QTest::newRow("Alt+R") << true;
}

void tst_Sobre::exitButtonShowsAboutAndHidesBoard()
{
    QFETCH(bool, byKey);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    program.clickBox("FM72010", "click:emUso | type:Ana | key:Return");
    auto *exit = program.board.findChild<QPushButton *>("Button1");
    // The offscreen platform, unlike a window manager, does not hand the
    // activation back to the board when the dialog closes.
    program.board.activateWindow();
    // Alt+R is a shortcut, and Qt matches shortcuts against the active window.
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    if (byKey)
        QTest::keyClick(&program.board, Qt::Key_R, Qt::AltModifier);
    else
        QTest::mouseClick(exit, Qt::LeftButton);

    QTRY_VERIFY(program.about.isVisible());
    QVERIFY(!program.board.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&program.about));
    QCOMPARE(QApplication::focusWidget(), program.about.findChild<QPushButton *>("BitBtn1"));
    // One sky for both windows.
    QCOMPARE(program.about.findChild<QLabel *>("Image1")->pixmap().cacheKey(),
             program.board.findChild<QLabel *>("Image4")->pixmap().cacheKey());
    // Cache keys agree only when pixmaps share the same data: a photograph decoded a second time
    // would have equal pixels but another key.
    QCOMPARE(program.about.findChild<QLabel *>("MyImage")->pixmap().cacheKey(), pictures::photo().cacheKey());
    // The board's state stays in memory, out of sight.
    QCOMPARE(program.board.occupancy().state(0).hint, std::string("Ana"));
}

void tst_Sobre::okEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on OK") << "click";
    QTest::newRow("Enter") << "Return";
    QTest::newRow("close request") << "close";
}

void tst_Sobre::okEndsTheProgram()
{
    QFETCH(QString, how);

    TestProgram program;
    program.board.show();
    // Made before the click on Button1, so that a signal sent too early, on the way to the About
    // window, would show up in the zero count below.
    QSignalSpy ended(&program.board, &TFormPrincipal::closed);
    QTest::mouseClick(program.board.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&program.about));
    QCOMPARE(ended.count(), 0);

    auto *ok = program.about.findChild<QPushButton *>("BitBtn1");
    // Return goes to whatever holds the focus, not to the button by name, so that row also depends
    // on where the focus lands when the window opens.
    if (how == u"click")
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (how == u"Return")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        program.about.close();

    // Compared without waiting, so the signal has to be sent during the click, key or close
    // itself, and exactly once.
    QCOMPARE(ended.count(), 1);
    QVERIFY(!program.about.isVisible());
    QVERIFY(!program.board.isVisible());
}

void tst_Sobre::closeBoxEndsAtOnce()
{
    TestProgram program;
    program.board.show();
    QSignalSpy ended(&program.board, &TFormPrincipal::closed);
    program.board.close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!program.about.isVisible());
}

void tst_Sobre::okShowsTheProgramsCheckMark_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<int>("half"); // of the glyph strip: 0 enabled, 1 disabled
    QTest::newRow("enabled") << QIcon::Normal << 0;
    QTest::newRow("disabled") << QIcon::Disabled << 1;
}

void tst_Sobre::okShowsTheProgramsCheckMark()
{
    QFETCH(QIcon::Mode, mode);
    QFETCH(int, half);

    TestProgram program;
    program.about.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&program.about));
    const auto *ok = program.about.findChild<QPushButton *>("BitBtn1");
    QCOMPARE(ok->iconSize(), QSize(18, 18));
    const QImage shown = ok->icon().pixmap(ok->iconSize(), ok->devicePixelRatioF(), mode).toImage();

    // Not the icon theme's: the strip's own pixels, its olive transparent.
    const QImage strip = pictures::decode(pictures::Picture::OkGlyph);
    // The transparent colour is taken from the strip's bottom left pixel, so the test names no
    // colour value of its own.
    const QRgb key = strip.pixel(0, strip.height() - 1);
    // Checked before the loops, as they read the shown image at coordinates up to 17.
    QCOMPARE(shown.size(), QSize(18, 18));
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            // The halves lie side by side, 18 columns each: for the disabled one, x = 5 reads
            // column 1 * 18 + 5 = 23.
            const QRgb glyph = strip.pixel(half * 18 + x, y);
            const QRgb pixel = shown.pixel(x, y);
            if (glyph == key)
                QCOMPARE(qAlpha(pixel), 0);
            else
                QCOMPARE(pixel, glyph);
        }
    }
}

// Supplies main with a QApplication, as widgets need one. The moc output is included after it
// because a class with Q_OBJECT declared in a source file needs its meta-object code in the same
// translation unit.
QTEST_MAIN(tst_Sobre)
#include "tst_sobre.moc"
