#include "faces.h"

#include <QFont>
#include <QFontDatabase>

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
    for (const Substitute &s : substitutes) {
        const QString family = QString::fromLatin1(s.family);
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitution(family, QString::fromLatin1(s.face));
    }
}
