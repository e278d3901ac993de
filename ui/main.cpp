// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>

#include "pictures.h"
#include "platformplugins.h"
#include "program.h"
#include "soleinstance.h"

namespace {

// However the bus behaves, the start waits on it no longer than this in
// all, then shows its board, or has had the running one come to the front.
constexpr int busWaitMs = 2000;

} // namespace

int main(int argc, char *argv[])
{
    // Without a platform it can start on, Qt aborts with a long message; one
    // line says it better, a missing display included.
    sayMissingPlatformInOneLine();

    // Asked before Qt starts: its own first use of a bus that never answers
    // would wait for good.
    const QDeadlineTimer greeting(busWaitMs);
    const QString busAddress = answeringSessionBus(greeting);
    // Only the waits on the bus count, not Qt's own start in between.
    const qint64 busWaitLeftMs = greeting.remainingTime();
    // Qt keeps the token the launcher gave for the program's own first
    // window; a second start hands it to the running board instead.
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");

    QApplication app(argc, argv);
    SoleInstance sole;
    switch (sole.claim(busAddress, QDeadlineTimer(busWaitLeftMs), activationToken)) {
    case SoleInstance::Start::Alone:
        break;
    case SoleInstance::Start::AlreadyRunning:
        return EXIT_SUCCESS;
    case SoleInstance::Start::AlreadyRunningNotRaised:
        std::fputs("vazevuz: Vazevuz is already running here, but this desktop does not let it come to the front; "
                   "switch to its window\n",
                   stderr);
        return EXIT_SUCCESS;
    }
    // The trailing blank is part of the name: it is the title the task bar
    // shows, and the window manager's class name keeps it too.
    QApplication::setApplicationName(QStringLiteral("Vazevuz "));
    QApplication::setApplicationVersion(QStringLiteral(VAZEVUZ_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vazevuz"));

    Program program;
    // Once the board's native window exists, which the board makes to place
    // itself: given before, the icon would go to the X server twice as Qt
    // makes the window. The hidden windows take it when they are first shown.
    QApplication::setWindowIcon(pictures::programIcon());
    QObject::connect(&program.board, &TFormPrincipal::closed, &app, &QCoreApplication::quit);

    program.board.show();
    return app.exec();
}
