// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for start-up and memory: the board's own pixels, painted by one
// widget, with the exit button and two hidden windows made before the event
// loop as the program makes its dialog and About window. What the board
// takes beyond this is what its controls and services cost.

#include <QApplication>
#include <QDialog>

#include "floorwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    QDialog dialog(&window);
    QWidget about;
    window.show();
    return app.exec();
}
