// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "pictures.h"
#include "platformplugins.h"
#include "program.h"
#include "soleinstance.h"

int main(int argc, char *argv[])
{
    // Without a platform it can start on, Qt aborts with a long message; one
    // line says it better, a missing display included.
    if (const std::optional<QString> missing = missingPlatform(argc, argv)) {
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
