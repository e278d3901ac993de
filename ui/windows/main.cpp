// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VAZEVUZ_CHECKS_LEAKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAZEVUZ_CHECKS_LEAKS
#endif
#endif
#ifdef VAZEVUZ_CHECKS_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

#include "desktop/accessguard.h"
#include "commandline.h"
#include "pictures/pictures.h"
#include "desktop/platformplugins.h"
#include "program.h"
#include "desktop/soleinstance.h"

namespace {

// However the session bus and a running board behave, the start waits on
// them no longer than this in all, then shows its board, or has had the
// running one come to the front.
constexpr int waitMs = 2000;

// Answers the program's own options; nothing when the board is to start.
std::optional<int> answer(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::read(arguments);
    switch (line.action) {
    case CommandLine::Action::Start:
        return std::nullopt;
    case CommandLine::Action::Help:
        std::fputs(qUtf8Printable(CommandLine::usage()), stdout);
        return EXIT_SUCCESS;
    case CommandLine::Action::Version:
        std::fputs(qUtf8Printable(CommandLine::version()), stdout);
        return EXIT_SUCCESS;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "vazevuz: %s\n%s", qUtf8Printable(line.error), qUtf8Printable(CommandLine::usage()));
        return 2;
    }
    return std::nullopt;
}

// The board and the second start, from the platform's start to the end of
// the event loop; the program's own objects are gone once it returns.
int runBoard(QApplication &app, qint64 waitLeftMs, const QString &activationToken)
{
    SoleInstance sole;
    switch (sole.claim(QDeadlineTimer(waitLeftMs), activationToken)) {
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

    // Before the windows, whose first showing may bring screen readers in.
    guardAccessibility();
    Program program;
    // Once the board's native window exists, which the board makes to place
    // itself: given before, the icon would go to the X server twice as Qt
    // makes the window. The hidden windows take it when they are first shown.
    QApplication::setWindowIcon(pictures::programIcon());
    QObject::connect(&program.board, &TFormPrincipal::closed, &app, &QCoreApplication::quit);

    program.board.show();
    return app.exec();
}

// Qt's Wayland client may hang for good as it disconnects, in every Qt 6
// up to 6.8, the last one measured: its event thread waits in
// wl_display_read_events for a read that another thread prepared and never
// made nor cancelled, while ~QWaylandDisplay waits for the event thread to
// end (EventThread in qwaylanddisplay.cpp hands prepared reads between the
// threads). No QTBUG tells of it. Measured under weston, with the function
// below returning false and the program and weston kept to 2 processors
// (taskset): of 30 starts ended by Sair and the About window's OK, 11 hung
// with Qt 6.4.2 and 11 with Qt 6.8.2, each leaving a process with no
// window; spread over 15 processors, 0 of 20 and 1 of 30. Where the fault is,
// nothing is kept, so the process ends here, before Qt takes the connection
// down; the kernel and the compositor clean up after it. Under a later Qt
// the tear-down runs as Qt means it; should the fault still be there, the
// weston tests, which wait for the process to end after OK, fail at their
// last step in about a third of their runs on a busy 2-processor machine.
constexpr int lastQt6MinorThatHangs = 8;

bool hangsAsItDisconnects()
{
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return false;
    // The Qt the program runs with, which may be newer than the one it was
    // built against.
    const QVersionNumber qt = QLibraryInfo::version();
    return qt.majorVersion() == 6 && qt.minorVersion() <= lastQt6MinorThatHangs;
}

int leave(int status)
{
    if (!hangsAsItDisconnects())
        return status;
#ifdef VAZEVUZ_CHECKS_LEAKS
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything that needs a display: help and version need none. A
    // start from the menu has no arguments, and pays nothing for them.
    if (argc > 1) {
        if (const std::optional<int> status = answer(argc, argv))
            return *status;
    }

    // Without a platform it can start on, Qt aborts with a long message; one
    // line says it better, a missing display included.
    sayMissingPlatformInOneLine();

    // Asked before Qt starts: its own first use of a bus that never answers
    // would wait for good.
    const QDeadlineTimer greeting(waitMs);
    sessionBusAnswers(greeting);
    // Only the waits count, not Qt's own start in between.
    const qint64 waitLeftMs = greeting.remainingTime();
    // Qt keeps the token the launcher gave for the program's own first
    // window; a second start hands it to the running board instead.
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");

    keepReachableByScreenReaders();
    QApplication app(argc, argv);
    return leave(runBoard(app, waitLeftMs, activationToken));
}
