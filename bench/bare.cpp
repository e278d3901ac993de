// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up and memory: the least a Qt Widgets program can
// show, one window with one label, as large as the board and painted the
// board's lime so that the same probe sees it come up.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench_bare"));
    window.setFixedSize(586, 398);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *label = new QLabel(QStringLiteral("72.010"), &window);
    label->move(8, 19);
    window.show();
    return app.exec();
}
