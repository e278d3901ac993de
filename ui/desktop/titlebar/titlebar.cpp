// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The title bar Qt draws round the program's windows when the Wayland
// compositor leaves that to the program. Qt's own draws minimise, maximise
// and close on every window; this one draws only the buttons a window's
// flags ask for, so that the status dialog and the About window show their
// title alone, and offers a window menu only to a window with a system menu.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWindow>

#include <algorithm>

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

// Qt's own measures, so that a window looks the same size under either.
constexpr QMargins frame{3, 30, 3, 3};
constexpr qreal buttonSize = 18;
constexpr qreal buttonSpacing = 5;
constexpr qreal buttonsRightMargin = 8;
constexpr qreal iconSize = 22;
constexpr int titlePixels = 14;

enum class Button {
    None,
    Close,
    Maximise,
    Minimise
};

class TitleBar : public QWaylandAbstractDecoration
{
protected:
    QMargins margins(MarginsType type) const override { return type == ShadowsOnly ? QMargins() : frame; }
    void paint(QPaintDevice *device) override;
    bool handleMouse(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    bool handleTouch(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                     QEventPoint::State state, Qt::KeyboardModifiers modifiers) override;

private:
    // The buttons the window's flags ask for, from the right edge inwards.
    QList<Button> buttons() const;
    QRectF buttonRect(int fromRight) const;
    Button buttonAt(QPointF local) const;
    bool blocked() const;
    QColor foreground() const;
    void press(Button button);
    void drawButton(QPainter &painter, Button button, QRectF rect) const;

    // The window with its frame, in the surface's coordinates, in which
    // input comes: as painted last, which Qt does before the window shows.
    QRectF frameRect() const { return QRectF(QPointF(), m_frameSize); }

    Button m_pressed = Button::None;
    QSizeF m_frameSize;
};

QList<Button> TitleBar::buttons() const
{
    const Qt::WindowFlags flags = window()->flags();
    // Without CustomizeWindowHint a window gets every button Qt gives it.
    const bool custom = flags & Qt::CustomizeWindowHint;
    const bool fixedSize = window()->minimumSize() == window()->maximumSize();
    QList<Button> shown;
    if (!custom || (flags & Qt::WindowCloseButtonHint))
        shown.append(Button::Close);
    if ((!custom || (flags & Qt::WindowMaximizeButtonHint)) && !fixedSize)
        shown.append(Button::Maximise);
    if (!custom || (flags & Qt::WindowMinimizeButtonHint))
        shown.append(Button::Minimise);
    return shown;
}

QRectF TitleBar::buttonRect(int fromRight) const
{
    const qreal right = frameRect().right() - buttonsRightMargin;
    return {right - buttonSize * (fromRight + 1) - buttonSpacing * fromRight, (frame.top() - buttonSize) / 2,
            buttonSize, buttonSize};
}

Button TitleBar::buttonAt(QPointF local) const
{
    const QList<Button> shown = buttons();
    for (int i = 0; i < shown.size(); ++i) {
        if (buttonRect(i).contains(local))
            return shown[i];
    }
    return Button::None;
}

QColor TitleBar::foreground() const
{
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    if (window()->isActive())
        return text;
    // Greyed towards the bar, yet still easy to read, on a light palette as
    // on a dark one: the palette's own greyed text is too faint for a title.
    const QColor bar = palette.color(QPalette::Active, QPalette::Window);
    constexpr float kept = 0.55F;
    return QColor::fromRgbF(text.redF() * kept + bar.redF() * (1 - kept), text.greenF() * kept + bar.greenF() * (1 - kept),
                            text.blueF() * kept + bar.blueF() * (1 - kept));
}

bool TitleBar::blocked() const
{
    // A window a modal dialog blocks takes no input, its buttons included;
    // the press goes to the compositor, which activates it, and the program
    // brings the dialog back.
    const QWindow *modal = QGuiApplication::modalWindow();
    return modal && modal != window();
}

void TitleBar::press(Button button)
{
    if (blocked())
        return;
    QWindow *target = window();
    switch (button) {
    case Button::Close:
        // Once this event is done with: closing may hide the window whose
        // input is being handled.
        QMetaObject::invokeMethod(target, &QWindow::close, Qt::QueuedConnection);
        break;
    case Button::Maximise:
        target->setWindowStates(target->windowStates() ^ Qt::WindowMaximized);
        break;
    case Button::Minimise:
        target->setWindowState(Qt::WindowMinimized);
        break;
    case Button::None:
        break;
    }
}

void TitleBar::paint(QPaintDevice *device)
{
    // The paint device is scaled for the screen, not for QT_SCALE_FACTOR.
    m_frameSize = QSizeF(device->width(), device->height()) / device->devicePixelRatioF();
    const QColor background = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    const QColor text = foreground();
    const QRectF whole = frameRect();
    const QRectF content = whole.marginsRemoved(frame.toMarginsF());

    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the frame: the content draws itself.
    QPainterPath around;
    around.addRoundedRect(whole, 3, 3);
    QPainterPath hole;
    hole.addRect(content);
    painter.fillPath(around - hole, background);
    // An edge that stands out from the window and from what lies behind it,
    // light or dark.
    QColor edge = text;
    edge.setAlphaF(0.3);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    qreal titleLeft = frame.left() + buttonSpacing;
    // The window menu's icon, on a window that has one.
    if (window()->flags() & Qt::WindowSystemMenuHint) {
        const QIcon icon = window()->icon().isNull() ? QGuiApplication::windowIcon() : window()->icon();
        if (!icon.isNull()) {
            const QRectF iconRect(titleLeft, (frame.top() - iconSize) / 2, iconSize, iconSize);
            icon.paint(&painter, iconRect.toRect());
            titleLeft = iconRect.right() + buttonSpacing;
        }
    }

    const QList<Button> shown = buttons();
    for (int i = 0; i < shown.size(); ++i)
        drawButton(painter, shown[i], buttonRect(i));

    const qreal buttonsLeft = shown.isEmpty() ? whole.right() - buttonsRightMargin : buttonRect(int(shown.size()) - 1).left();
    const qreal titleRight = buttonsLeft - buttonSpacing;
    QFont font = QGuiApplication::font();
    font.setPixelSize(titlePixels);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(text);
    // Centred on the whole bar, as far as the icon and buttons let it be.
    const QFontMetricsF metrics(font);
    const QString title = metrics.elidedText(window()->title(), Qt::ElideRight, titleRight - titleLeft);
    const qreal width = metrics.horizontalAdvance(title);
    const qreal left = std::clamp((whole.width() - width) / 2, titleLeft, std::max(titleLeft, titleRight - width));
    painter.drawText(QRectF(left, 0, width + 1, frame.top()), Qt::AlignLeft | Qt::AlignVCenter, title);
}

void TitleBar::drawButton(QPainter &painter, Button button, QRectF rect) const
{
    painter.save();
    QPen pen = painter.pen();
    pen.setColor(foreground());
    pen.setWidthF(2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF glyph = rect.adjusted(5, 5, -5, -5);
    switch (button) {
    case Button::Close:
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.bottomLeft(), glyph.topRight());
        break;
    case Button::Maximise:
        pen.setWidthF(1.5);
        painter.setPen(pen);
        painter.drawRect(glyph);
        break;
    case Button::Minimise:
        painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        break;
    case Button::None:
        break;
    }
    painter.restore();
}

bool TitleBar::handleMouse(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &,
                           Qt::MouseButtons mouseButtons, Qt::KeyboardModifiers)
{
    if (frameRect().marginsRemoved(frame.toMarginsF()).contains(local)) {
        m_pressed = Button::None;
        setMouseButtons(mouseButtons);
        return false;
    }
    const Button button = buttonAt(local);
    if (isLeftClicked(mouseButtons)) {
        m_pressed = button;
        // Anywhere else on the frame a press moves the window: the windows
        // keep their size, so the edges do not resize.
        if (button == Button::None)
            startMove(inputDevice, mouseButtons);
    } else if (isLeftReleased(mouseButtons)) {
        if (button != Button::None && button == m_pressed)
            press(button);
        m_pressed = Button::None;
    } else if (isRightClicked(mouseButtons) && local.y() < frame.top()
               && (window()->flags() & Qt::WindowSystemMenuHint)) {
        showWindowMenu(inputDevice);
    }
    setMouseButtons(mouseButtons);
    return true;
}

bool TitleBar::handleTouch(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &,
                           QEventPoint::State state, Qt::KeyboardModifiers)
{
    if (state != QEventPoint::Pressed || frameRect().marginsRemoved(frame.toMarginsF()).contains(local))
        return false;
    const Button button = buttonAt(local);
    if (button != Button::None)
        press(button);
    else
        startMove(inputDevice, Qt::LeftButton);
    return true;
}

} // namespace

class TitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "titlebar.json")

public:
    QWaylandAbstractDecoration *create(const QString &, const QStringList &) override { return new TitleBar; }
};

#include "titlebar.moc"
