// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The windows ask for the faces they were designed with ("Arial Black",
// "Verdana", "MS Sans Serif", "Arial"). Where a face is missing, as on a
// Debian desktop, it is mapped to the closest free face instead of
// fontconfig's regular default, which would turn "Arial Black" light.
void useClosestFaces();

// A font given as "13px Arial Black".
QFont pixelFont(const QString &sizeAndFamily);

// Gives a window and each of its controls the font that its definition names
// in a "pixelFont" property. Fonts in .ui files know point sizes only, and
// these windows are laid out in pixels.
void applyPixelFonts(QWidget &window);
