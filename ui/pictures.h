#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The pictures carried inside the program. Each is decoded once, on first
// use, and shared by every control that shows it; a picture that does not
// decode stops the program with a message rather than leave a window blank.
namespace pictures {

enum class Picture { Sky, Crystal, OkGlyph, ProgramIcon, Photo };

QString resourcePath(Picture picture);
QImage decode(Picture picture);

const QPixmap &sky();
const QPixmap &crystal();     // white keyed out
const QIcon &okGlyph();       // enabled and disabled check marks
const QIcon &programIcon();
const QPixmap &photo();

} // namespace pictures
