// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include "testprogram.h"

namespace {

const QColor red(255, 0, 0);

// The text Return and keypad Enter carry, as a keyboard sends them.
const QString enterText = QStringLiteral("\r");

Qt::KeyboardModifiers modifiersOf(Qt::Key key)
{
    return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
}

// How the repeats of a held key reach the program.
enum class Repeats {
    Marked,        // as Qt marks them: a press and a release, both repeats
    ReleasePress,  // X11's first repeat, which Qt leaves unmarked: a release and a press of one time
    PressesAlone,  // X11 with detectable autorepeat: presses, no release
};

// The time of the latest key event the application saw. Events that the
// tests make up take their times from it: Qt's own key events carry the time
// since the program started, which under the sanitizers or on a busy machine
// can be any number of seconds.
class KeyClock : public QObject
{
public:
    KeyClock() { qApp->installEventFilter(this); }

    quint64 after(quint64 ms) const { return m_last + ms; }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const quint64 time = static_cast<QKeyEvent *>(event)->timestamp();
            m_last = std::max(m_last, time);
        }
        return false;
    }

private:
    quint64 m_last = 0;
};

void sendKey(QWidget &window, QEvent::Type type, Qt::Key key, bool marked, quint64 time)
{
    QKeyEvent event(type, key, modifiersOf(key), enterText, marked);
    event.setTimestamp(time);
    QApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &event);
}

// A key held down in the focused window: three repeats, 40 ms apart, the
// first 40 ms after the key event before them, then the key let go.
void holdOn(const KeyClock &clock, QWidget &window, Qt::Key key, Repeats repeats = Repeats::Marked)
{
    QVERIFY(QTest::qWaitForWindowActive(&window));
    quint64 time = clock.after(40);
    for (int repeat = 0; repeat < 3; ++repeat, time += 40) {
        if (repeats == Repeats::Marked) {
            for (const bool press : {true, false})
                QTest::simulateEvent(window.windowHandle(), press, key, modifiersOf(key), enterText, true);
            continue;
        }
        if (repeats == Repeats::ReleasePress)
            sendKey(window, QEvent::KeyRelease, key, false, time);
        sendKey(window, QEvent::KeyPress, key, false, time);
    }
    sendKey(window, QEvent::KeyRelease, key, false, time + 100);
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Repeats)

class tst_KeyGate : public QObject
{
    Q_OBJECT

private slots:
    void repeatsPressNoButton_data();
    void repeatsPressNoButton();
    void heldKeyActsInOneWindow_data();
    void heldKeyActsInOneWindow();
    void pressAfterAnotherKeyActs();
    void quickSecondPressActsNot_data();
    void quickSecondPressActsNot();
};

void tst_KeyGate::repeatsPressNoButton_data()
{
    QTest::addColumn<QString>("window"); // whose focused button the repeats reach
    QTest::addColumn<int>("key");

    for (const char *window : {"Status", "board", "Sobre"}) {
        QTest::addRow("%s, Return", window) << window << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", window) << window << int(Qt::Key_Enter);
    }
}

// Repeats of a key that went down before the window had the focus: the
// window only ever sees the repeats.
void tst_KeyGate::repeatsPressNoButton()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    const auto held = Qt::Key(key);

    TestProgram program;
    const KeyClock clock;
    QSignalSpy ended(&program.board, &TFormPrincipal::closed);
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));

    if (window == u"Status") {
        const QString name = QMetaEnum::fromType<Qt::Key>().valueToKey(key);
        const QString repeat = QStringLiteral("repeat:") + name.mid(4);
        const board::StatusOutcome outcome = program.driver.run("focus:BitBtn1 | " + repeat + " | " + repeat + " | key:Escape");
        QCOMPARE(program.driver.failure(), QString());
        QCOMPARE(outcome, board::StatusOutcome::NoChange);
    } else if (window == u"board") {
        QCOMPARE(QApplication::focusWidget(), program.board.findChild<QPushButton *>("Button1"));
        holdOn(clock, program.board, held);
        QVERIFY(program.board.isVisible());
        QVERIFY(!program.about.isVisible());
    } else {
        program.about.showInFront();
        holdOn(clock, program.about, held);
        QVERIFY(program.about.isVisible());
    }
    QCOMPARE(ended.count(), 0);
}

void tst_KeyGate::heldKeyActsInOneWindow_data()
{
    QTest::addColumn<QString>("downIn"); // the window the key went down in
    QTest::addColumn<int>("key");
    QTest::addColumn<Repeats>("repeats");

    QTest::newRow("Return held on Status, its repeats on Sair") << "Status" << int(Qt::Key_Return) << Repeats::Marked;
    QTest::newRow("keypad Enter held on Status, its repeats on Sair") << "Status" << int(Qt::Key_Enter) << Repeats::Marked;
    QTest::newRow("Return held on Status, unmarked release and press on Sair")
        << "Status" << int(Qt::Key_Return) << Repeats::ReleasePress;
    QTest::newRow("Return held on Status, unmarked presses on Sair") << "Status" << int(Qt::Key_Return) << Repeats::PressesAlone;
    QTest::newRow("Return held on Sair, its repeats on the About OK") << "board" << int(Qt::Key_Return) << Repeats::Marked;
    QTest::newRow("Return held on Sair, unmarked release and press on the About OK")
        << "board" << int(Qt::Key_Return) << Repeats::ReleasePress;
}

// The press acts once, in its window; the repeats reach the window that
// came up in front and do nothing there.
void tst_KeyGate::heldKeyActsInOneWindow()
{
    QFETCH(QString, downIn);
    QFETCH(int, key);
    QFETCH(Repeats, repeats);
    const auto held = Qt::Key(key);

    TestProgram program;
    const KeyClock clock;
    QSignalSpy ended(&program.board, &TFormPrincipal::closed);
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));

    if (downIn == u"Status") {
        const QString name = QMetaEnum::fromType<Qt::Key>().valueToKey(key);
        program.clickBox("FM72250", "click:emUso | type:Ana | press:" + name.mid(4));
        QCOMPARE(program.driver.failure(), QString());
        QCOMPARE(program.box("FM72250")->color(), red);
        // As a window manager gives the focus back; offscreen nobody does.
        program.board.activateWindow();
        holdOn(clock, program.board, held, repeats);
        QVERIFY(program.board.isVisible());
        QVERIFY(!program.about.isVisible());
        QCOMPARE(program.box("FM72250")->color(), red);
        // A press of its own, a moment later, still presses Sair.
        const quint64 later = clock.after(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        sendKey(program.board, QEvent::KeyPress, held, false, later);
        sendKey(program.board, QEvent::KeyRelease, held, false, later + 80);
        QTRY_VERIFY(program.about.isVisible());
    } else {
        QTest::keyPress(program.board.windowHandle(), held, modifiersOf(held));
        QTRY_VERIFY(program.about.isVisible());
        QVERIFY(!program.board.isVisible());
        holdOn(clock, program.about, held, repeats);
        QVERIFY(program.about.isVisible());
    }
    QCOMPARE(ended.count(), 0);
}

// Enter on a box opens the dialog, which blocks the board before Enter's
// release reaches it; a key pressed in the dialog then makes the next Enter,
// however soon, a press of its own.
void tst_KeyGate::pressAfterAnotherKeyActs()
{
    TestProgram program;
    const KeyClock clock;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    QTest::keyClick(program.board.windowHandle(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), program.box("FM72010"));

    TFormStatus &dialog = program.status;
    const quint64 enter = clock.after(40);
    QTimer::singleShot(0, &dialog, [&] {
        sendKey(dialog, QEvent::KeyPress, Qt::Key_Up, false, enter + 100);
        sendKey(dialog, QEvent::KeyRelease, Qt::Key_Up, false, enter + 150);
        sendKey(dialog, QEvent::KeyPress, Qt::Key_Return, false, enter + 200);
        // Still open: Enter did not confirm it; closed here so as not to hang.
        if (dialog.isVisible())
            dialog.reject();
    });
    sendKey(program.board, QEvent::KeyPress, Qt::Key_Return, false, enter);
    // Confirmed, with "Livre" chosen as at the first opening: the channel is
    // freed, where a cancel would have left it as it was.
    QCOMPARE(QString::fromStdString(program.board.occupancy().state(0).hint), QStringLiteral("Livre"));
}

void tst_KeyGate::quickSecondPressActsNot_data()
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    QTest::addColumn<QString>("first"); // the key that closes the dialog
    QTest::addColumn<int>("after");     // ms from its press to Enter's
    QTest::addColumn<bool>("acts");     // Enter presses Sair

    // The first key is let go 80 ms after its press.
    QTest::newRow("Enter again 150 ms later") << "Return" << 150 << false;
    QTest::newRow("Enter again 400 ms later") << "Return" << 400 << false;
    QTest::newRow("Enter again within the interval of the release") << "Return" << 80 + interval - 1 << false;
    QTest::newRow("Enter again a moment later") << "Return" << 80 + interval + 100 << true;
    QTest::newRow("Escape, then Enter 150 ms later") << "Escape" << 150 << true;
}

// Enter pressed twice to be sure: the first confirms the dialog, the second
// reaches the board, where the focus is on Sair, and would hide the board
// behind the About window, every way out of which ends the program.
void tst_KeyGate::quickSecondPressActsNot()
{
    QFETCH(QString, first);
    QFETCH(int, after);
    QFETCH(bool, acts);
    const Qt::Key closing = first == u"Escape" ? Qt::Key_Escape : Qt::Key_Return;

    TestProgram program;
    const KeyClock clock;
    QSignalSpy ended(&program.board, &TFormPrincipal::closed);
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));

    program.clickBox("FM72250", "click:emUso | type:Ana | press:" + first);
    QCOMPARE(program.driver.failure(), QString());
    const quint64 pressed = clock.after(0);
    program.board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    QCOMPARE(QApplication::focusWidget(), program.board.findChild<QPushButton *>("Button1"));

    sendKey(program.board, QEvent::KeyRelease, closing, false, pressed + 80);
    sendKey(program.board, QEvent::KeyPress, Qt::Key_Return, false, pressed + after);
    sendKey(program.board, QEvent::KeyRelease, Qt::Key_Return, false, pressed + after + 80);
    QCoreApplication::processEvents();

    QCOMPARE(program.about.isVisible(), acts);
    QCOMPARE(program.board.isVisible(), !acts);
    QCOMPARE(ended.count(), 0);
}

QTEST_MAIN(tst_KeyGate)
#include "tst_keygate.moc"
