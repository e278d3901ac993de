// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "faces.h"

#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <span>

namespace {

struct Face {
    const char *family;
    QFont::Weight weight = QFont::Normal;
    int stretch = QFont::AnyStretch;
};

// DejaVu Sans at nine tenths of its width: its condensed face where that is
// installed, else the regular one narrowed.
constexpr int arialWidth = 90;

// Each family the windows name, then the faces that stand in for it, closest
// first. Arial Black is a heavy face: Inter Black is as heavy and nearly as
// wide, and DejaVu Sans Bold, where neither is installed, keeps the captions
// bold rather than regular. Liberation Sans has Arial's metrics; DejaVu Sans,
// which nearly every Debian desktop has, shares Verdana's wide, open shapes
// and, narrowed, takes about Arial's room, which the windows were laid out
// for.
constexpr Face arialBlack[] = {{"Arial Black", QFont::Black}, {"Inter Black", QFont::Black}, {"DejaVu Sans", QFont::Bold}};
constexpr Face arial[] = {{"Arial"}, {"Liberation Sans"}, {"DejaVu Sans", QFont::Normal, arialWidth}};
constexpr Face msSansSerif[] = {{"MS Sans Serif"}, {"Arial"}, {"Liberation Sans"}, {"DejaVu Sans", QFont::Normal, arialWidth}};
constexpr Face verdana[] = {{"Verdana"}, {"DejaVu Sans"}};
constexpr std::span<const Face> designedFamilies[] = {arialBlack, arial, msSansSerif, verdana};

std::span<const Face> facesFor(QStringView family)
{
    for (const std::span<const Face> faces : designedFamilies) {
        if (family == QLatin1StringView(faces.front().family))
            return faces;
    }
    return {};
}

Face installedFace(QStringView family)
{
    const std::span<const Face> faces = facesFor(family);
    if (faces.empty())
        return {nullptr};
    // The list of installed families, not QFontDatabase::hasFamily(): for a
    // missing family that asks fontconfig for aliases.
    static const QStringList installed = QFontDatabase::families();
    for (const Face &face : faces) {
        if (installed.contains(QLatin1StringView(face.family)))
            return face;
    }
    // Nothing close is installed: Qt's own fallback, at the right weight.
    return faces.front();
}

} // namespace

QStringList standInFaces(QStringView family)
{
    QStringList names;
    for (const Face &face : facesFor(family))
        names.append(QString::fromLatin1(face.family));
    return names;
}

std::optional<SizedFamily> parsePixelFont(QStringView sizeAndFamily)
{
    // "<pixels>px <family>", nothing else: a point size or a missing part is
    // a slip in a window's definition, not something to guess at.
    const qsizetype space = sizeAndFamily.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const QStringView size = sizeAndFamily.left(space);
    const QStringView family = sizeAndFamily.mid(space + 1).trimmed();
    if (!size.endsWith(u"px") || family.isEmpty())
        return std::nullopt;
    const QStringView digits = size.chopped(2);
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    const int pixels = allDigits ? digits.toInt() : 0;
    if (pixels <= 0)
        return std::nullopt;
    return SizedFamily{pixels, family.toString()};
}

QFont pixelFont(const QString &sizeAndFamily)
{
    const std::optional<SizedFamily> parsed = parsePixelFont(sizeAndFamily);
    if (!parsed)
        qFatal("pixelFont: \"%s\" is not of the form \"13px Arial\"", qUtf8Printable(sizeAndFamily));
    const Face face = installedFace(parsed->family);
    QFont font(face.family ? QString::fromLatin1(face.family) : parsed->family);
    font.setWeight(face.weight);
    // Set even when any width will do, so that a narrowed face of the
    // window does not narrow the controls inside it.
    font.setStretch(face.stretch);
    font.setPixelSize(parsed->pixels);
    return font;
}

void applyPixelFonts(QWidget &window)
{
    // Each control after the controls inside it and the window last: a
    // font then reaches only the controls that name none, where the other
    // way round every control's font would change twice.
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget) {
        const QVariant font = (*widget)->property("pixelFont");
        if (font.isValid())
            (*widget)->setFont(pixelFont(font.toString()));
    }
}
