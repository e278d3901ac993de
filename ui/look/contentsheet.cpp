// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contentsheet.h"

#include "faces.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>

namespace {

bool compositorSetsSizes()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// The background from `from`, held by the sheet whatever the window's
// palette becomes around it.
QPalette background(const QPalette &from)
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, from.brush(group, QPalette::Window));
    return palette;
}

// Lets the window manager give a window another size while it keeps it
// maximised or full screen. openbox keeps a window that asks for a fixed
// size at that size in those states too, moved to the corner of the screen
// on black; others size it all the same.
//
// The size is let go only until the window manager has given one, then held
// at that: openbox frames a window that may be resized with a grip, and
// would keep the grip round the board once it lets go of the state. Held,
// the window cannot take its own size back where it was, so it is put back
// there once the state ends.
class ForcedSizeTaker : public QObject
{
public:
    ForcedSizeTaker(QWidget &window, QSize designed)
        : QObject(&window)
        , m_designed(designed)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const bool forced = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        switch (event->type()) {
        case QEvent::WindowStateChange:
            if (forced && window->size() == m_designed) {
                m_taking = true;
                window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else if (!forced && (m_taking || m_held)) {
                window->setFixedSize(m_designed);
                if (m_held)
                    window->setGeometry(QRect(m_ownPlace, m_designed));
                m_taking = m_held = false;
            }
            break;
        case QEvent::Resize:
            if (m_taking && window->size() != m_designed) {
                m_taking = false;
                m_held = true;
                window->setFixedSize(window->size());
            }
            break;
        case QEvent::Move:
            if (!forced && !m_taking && !m_held)
                m_ownPlace = window->geometry().topLeft();
            break;
        default:
            break;
        }
        return false;
    }

private:
    const QSize m_designed;
    QPoint m_ownPlace;
    bool m_taking = false;
    bool m_held = false;
};

} // namespace

ContentSheet::ContentSheet(QWidget &window)
    : QWidget(&window)
{
    setObjectName(QStringLiteral("contentSheet"));
    setFixedSize(window.size());
    // A window of its own colour keeps it; the others show the desktop's.
    if (window.palette().isBrushSet(QPalette::Active, QPalette::Window))
        m_ownBackground = background(window.palette());
    showBackground();
    setAutoFillBackground(true);
}

void ContentSheet::changeEvent(QEvent *event)
{
    // A new desktop palette reaches the sheet as a change of the window's.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        showBackground();
    QWidget::changeEvent(event);
}

void ContentSheet::showBackground()
{
    const QPalette wanted = m_ownBackground.value_or(background(QGuiApplication::palette()));
    // Setting it brings another palette change, which then finds it set.
    if (palette().brush(QPalette::Window) != wanted.brush(QPalette::Window)
        || palette().brush(QPalette::Inactive, QPalette::Window) != wanted.brush(QPalette::Inactive, QPalette::Window))
        setPalette(wanted);
}

QWidget &ContentSheet::finish(QWidget &window)
{
    applyPixelFonts(window);
    ContentSheet &sheet = sheetFor(window);
    // Under Wayland the window takes every size from its designed one up.
    // Elsewhere it asks to keep its size, and a window manager that forces
    // another one on it all the same finds the sheet ready.
    if (compositorSetsSizes())
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return sheet;
}

ContentSheet &ContentSheet::sheetFor(QWidget &window)
{
    // Taken before the sheet joins them; the list runs from the bottom of the
    // stacking order to the top, and each control moved goes on top.
    const QList<QWidget *> controls = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Moving a control takes the window's focus from it; it gets it back.
    QWidget *const focus = window.focusWidget();
    auto *sheet = new ContentSheet(window);
    for (QWidget *control : controls) {
        // Windows of their own, like a dialog kept above this one, stay.
        if (control->isWindow())
            continue;
        const bool hidden = control->isHidden();
        control->setParent(sheet);
        control->setHidden(hidden);
    }
    if (focus)
        focus->setFocus();

    const QColor surround = window.property("surroundColor").value<QColor>();
    if (surround.isValid()) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, surround);
        window.setPalette(palette);
        if (!compositorSetsSizes())
            new ForcedSizeTaker(window, window.maximumSize());
    }
    auto *layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet, 0, 0, Qt::AlignCenter);
    return *sheet;
}
