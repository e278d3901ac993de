// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "pictures.h"
#include "platformplugins.h"
#include "program.h"
#include "soleinstance.h"

namespace {

// Without a display Qt aborts with a long message; one line says it better.
bool displayMissing()
{
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return !platformChosen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (displayMissing()) {
        std::fputs("vazevuz: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return EXIT_FAILURE;
    }
    if (const std::optional<QString> missing = missingPlatform()) {
        std::fprintf(stderr, "vazevuz: %s\n", qUtf8Printable(*missing));
        return EXIT_FAILURE;
    }

    QApplication app(argc, argv);
    SoleInstance sole;
    if (sole.claim() == SoleInstance::Start::AlreadyRunning)
        return EXIT_SUCCESS;
    // The trailing blank is part of the name: it is the title the task bar
    // shows, and the window manager's class name keeps it too.
    QApplication::setApplicationName(QStringLiteral("Vazevuz "));
    QApplication::setApplicationVersion(QStringLiteral(VAZEVUZ_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vazevuz"));
    QApplication::setWindowIcon(pictures::programIcon());

    Program program;
    QObject::connect(&program.board, &TFormPrincipal::closed, &app, &QCoreApplication::quit);

    program.board.show();
    return app.exec();
}
