// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contentsheet.h"

#include <QGridLayout>
#include <QGuiApplication>

namespace {

bool compositorSetsSizes()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// The window's own background, held by the sheet even when the window's
// palette changes around it.
QPalette ownBackground(const QPalette &windowPalette)
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, windowPalette.brush(group, QPalette::Window));
    return palette;
}

} // namespace

ContentSheet::ContentSheet(QWidget &window)
    : QWidget(&window)
{
    setObjectName(QStringLiteral("contentSheet"));
    setFixedSize(window.size());
    setPalette(ownBackground(window.palette()));
    setAutoFillBackground(true);
}

void ContentSheet::hold(QWidget &window)
{
    if (compositorSetsSizes())
        acceptAnySize(window);
}

ContentSheet &ContentSheet::acceptAnySize(QWidget &window)
{
    // Taken before the sheet joins them; the list runs from the bottom of the
    // stacking order to the top, and each control moved goes on top.
    const QList<QWidget *> controls = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    auto *sheet = new ContentSheet(window);
    for (QWidget *control : controls) {
        // Windows of their own, like a dialog kept above this one, stay.
        if (control->isWindow())
            continue;
        const bool hidden = control->isHidden();
        control->setParent(sheet);
        control->setHidden(hidden);
    }

    const QColor surround = window.property("surroundColor").value<QColor>();
    if (surround.isValid()) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, surround);
        window.setPalette(palette);
    }
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet, 0, 0, Qt::AlignCenter);
    return *sheet;
}
