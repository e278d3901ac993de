// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a Qt program (LD_PRELOAD), ends it the moment its window
// has handed its first finished picture to the window system, so that a count of the
// instructions it ran (valgrind) covers start-up to first paint and nothing
// after.
//
//   BENCH_PAINT_TITLE  the window's title
//   BENCH_PAINT_AT     X,Y in the window, BENCH_PAINT_RGB RRGGBB: the colour
//                      that point shows once the picture is finished
//
// Every widget window reaches the screen through QBackingStore::flush, a call
// from QtWidgets into QtGui and so one the dynamic linker lets a preloaded
// library take over. This one passes each flush on, then looks at the picture
// just sent: once the named window is exposed and the backing store holds the
// colour at the point, the process ends with _exit(0), running no handler
// and no destructor that would count as start-up. Until then, nothing changes
// for the program. These are the probe's own criteria, so both measures
// stop at the same picture.

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QPoint>
#include <QRegion>
#include <QWindow>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Target {
    QString title;
    QPoint at;
    QRgb rgb = 0;
};

Target readTarget()
{
    Target target;
    target.title = QString::fromLocal8Bit(qgetenv("BENCH_PAINT_TITLE"));
    int x = 0;
    int y = 0;
    if (std::sscanf(qgetenv("BENCH_PAINT_AT").constData(), "%d,%d", &x, &y) == 2)
        target.at = QPoint(x, y);
    target.rgb = static_cast<QRgb>(qgetenv("BENCH_PAINT_RGB").toUInt(nullptr, 16));
    return target;
}

bool showsTarget(QBackingStore *store, const QWindow *window)
{
    static const Target target = readTarget();
    if (!window->isTopLevel() || !window->isExposed() || window->title() != target.title)
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    const QPoint pixel = target.at * image->devicePixelRatio();
    return image->valid(pixel) && (image->pixel(pixel) & 0xffffff) == target.rgb;
}

using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);

Flush realFlush()
{
    static const auto flush = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (!flush) {
        std::fputs("bench_firstpaint: QBackingStore::flush not found\n", stderr);
        std::abort();
    }
    return flush;
}

} // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    realFlush()(this, region, window, offset);
    if (showsTarget(this, window ? window : this->window()))
        _exit(0);
}
