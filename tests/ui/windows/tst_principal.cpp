// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "look/colorbox.h"
#include "pictures/pictures.h"
#include "channelplan.h"
#include "windows/principal.h"
#include "testprogram.h"

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

// What the hover text balloon shows, as a person reads it.
QString shownHoverText(QWidget *box)
{
    QHelpEvent rest(QEvent::ToolTip, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &rest);
    QLabel *balloon = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            balloon = qobject_cast<QLabel *>(w);
    }
    if (!balloon)
        return QString();
    const QString text = balloon->text();
    QToolTip::hideText();
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// "Arial Black" must stay a heavy face: black where a black face stands in
// for it, bold at least.
void verifyHeavy(const QWidget &control)
{
    const QFontInfo font(control.font());
    QVERIFY2(font.weight() >= QFont::Bold, qPrintable(shownFace(control) + " " + font.styleName()));
    if (font.family() == u"Inter Black")
        QCOMPARE(font.styleName(), QStringLiteral("Black"));
}

} // namespace

class tst_Principal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controls_data();
    void controls();
    void channelBoxes_data();
    void channelBoxes();
    void everyBoxOnItsCrystal();
    void captionsFitTheirBoxes();
    void clickOnEveryBoxChangesThatBoxOnly();
    void cancelKeepsARedChannel();
    void dialogStateIsNotTheChannels();
    void contentStaysInTheBoardsWindow();
    void legendTakesNoClick();
    void hoverTextIsPlainText_data();
    void hoverTextIsPlainText();
    void screenReaderDescription();
    void enterPressesSair_data();
    void enterPressesSair();
    void touch_data();
    void touch();

private:
    QPointingDevice *m_touchScreen = nullptr;
};

void tst_Principal::initTestCase()
{
    // One touch screen for every touch case, gone with the test.
    m_touchScreen = QTest::createTouchDevice();
    m_touchScreen->setParent(this);
}

void tst_Principal::window()
{
    TestProgram program;
    TFormPrincipal &board = program.board;
    QCOMPARE(board.windowTitle(), QStringLiteral("Vazevuz - Equipe Vazevuz"));
    QCOMPARE(board.size(), QSize(586, 398));
    QCOMPARE(board.minimumSize(), board.maximumSize());
    const Qt::WindowFlags flags = board.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // The frame is centred, and with it the client area inside.
    board.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(board.frameGeometry() != board.geometry());
    QCOMPARE(board.frameGeometry().center(), screen.center());
    QCOMPARE(board.geometry().center(), screen.center());

    QCOMPARE(shownFace(board), expectedFace("11px MS Sans Serif"));
}

void tst_Principal::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("font"); // as the window names it

    QTest::newRow("sky") << "Image4" << QByteArray("QLabel") << QRect(0, 0, 585, 393) << "" << QColor() << "11px MS Sans Serif";
    QTest::newRow("legend Livre") << "StaticText102" << QByteArray("ColorBox") << QRect(344, 347, 48, 27) << "Livre" << lime << "16px Arial Black";
    QTest::newRow("legend Em uso") << "StaticText104" << QByteArray("ColorBox") << QRect(400, 347, 69, 27) << "Em uso" << red << "16px Arial Black";
    QTest::newRow("exit button") << "Button1" << QByteArray("QPushButton") << QRect(504, 328, 65, 49) << "Sai&r" << QColor() << "13px Verdana";
}

void tst_Principal::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(QString, font);

    TestProgram program;
    program.board.show();
    QWidget *control = program.board.findChild<QWidget *>(name);
    verifyDesignedControl(control, kind, "text", text, font);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(control->geometry(), geometry);
    if (auto *box = qobject_cast<ColorBox *>(control)) {
        QCOMPARE(box->color(), color);
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }
    if (font.endsWith(u"Arial Black"))
        verifyHeavy(*control);
}

void tst_Principal::channelBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("crystal");

    QTest::newRow("first channel") << "FM72010" << "72.010" << QRect(8, 19, 53, 22) << QPoint(16, 9);
    QTest::newRow("end of the first row") << "FM72170" << "72.170" << QRect(524, 19, 53, 22) << QPoint(527, 9);
    QTest::newRow("column 7 shifted") << "FM72870" << "72.870" << QRect(460, 275, 53, 22) << QPoint(463, 265);
    QTest::newRow("row 5, column 1") << "FM72930" << "72.930" << QRect(72, 339, 53, 22) << QPoint(80, 329);
    QTest::newRow("last channel, lowered crystal") << "FM72990" << "72.990" << QRect(264, 339, 53, 22) << QPoint(272, 330);
}

void tst_Principal::channelBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, box);
    QFETCH(QPoint, crystal);

    TestProgram program;
    program.board.show();
    ColorBox *b = program.box(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->geometry(), box);
    QCOMPARE(b->color(), lime);
    QVERIFY(b->toolTip().isEmpty());
    QCOMPARE(shownFace(*b), expectedFace("13px Arial Black"));
    verifyHeavy(*b);

    // The crystal stands behind its box: its base shows under the box, and
    // its white ground lets the sky through.
    const QImage shown = program.board.grab().toImage();
    const QImage crystalPicture = pictures::decode(pictures::Picture::Crystal);
    const QImage sky = pictures::decode(pictures::Picture::Sky);
    for (const QPoint base : {QPoint(20, 35), QPoint(10, 36), QPoint(12, 45)})
        QCOMPARE(shown.pixelColor(crystal + base), crystalPicture.pixelColor(base));
    const QPoint corner = crystal + QPoint(0, 50);
    QCOMPARE(shown.pixelColor(corner), sky.pixelColor(corner));
    QCOMPARE(program.board.childAt(box.center()), b);
}

void tst_Principal::everyBoxOnItsCrystal()
{
    TestProgram program;
    const QList<ColorBox *> boxes = program.channelBoxes();
    QCOMPARE(boxes.size(), 50);
    const QImage shown = program.board.grab().toImage();
    const QImage crystalPicture = pictures::decode(pictures::Picture::Crystal);
    // Below each box, the base of its crystal where the plan puts it: one
    // picture shown fifty times.
    for (int index = 0; index < board::channelCount; ++index) {
        const board::Channel &channel = board::plan()[index];
        const QPoint crystal(channel.crystal.x, channel.crystal.y);
        QVERIFY2(shown.pixelColor(crystal + QPoint(20, 35)) == crystalPicture.pixelColor(20, 35), channel.caption.c_str());
    }
    const auto *sky = program.board.findChild<QLabel *>("Image4");
    QCOMPARE(sky->pixmap().cacheKey(), pictures::sky(sky->size()).cacheKey());
    QCOMPARE(sky->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(!sky->hasScaledContents());
}

void tst_Principal::captionsFitTheirBoxes()
{
    TestProgram program;
    program.board.show();
    for (ColorBox *box : program.board.findChildren<ColorBox *>()) {
        // The column just inside the right border shows the box's colour
        // only: no caption runs into the border and gets cut.
        const QImage image = box->grab().toImage();
        const int x = image.width() - 2;
        for (int y = 2; y < image.height() - 2; ++y)
            QVERIFY2(image.pixelColor(x, y) == box->color(), qPrintable(box->objectName() + " is cut at the right"));
        QVERIFY2(box->fontMetrics().height() <= box->contentsRect().height(), qPrintable(box->objectName()));
    }
}

void tst_Principal::clickOnEveryBoxChangesThatBoxOnly()
{
    TestProgram program;
    program.board.show();
    const QList<ColorBox *> boxes = program.channelBoxes();
    // Box i is set in use by pilot i; every box after it must still be untouched.
    for (int i = 0; i < boxes.size(); ++i) {
        const QString pilot = QStringLiteral("Piloto %1").arg(i);
        const QString script = i == 0 ? "click:emUso | type:" + pilot + " | key:Return"
                                      : "selectall | type:" + pilot + " | key:Return";
        program.clickBox(boxes[i]->objectName(), script);
        QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
        QVERIFY(program.driver.sawModalDialog());
        for (int j = 0; j < boxes.size(); ++j) {
            const bool set = j <= i;
            QCOMPARE(boxes[j]->color(), set ? red : lime);
            QCOMPARE(boxes[j]->toolTip().isEmpty(), !set);
        }
        QCOMPARE(shownHoverText(boxes[i]), pilot);
    }
    // And back to free, one box.
    program.clickBox("FM72050", "click:Livre | key:Return");
    QCOMPARE(program.box("FM72050")->color(), lime);
    QCOMPARE(shownHoverText(program.box("FM72050")), QStringLiteral("Livre"));
    QCOMPARE(program.box("FM72030")->color(), red);
}

void tst_Principal::cancelKeepsARedChannel()
{
    TestProgram program;
    program.board.show();
    program.clickBox("FM72990", "click:emUso | type:Ana | key:Return");
    program.clickBox("FM72990", "selectall | type:Rui | key:Escape");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(program.box("FM72990")->color(), red);
    QCOMPARE(shownHoverText(program.box("FM72990")), QStringLiteral("Ana"));
    // Whatever closes the dialog, the board is unchanged.
    program.clickBox("FM72990", "close");
    QCOMPARE(shownHoverText(program.box("FM72990")), QStringLiteral("Ana"));
}

void tst_Principal::dialogStateIsNotTheChannels()
{
    // The dialog opens as it was left, not as the clicked channel is.
    TestProgram program;
    program.board.show();
    program.clickBox("FM72010", "click:emUso | type:Ana | key:Return");
    program.clickBox("FM72030", "click:Livre | key:Return");
    program.clickBox("FM72010", "key:Escape");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(program.status.nameText(), QStringLiteral("Livre"));
    QCOMPARE(program.box("FM72010")->color(), red);
    QCOMPARE(program.box("FM72030")->color(), lime);
    QCOMPARE(shownHoverText(program.box("FM72030")), QStringLiteral("Livre"));
}

void tst_Principal::contentStaysInTheBoardsWindow()
{
    // The dialog and the About window, placed and shown, leave every control
    // of the board drawn into the board's own window: none gets a native
    // window of its own, which a Wayland client would show as a window in
    // the window.
    TestProgram program;
    program.board.show();
    program.clickBox("FM72010", "key:Escape");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    program.about.showInFront();
    for (const QWidget *control : program.board.findChildren<QWidget *>()) {
        if (!control->isWindow())
            QVERIFY2(!control->internalWinId(), qPrintable(control->objectName() + QStringLiteral(" has a native window")));
    }
    program.about.hide();
}

void tst_Principal::legendTakesNoClick()
{
    TestProgram program;
    program.board.show();
    QSignalSpy accepted(&program.status, &QDialog::finished);
    for (const char *legend : {"StaticText102", "StaticText104"})
        QTest::mouseClick(program.board.findChild<QWidget *>(legend), Qt::LeftButton);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(!program.status.isVisible());
    for (ColorBox *box : program.channelBoxes())
        QCOMPARE(box->color(), lime);
}

void tst_Principal::hoverTextIsPlainText_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("bold markup") << "<b>Ana</b>";
    QTest::newRow("image markup") << "<img src=x>";
    QTest::newRow("ampersand") << "Rui & Zé";
    QTest::newRow("entity-like text") << "a&amp;b";
    QTest::newRow("lone ampersand") << "a&b";
    QTest::newRow("qt tag") << "<qt>Bia";
    QTest::newRow("blanks inside") << "Ana   Rui";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("emoji") << "Zé 🛩";
}

void tst_Principal::hoverTextIsPlainText()
{
    QFETCH(QString, name);

    TestProgram program;
    program.board.show();
    program.clickBox("FM72470", "click:emUso | type:\"" + name + "\" | key:Return");
    QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
    QCOMPARE(shownHoverText(program.box("FM72470")), name);
}

void tst_Principal::screenReaderDescription()
{
    TestProgram program;
    program.board.show();
    ColorBox *box = program.box("FM72070");
    QCOMPARE(box->accessibleName(), QStringLiteral("72.070"));
    QCOMPARE(box->accessibleDescription(), QStringLiteral("Livre"));
    program.clickBox("FM72070", "click:emUso | type:<b>Ana</b> | key:Return");
    QCOMPARE(box->accessibleDescription(), QStringLiteral("Em uso: <b>Ana</b>"));
    program.clickBox("FM72070", "click:Livre | key:Return");
    QCOMPARE(box->accessibleDescription(), QStringLiteral("Livre"));
}

void tst_Principal::enterPressesSair_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Alt+R") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::AltModifier);
}

void tst_Principal::enterPressesSair()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    // The only control of the board that takes the focus.
    QCOMPARE(QApplication::focusWidget(), program.board.findChild<QPushButton *>("Button1"));
    QTest::keyClick(program.board.windowHandle(), Qt::Key(key), modifiers);
    QTRY_VERIFY(program.about.isVisible());
    QVERIFY(!program.board.isVisible());
}

void tst_Principal::touch_data()
{
    QTest::addColumn<QString>("before");     // a dialog script that sets the box first, if any
    QTest::addColumn<QString>("gesture");    // tap, hold, or slide (pressed, then off the box)
    QTest::addColumn<QString>("balloon");    // the hover text shown, if any
    QTest::addColumn<bool>("opensDialog");

    QTest::newRow("tap on a free box opens the dialog") << "" << "tap" << "" << true;
    QTest::newRow("tap on a red box opens the dialog") << "click:emUso | type:Ana | key:Return" << "tap" << "" << true;
    QTest::newRow("hold on a red box shows the name") << "click:emUso | type:Ana | key:Return" << "hold" << "Ana" << false;
    QTest::newRow("hold on a freed box shows Livre") << "key:Return" << "hold" << "Livre" << false;
    QTest::newRow("hold on a box never set shows nothing") << "" << "hold" << "" << false;
    QTest::newRow("finger slid off is no tap") << "" << "slide" << "" << false;
}

void tst_Principal::touch()
{
    QFETCH(QString, before);
    QFETCH(QString, gesture);
    QFETCH(bool, opensDialog);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.board));
    ColorBox *box = program.box("FM72490");
    if (!before.isEmpty())
        program.clickBox("FM72490", before);
    const QColor color = box->color();
    const QString hint = box->toolTip();

    const QPoint at = box->geometry().center();
    QSignalSpy finished(&program.status, &QDialog::finished);
    QTest::touchEvent(&program.board, m_touchScreen).press(0, at, &program.board);
    if (gesture == u"hold")
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300);
    if (gesture == u"slide")
        QTest::touchEvent(&program.board, m_touchScreen).move(0, at + QPoint(0, 40), &program.board);
    QLabel *balloon = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            balloon = qobject_cast<QLabel *>(w);
    }
    QTextDocument shown;
    shown.setHtml(balloon ? balloon->text() : QString());
    QTEST(shown.toPlainText(), "balloon");
    // A tap runs the dialog from inside the release: this script ends it,
    // and any dialog opened by mistake too.
    program.driver.whenShown("click:Livre | click:emUso | type:Rui | key:Return");
    QTest::touchEvent(&program.board, m_touchScreen).release(0, gesture == u"slide" ? at + QPoint(0, 40) : at, &program.board);
    QTest::qWait(50);
    QToolTip::hideText();

    QCOMPARE(finished.count(), opensDialog ? 1 : 0);
    QVERIFY(!program.status.isVisible());
    if (opensDialog) {
        QVERIFY2(program.driver.failure().isEmpty(), qPrintable(program.driver.failure()));
        QCOMPARE(box->color(), red);
        QCOMPARE(shownHoverText(box), QStringLiteral("Rui"));
    } else {
        QCOMPARE(box->color(), color);
        QCOMPARE(box->toolTip(), hint);
    }
}

QTEST_MAIN(tst_Principal)
#include "tst_principal.moc"
