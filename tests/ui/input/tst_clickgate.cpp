// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include "testprogram.h"

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

// A press or release of the left button on `widget`, at `global` on the
// screen, at the time given: as the window system delivers them, whatever
// the widget's place on this offscreen screen.
void sendButton(QWidget &widget, QEvent::Type type, QPointF global, quint64 time)
{
    const QPointF local = QRectF(widget.rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

class tst_ClickGate : public QObject
{
    Q_OBJECT

private slots:
    void secondClickActsNotInDialog_data();
    void secondClickActsNotInDialog();
};

void tst_ClickGate::secondClickActsNotInDialog_data()
{
    const QStyleHints &hints = *QGuiApplication::styleHints();
    const int interval = hints.mouseDoubleClickInterval();
    const int distance = hints.mouseDoubleClickDistance();

    QTest::addColumn<int>("after");  // ms from the first press to the second
    QTest::addColumn<int>("moved");  // pixels the pointer moved between them
    QTest::addColumn<bool>("acts");  // the second click presses OK

    QTest::newRow("double click, second on OK") << 150 << 0 << false;
    QTest::newRow("double click, second a little aside") << 150 << distance << false;
    QTest::newRow("double click at the end of the interval") << interval - 1 << 0 << false;
    QTest::newRow("second click after the interval") << interval + 100 << 0 << true;
    QTest::newRow("second click farther than a double click") << 150 << distance + 4 << true;
}

// The dialog comes up over the box its first click opened it from, so the
// second click lands on OK, which would set the channel in use with the
// name the dialog was left with.
void tst_ClickGate::secondClickActsNotInDialog()
{
    QFETCH(int, after);
    QFETCH(int, moved);
    QFETCH(bool, acts);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    program.clickBox("FM72010", "click:emUso | type:Ana | key:Return");
    QCOMPARE(program.driver.failure(), QString());

    ColorBox &box = *program.box("FM72390");
    auto &ok = *program.status.findChild<QPushButton *>("BitBtn1");
    const QPointF at = box.mapToGlobal(QRectF(box.rect()).center());
    // Later than any click the test library made.
    const quint64 first = QTest::lastMouseTimestamp + 10000;
    bool stillOpen = false;
    QTimer::singleShot(0, &program.status, [&] {
        if (!QTest::qWaitForWindowActive(&program.status))
            return;
        sendButton(ok, QEvent::MouseButtonPress, at + QPointF(moved, 0), first + after);
        if (!acts)
            sendButton(ok, QEvent::MouseButtonDblClick, at + QPointF(moved, 0), first + after);
        sendButton(ok, QEvent::MouseButtonRelease, at + QPointF(moved, 0), first + after + 60);
        stillOpen = program.status.isVisible();
        if (stillOpen)
            program.status.reject();
    });
    sendButton(box, QEvent::MouseButtonPress, at, first);
    sendButton(box, QEvent::MouseButtonRelease, at, first + 60);

    QCOMPARE(stillOpen, !acts);
    QCOMPARE(box.color(), acts ? red : lime);
}

QTEST_MAIN(tst_ClickGate)
#include "tst_clickgate.moc"
