// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's way into the channel boxes, on the real windows: keys go to
// the board's window as the platform delivers them, to whatever has the
// focus there.

#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

#include "imagecompare.h"
#include "testprogram.h"

using board::StatusOutcome;

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// "Down", "Right*6", "Ctrl+Home", "Shift+Tab"; a count repeats the key.
std::optional<Key> keyNamed(const QString &name)
{
    static const QHash<QString, Key> keys{
        {"Left", {Qt::Key_Left, {}}},
        {"Right", {Qt::Key_Right, {}}},
        {"Up", {Qt::Key_Up, {}}},
        {"Down", {Qt::Key_Down, {}}},
        {"Home", {Qt::Key_Home, {}}},
        {"End", {Qt::Key_End, {}}},
        {"Ctrl+Home", {Qt::Key_Home, Qt::ControlModifier}},
        {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}},
        {"Keypad-Down", {Qt::Key_Down, Qt::KeypadModifier}},
        {"Enter", {Qt::Key_Return, {}}},
        {"Keypad-Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"Space", {Qt::Key_Space, {}}},
        {"Shift+Space", {Qt::Key_Space, Qt::ShiftModifier}},
        {"Shift+Right", {Qt::Key_Right, Qt::ShiftModifier}},
        {"Tab", {Qt::Key_Tab, {}}},
        {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Escape", {Qt::Key_Escape, {}}},
    };
    const auto found = keys.constFind(name);
    return found == keys.constEnd() ? std::nullopt : std::optional<Key>(*found);
}

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("nothing");
}

// Plays a row's input on the board. Each key or click that may open the
// dialog takes the next dialog script; one that should open nothing gets a
// guard that closes a dialog opened by mistake, so that the row fails on its
// outcomes rather than hanging.
class Player
{
public:
    Player(TestProgram &program, const QStringList &scripts)
        : m_program(program)
        , m_scripts(scripts)
    {
        // Running until the key or click is over, it closes a dialog opened
        // on a release as well as on a press.
        m_guard.setInterval(0);
        QObject::connect(&m_guard, &QTimer::timeout, &m_program.status, [this] {
            if (m_program.status.isVisible())
                m_program.status.reject();
        });
    }

    bool play(const QString &input)
    {
        for (const QString &word : input.split(u' ', Qt::SkipEmptyParts)) {
            const bool played = act(word);
            m_guard.stop();
            if (!played) {
                m_failure = QStringLiteral("cannot play ") + word;
                return false;
            }
            // Offscreen, nobody hands the board back its activation when the
            // dialog goes, as a window manager does.
            QWindow *board = m_program.board.windowHandle();
            if (QGuiApplication::focusWindow() != board) {
                m_program.board.activateWindow();
                if (!QTest::qWaitFor([board] { return QGuiApplication::focusWindow() == board; })) {
                    m_failure = QStringLiteral("the board is not active again after ") + word;
                    return false;
                }
            }
        }
        return true;
    }

    QString failure() const { return m_failure.isEmpty() ? m_program.driver.failure() : m_failure; }

private:
    bool act(const QString &word)
    {
        if (word.startsWith(u"click:")) {
            ColorBox *box = m_program.box(word.mid(6));
            if (!box)
                return false;
            armDialog(true);
            QTest::mouseClick(box, Qt::LeftButton);
            return true;
        }
        if (word.startsWith(u"held-")) {
            const std::optional<Key> key = keyNamed(word.mid(5));
            if (!key)
                return false;
            armDialog(true);
            QTest::simulateEvent(m_program.board.windowHandle(), true, key->key, key->modifiers, QString(), true);
            QTest::simulateEvent(m_program.board.windowHandle(), false, key->key, key->modifiers, QString(), true);
            return true;
        }
        const QString name = word.section(u'*', 0, 0);
        const int times = word.contains(u'*') ? word.section(u'*', 1).toInt() : 1;
        const std::optional<Key> key = keyNamed(name);
        if (!key || times < 1)
            return false;
        const bool presses = key->key == Qt::Key_Return || key->key == Qt::Key_Enter || key->key == Qt::Key_Space;
        for (int i = 0; i < times; ++i) {
            armDialog(presses);
            QTest::keyClick(m_program.board.windowHandle(), key->key, key->modifiers);
        }
        return true;
    }

    void armDialog(bool presses)
    {
        if (presses && !m_scripts.isEmpty()) {
            m_program.driver.whenShown(m_scripts.takeFirst());
            return;
        }
        m_guard.start();
    }

    TestProgram &m_program;
    QStringList m_scripts;
    QString m_failure;
    QTimer m_guard;
};

} // namespace

class tst_BoxKeys : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void markOnLimeAndRed_data();
    void markOnLimeAndRed();
};

void tst_BoxKeys::keys_data()
{
    QTest::addColumn<QString>("input");          // keys and clicks, from a board just shown with Sair focused
    QTest::addColumn<QStringList>("scripts");    // one per opening of the dialog
    QTest::addColumn<QString>("focus");          // the control with the keyboard focus at the end
    QTest::addColumn<QList<StatusOutcome>>("outcomes");
    QTest::addColumn<QString>("redBox");         // the one box left red, if any
    QTest::addColumn<QString>("unchangedBox");   // a box whose picture must be the same at the end as at the start

    const QList<StatusOutcome> none;
    const QString setMaria = "click:emUso | type:Maria | key:Return";

    QTest::newRow("Down from Sair") << "Down" << QStringList() << "FM72010" << none << "" << "";
    QTest::newRow("Left from Sair") << "Left" << QStringList() << "FM72010" << none << "" << "";
    QTest::newRow("keypad Down from Sair") << "Keypad-Down" << QStringList() << "FM72010" << none << "" << "";
    QTest::newRow("Tab from Sair stays on Sair") << "Tab" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("Shift+Tab from Sair stays on Sair") << "Shift+Tab" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("Home from Sair stays on Sair") << "Home" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("Down Down Right*6") << "Down Down Right*6" << QStringList() << "FM72310" << none << "" << "";
    QTest::newRow("End on the last row") << "Down Down*5 End" << QStringList() << "FM72990" << none << "" << "";
    QTest::newRow("Right at 72.990") << "Down Ctrl+End Right" << QStringList() << "FM72990" << none << "" << "";
    QTest::newRow("Down to no channel stays") << "Down Down*4 End Down" << QStringList() << "FM72890" << none << "" << "";
    QTest::newRow("Ctrl+Home") << "Down Down*3 Right*2 Ctrl+Home" << QStringList() << "FM72010" << none << "" << "";
    QTest::newRow("Enter then OK") << "Down Down*2 Right*6 Enter" << QStringList{setMaria} << "FM72490"
                                   << QList{StatusOutcome::InUse} << "FM72490" << "";
    QTest::newRow("Enter then Escape") << "Down Down*2 Right*6 Enter" << QStringList{"key:Escape"} << "FM72490"
                                       << QList{StatusOutcome::NoChange} << "" << "";
    QTest::newRow("keypad Enter opens") << "Down Keypad-Enter" << QStringList{"key:Escape"} << "FM72010"
                                        << QList{StatusOutcome::NoChange} << "" << "";
    QTest::newRow("Space opens") << "Down Space" << QStringList{"key:Escape"} << "FM72010"
                                 << QList{StatusOutcome::NoChange} << "" << "";
    QTest::newRow("second Enter reopens, not Sair") << "Down Enter Enter" << QStringList{"key:Escape", setMaria} << "FM72010"
                                                    << QList{StatusOutcome::NoChange, StatusOutcome::InUse} << "FM72010" << "";
    // The board gives no meaning to these; a box must not give them a
    // button's own.
    QTest::newRow("Shift+Space opens nothing") << "Down Shift+Space" << QStringList() << "FM72010" << none << "" << "";
    QTest::newRow("Shift+Right stays on the box") << "Down Right Shift+Right" << QStringList() << "FM72030" << none << "" << "";
    QTest::newRow("held Enter opens nothing more") << "Down Enter held-Enter" << QStringList{"key:Escape"} << "FM72010"
                                                   << QList{StatusOutcome::NoChange} << "" << "";
    QTest::newRow("held Space opens one dialog") << "Down Space held-Space" << QStringList{"key:Escape"} << "FM72010"
                                                 << QList{StatusOutcome::NoChange} << "" << "";
    // Escape closes the dialog; its repeats then reach the board, where
    // Escape would send the focus back to Sair.
    QTest::newRow("held Escape from the dialog leaves the box focused")
        << "Down Enter held-Escape" << QStringList{"key:Escape"} << "FM72010" << QList{StatusOutcome::NoChange} << "" << "";
    QTest::newRow("Tab from a box") << "Down Right Tab" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("Shift+Tab from a box") << "Down Right Shift+Tab" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("Escape from a box") << "Down Right Escape" << QStringList() << "Button1" << none << "" << "";
    QTest::newRow("back in where it went out") << "Down Down Right Escape Up" << QStringList() << "FM72210" << none << "" << "";
    QTest::newRow("click from Sair keeps the focus and the picture")
        << "click:FM72490" << QStringList{"key:Escape"} << "Button1" << QList{StatusOutcome::NoChange} << "" << "FM72490";
    QTest::newRow("click from a box keeps the focus there")
        << "Down Right click:FM72490" << QStringList{"key:Escape"} << "FM72030" << QList{StatusOutcome::NoChange} << "" << "FM72490";
    QTest::newRow("click then OK changes the box, not the focus")
        << "Down click:FM72490" << QStringList{setMaria} << "FM72010" << QList{StatusOutcome::InUse} << "FM72490" << "";
}

void tst_BoxKeys::keys()
{
    QFETCH(QString, input);
    QFETCH(QStringList, scripts);
    QFETCH(QList<StatusOutcome>, outcomes);
    QFETCH(QString, redBox);
    QFETCH(QString, unchangedBox);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    const QImage before = unchangedBox.isEmpty() ? QImage() : program.box(unchangedBox)->grab().toImage();

    QSignalSpy finished(&program.status, &QDialog::finished);
    Player player(program, scripts);
    QVERIFY2(player.play(input), qPrintable(player.failure()));
    QVERIFY2(player.failure().isEmpty(), qPrintable(player.failure()));

    QTEST(focusName(), "focus");
    QList<StatusOutcome> seen;
    for (const QList<QVariant> &signal : finished)
        seen << StatusOutcome(signal.constFirst().toInt());
    QCOMPARE(seen, outcomes);
    for (ColorBox *box : program.channelBoxes())
        QCOMPARE(box->color(), box->objectName() == redBox ? red : lime);
    // Nothing sent the board away.
    QVERIFY(program.board.isVisible());
    QVERIFY(!program.about.isVisible());
    if (!unchangedBox.isEmpty())
        QCOMPARE(largestDifference(program.box(unchangedBox)->grab().toImage(), before), 0);
}

void tst_BoxKeys::markOnLimeAndRed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QColor>("color");

    QTest::newRow("on lime") << "Down" << QStringList() << lime;
    QTest::newRow("on red") << "Down Enter" << QStringList{"click:emUso | type:Maria | key:Return"} << red;
}

void tst_BoxKeys::markOnLimeAndRed()
{
    QFETCH(QString, input);
    QFETCH(QStringList, scripts);
    QFETCH(QColor, color);

    TestProgram program;
    program.board.show();
    QVERIFY(QTest::qWaitForWindowActive(&program.board));
    ColorBox *box = program.box("FM72010");
    ColorBox *unfocused = program.box("FM72030");
    unfocused->setColor(color);

    Player player(program, scripts);
    QVERIFY2(player.play(input), qPrintable(player.failure()));
    QTRY_COMPARE(focusName(), QStringLiteral("FM72010"));
    QCOMPARE(box->color(), color);

    // The two rows inside the border, above and below the caption, in the
    // picture's own pixels: black dashes with the box's colour between them
    // and nothing blended, at any scale. The sides cross the caption and
    // are left out, but for the corners.
    const QImage focused = box->grab().toImage();
    const QImage plain = unfocused->grab().toImage();
    const int scale = qRound(focused.devicePixelRatio());
    const QRect logical = box->rect();
    for (const int row : {1, 2, logical.height() - 3, logical.height() - 2}) {
        int black = 0;
        int colored = 0;
        for (int y = row * scale; y < (row + 1) * scale; ++y) {
            for (int x = scale; x < (logical.width() - 1) * scale; ++x) {
                const QColor seen = focused.pixelColor(x, y);
                QVERIFY2(seen == Qt::black || seen == color,
                         qPrintable(QStringLiteral("blended pixel %1 at (%2, %3)").arg(seen.name()).arg(x).arg(y)));
                black += seen == Qt::black;
                colored += seen == color;
                QCOMPARE(plain.pixelColor(x, y), color);
            }
        }
        QVERIFY2(black >= colored && colored > 0, qPrintable(QStringLiteral("row %1: %2 black, %3 coloured").arg(row).arg(black).arg(colored)));
    }
    for (const QPoint corner : {QPoint(1, 1), QPoint(logical.width() - 2, logical.height() - 2)})
        QCOMPARE(focused.pixelColor(corner * scale), QColor(Qt::black));
}

QTEST_MAIN(tst_BoxKeys)
#include "tst_boxkeys.moc"
