// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Sets the default locale and installs Qt's translator inside a static local's initialiser, which
// C++ runs only once.
void usePortuguese()
{
    [[maybe_unused]] static const bool done = [] {
        const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
        QLocale::setDefault(portuguese);
        // Parented to the application, which must already exist: installTranslator() takes no
        // ownership, and the translator has to outlive this block.
        auto *translator = new QTranslator(QCoreApplication::instance());
        // Without Qt's translations installed, its texts stay in English.
        if (translator->load(portuguese, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        return true;
    }();
}
