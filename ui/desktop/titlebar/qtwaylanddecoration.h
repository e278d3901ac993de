// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two classes of Qt's Wayland client library that a title bar plugin
// builds on, declared as Qt 6.4 lays them out. Qt keeps them private and
// Debian ships no headers for them: these declarations hold for Qt 6.4
// alone, which is why the build makes the plugin only against Qt 6.4 and
// the program loads it only into the very Qt it was built against. Their
// code is Qt's own; this header is left out of moc.

#include <QEventPoint>
#include <QMargins>
#include <QObject>
#include <QPointF>

class QImage;
class QPaintDevice;
class QWindow;

namespace QtWaylandClient {

class QWaylandInputDevice;
class QWaylandWindow;

class Q_DECL_IMPORT QWaylandAbstractDecoration : public QObject
{
    Q_OBJECT

public:
    enum MarginsType {
        Full,
        ShadowsExcluded,
        ShadowsOnly
    };

    QWaylandAbstractDecoration();
    ~QWaylandAbstractDecoration() override;

    void setWaylandWindow(QWaylandWindow *window);
    QWaylandWindow *waylandWindow() const;

    void update();
    bool isDirty() const;

    virtual QMargins margins(MarginsType marginsType = Full) const = 0;

    QWindow *window() const;
    const QImage &contentImage();

    virtual bool handleMouse(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                             Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
        = 0;
    virtual bool handleTouch(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                             QEventPoint::State state, Qt::KeyboardModifiers modifiers)
        = 0;

protected:
    virtual void paint(QPaintDevice *device) = 0;

    void setMouseButtons(Qt::MouseButtons buttons);

    void startResize(QWaylandInputDevice *inputDevice, Qt::Edges edges, Qt::MouseButtons buttons);
    void startMove(QWaylandInputDevice *inputDevice, Qt::MouseButtons buttons);
    void showWindowMenu(QWaylandInputDevice *inputDevice);

    bool isLeftClicked(Qt::MouseButtons newButtons);
    bool isRightClicked(Qt::MouseButtons newButtons);
    bool isLeftReleased(Qt::MouseButtons newButtons);
};

class Q_DECL_IMPORT QWaylandDecorationPlugin : public QObject
{
    Q_OBJECT

public:
    explicit QWaylandDecorationPlugin(QObject *parent = nullptr);
    ~QWaylandDecorationPlugin() override;

    virtual QWaylandAbstractDecoration *create(const QString &key, const QStringList &parameters) = 0;
};

} // namespace QtWaylandClient
