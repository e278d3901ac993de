// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblefactory.h"

#include <QAccessibleWidget>
#include <QDialog>

#include "colorbox.h"

namespace {

// A channel box is a button that takes no focus; a legend box, which nobody
// listens to, stays a text.
class ColorBoxAccessible : public QAccessibleWidget
{
public:
    explicit ColorBoxAccessible(ColorBox *box)
        : QAccessibleWidget(box)
    {
    }

    QAccessible::Role role() const override { return box()->takesClicks() ? QAccessible::Button : QAccessible::StaticText; }

    QString text(QAccessible::Text t) const override
    {
        // A legend box has no name of its own: its caption says it.
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return box()->takesClicks() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &actionName) override
    {
        // Queued: the click runs the dialog modally, and the screen reader
        // that asked for the action waits for its answer until then.
        if (actionName == pressAction() && box()->takesClicks())
            QMetaObject::invokeMethod(box(), &ColorBox::click, Qt::QueuedConnection);
    }

private:
    ColorBox *box() const { return static_cast<ColorBox *>(widget()); }
};

// Qt reports a window made from a plain QWidget as a filler, and a dialog
// without its modality.
class WindowAccessible : public QAccessibleWidget
{
public:
    WindowAccessible(QWidget *window, QAccessible::Role role)
        : QAccessibleWidget(window, role)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

bool madeStraightFrom(const QObject &object, const QMetaObject &base)
{
    return object.metaObject()->superClass() == &base;
}

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    // Asked once per class of the object's ancestry, most derived first:
    // answering for the object's own class comes before Qt's interfaces for
    // QLabel, QDialog and QWidget.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    if (auto *box = qobject_cast<ColorBox *>(widget))
        return new ColorBoxAccessible(box);
    if (qobject_cast<QDialog *>(widget) && madeStraightFrom(*widget, QDialog::staticMetaObject))
        return new WindowAccessible(widget, QAccessible::Dialog);
    if (widget->windowType() == Qt::Window && madeStraightFrom(*widget, QWidget::staticMetaObject))
        return new WindowAccessible(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&accessibleInterface);
        return true;
    }();
}
