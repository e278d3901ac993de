// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// A font given as "13px Arial Black", in the face that stands in for that
// family on this machine: the family itself where it is installed, else the
// closest free face that is. The windows ask for the faces they were
// designed with ("Arial Black", "Verdana", "MS Sans Serif", "Arial"), which
// a Debian desktop seldom has; naming the installed face at once spares Qt
// a fontconfig fallback search for every missing family.
//
// Anything else stops the program with a message: the windows' own
// definitions are the only callers, so that is a slip of ours.
QFont pixelFont(const QString &sizeAndFamily);

// The faces that stand in for a family the windows name, the family itself
// first, then the closest first; nothing for any other family.
QStringList standInFaces(QStringView family);

struct SizedFamily {
    int pixels = 0;
    QString family;
};
// "13px Arial Black" read as 13 pixels of "Arial Black"; nothing for any
// other form ("13pt Arial", "13px", "").
std::optional<SizedFamily> parsePixelFont(QStringView sizeAndFamily);

// Gives a window and each of its controls the font that its definition names
// in a "pixelFont" property. Fonts in .ui files know point sizes only, and
// these windows are laid out in pixels.
void applyPixelFonts(QWidget &window);
