// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The program's own options, read before the application object exists:
// --help and --version answer without a display, and a mistyped option
// is refused before anything starts. Qt's own options (-platform, -display,
// -style...) are let through for the application object to take.
struct CommandLine {
    enum class Action {
        Start,
        Help,
        Version,
        Refuse,
    };
    Action action = Action::Start;
    // Refuse: what is wrong, in one line.
    QString error;

    // arguments[0] is the program, as in argv.
    static CommandLine read(const QStringList &arguments);
    static QString usage();
    static QString version();
};
