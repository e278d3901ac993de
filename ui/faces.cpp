// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

namespace {

struct Substitute {
    const char *family;
    const char *face;
};

// Inter Black is as heavy and nearly as wide as Arial Black; Liberation Sans
// has Arial's metrics; DejaVu Sans shares Verdana's wide, open shapes.
constexpr Substitute substitutes[] = {
    {"Arial Black", "Inter Black"},
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
};

} // namespace

void useClosestFaces()
{
    // The list of installed families, not QFontDatabase::hasFamily(): for a
    // missing family that asks fontconfig for aliases, about a twentieth of
    // the whole start-up.
    const QStringList installed = QFontDatabase::families();
    for (const Substitute &s : substitutes) {
        const QString family = QString::fromLatin1(s.family);
        if (!installed.contains(family))
            QFont::insertSubstitution(family, QString::fromLatin1(s.face));
    }
}

QFont pixelFont(const QString &sizeAndFamily)
{
    const qsizetype space = sizeAndFamily.indexOf(u' ');
    QFont font(sizeAndFamily.mid(space + 1));
    font.setPixelSize(QStringView(sizeAndFamily).left(space).chopped(2).toInt());
    return font;
}

void applyPixelFonts(QWidget &window)
{
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : widgets) {
        const QVariant font = widget->property("pixelFont");
        if (font.isValid())
            widget->setFont(pixelFont(font.toString()));
    }
}
