// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDeadlineTimer>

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

// Qt 6.4's Wayland client may hang for good as it disconnects: its event
// thread waits in wl_display_read_events on a read that the main thread had
// prepared, while the main thread waits for that thread to end. On a busy
// machine the About window's OK then left the process running with no
// window. Nothing is kept, so under Wayland the process ends here, before
// Qt takes the connection down; the kernel and the compositor clean up
// after it.
int leave(int status)
{
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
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
