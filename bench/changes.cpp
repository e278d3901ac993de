// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of using the board for a long day: channel changes made through
// the real windows, as a person makes them, on Qt's offscreen platform.
//
// usage: bench_changes [CHANGES]          (10000 when not given)
//
// A change is a click on a box, which opens the status dialog, a choice, a
// typed name and Enter. Changes alternate, pass by pass over the fifty
// boxes, between taking the channels (Em Uso and a name) and freeing them
// (Livre; the name box is closed then, so nothing is typed). Prints the mean
// time per change and the resident memory before and after; exits 1 if any
// change does not show on the board, or if memory grows by more than 2 MiB.

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "look/colorbox.h"
#include "windows/program.h"

namespace {

constexpr int warmUpChanges = 100;
constexpr long allowedGrowthKib = 2048;

long residentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// A radio button takes clicks on its circle and caption only.
void clickRadio(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    QCoreApplication::processEvents();
}

void typeText(QWidget *target, const QString &text)
{
    // One key event per character, carrying it: QTest::keyClicks cannot
    // send accented letters.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

class Bench
{
public:
    Bench()
    {
        for (ColorBox *box : m_board.findChildren<ColorBox *>()) {
            if (box->objectName().startsWith(u"FM"))
                m_boxes << box;
        }
        // FM72010 ... FM72990: by name is by channel.
        std::sort(m_boxes.begin(), m_boxes.end(),
                  [](const ColorBox *a, const ColorBox *b) { return a->objectName() < b->objectName(); });
        m_emUso = m_status.findChild<QRadioButton *>(QStringLiteral("emUso"));
        m_livre = m_status.findChild<QRadioButton *>(QStringLiteral("Livre"));
        m_nome = m_status.findChild<QWidget *>(QStringLiteral("Nome"));
    }

    bool ready() const { return m_boxes.size() == 50 && m_emUso && m_livre && m_nome; }

    bool show()
    {
        m_board.show();
        return QTest::qWaitForWindowExposed(&m_board);
    }

    // Returns an empty string, or what went wrong.
    QString change(int number)
    {
        ColorBox *box = m_boxes[number % 50];
        const bool taking = (number / 50) % 2 == 0;
        // Within 20 characters, with letters beyond ASCII.
        const QString name = QStringLiteral("João %1 Gonçalves").arg(number, 5, 10, QLatin1Char('0'));
        bool acted = false;
        QString failure;
        QTimer::singleShot(0, &m_status, [&] {
            acted = true;
            if (taking) {
                // Through Livre: Em Uso empties the name box only when it
                // was not chosen already.
                clickRadio(m_livre);
                clickRadio(m_emUso);
                if (m_status.focusWidget() != m_nome)
                    failure = QStringLiteral("Em Uso left the focus out of the name box");
                typeText(m_nome, name);
            } else {
                clickRadio(m_livre);
            }
            QTest::keyClick(m_status.focusWidget() ? m_status.focusWidget() : &m_status, Qt::Key_Return);
        });
        QTest::mouseClick(box, Qt::LeftButton);
        if (!acted)
            return QStringLiteral("the dialog did not open");
        forgetStaleFocusConnection();
        if (!failure.isEmpty())
            return failure;
        if (m_status.isVisible())
            return QStringLiteral("Enter did not close the dialog");
        const QColor expected = taking ? QColor(255, 0, 0) : QColor(0, 255, 0);
        if (box->color() != expected)
            return QStringLiteral("%1 is %2, not %3").arg(box->objectName(), box->color().name(), expected.name());
        if (taking && !box->toolTip().contains(name))
            return QStringLiteral("%1 does not show %2").arg(box->objectName(), name);
        return {};
    }

private:
    // On the offscreen platform nothing takes the activation back from the
    // hidden dialog, and Qt (6.4) ties the dialog's window to the
    // application's focus tracking again at every opening without untying
    // it: a signal connection or two, some 90 bytes each, a change, which
    // under X never pile up. That is Qt's offscreen bookkeeping, not the
    // program's, and it would hide a real leak of the same size.
    void forgetStaleFocusConnection()
    {
        if (QWindow *window = m_status.windowHandle(); window && !m_status.isVisible()) {
            QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject *)), qApp,
                                SLOT(_q_updateFocusObject(QObject *)));
        }
    }

    Program m_program;
    TFormPrincipal &m_board = m_program.board;
    TFormStatus &m_status = m_program.status;
    QList<ColorBox *> m_boxes;
    QRadioButton *m_emUso = nullptr;
    QRadioButton *m_livre = nullptr;
    QWidget *m_nome = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (changes <= 0) {
        std::fputs("usage: bench_changes [CHANGES]\n", stderr);
        return 2;
    }

    Bench bench;
    if (!bench.ready()) {
        std::fputs("bench_changes: the board or the dialog lacks its controls\n", stderr);
        return 1;
    }
    if (!bench.show()) {
        std::fputs("bench_changes: the board did not come up\n", stderr);
        return 1;
    }
    const long startKib = residentKib();

    // Each change starts from the program's own event loop, as a click does,
    // and returns to it: whatever Qt leaves for that loop is done between
    // changes, as in the program, rather than piling up.
    const int total = warmUpChanges + changes;
    int done = 0;
    long beforeKib = 0;
    QElapsedTimer timer;
    int status = 0;
    std::function<void()> next = [&] {
        if (done == warmUpChanges) {
            // The first openings allocate what every later one reuses: the
            // dialog's window, its backing store, the glyphs of the names.
            beforeKib = residentKib();
            timer.start();
        }
        if (const QString why = bench.change(done); !why.isEmpty()) {
            std::fprintf(stderr, "bench_changes: change %d: %s\n", done, qPrintable(why));
            status = 1;
            QCoreApplication::exit(1);
            return;
        }
        if (++done == total) {
            QCoreApplication::exit(0);
            return;
        }
        QMetaObject::invokeMethod(&app, next, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&app, next, Qt::QueuedConnection);
    app.exec();
    if (status != 0)
        return status;
    const qint64 elapsedNs = timer.nsecsElapsed();
    QCoreApplication::processEvents();
    const long afterKib = residentKib();

    const long growthKib = afterKib - beforeKib;
    std::printf("changes=%d mean_us=%.1f rss_start_kib=%ld rss_before_kib=%ld rss_after_kib=%ld growth_kib=%ld\n",
                changes, elapsedNs / 1000.0 / changes, startKib, beforeKib, afterKib, growthKib);
    if (growthKib > allowedGrowthKib) {
        std::fprintf(stderr, "bench_changes: memory grew by %ld KiB over %d changes (at most %ld allowed)\n",
                     growthKib, changes, allowedGrowthKib);
        return 1;
    }
    return 0;
}
