// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Without a platform it can start on, Qt aborts in QApplication's
// constructor with a long message about reinstalling; the program says why
// in one line instead and ends with status 1. Called before the application
// object exists: Qt's messages wait until the application has its platform,
// then go on unchanged to the handler there was before.
void sayMissingPlatformInOneLine();

// Why Qt found no platform to start on, in one line, from the messages Qt
// gave on the way, in their order; waylandDisplay is the display Qt's
// Wayland plugins try.
QString missingPlatform(const QStringList &qtMessages, const QString &waylandDisplay);
