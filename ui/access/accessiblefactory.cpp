// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblefactory.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>

#include "look/colorbox.h"
#include "windows/sobre.h"

namespace {

// A channel box is a button, out of the tab order but reached by the arrow
// keys; a legend box, which nobody listens to, stays a text. Qt's own
// interface for buttons would offer the legend a press and call no box
// focusable.
class ColorBoxAccessible : public QAccessibleWidget
{
public:
    explicit ColorBoxAccessible(ColorBox *box)
        : QAccessibleWidget(box)
    {
    }

    QAccessible::Role role() const override { return box()->takesClicks() ? QAccessible::Button : QAccessible::StaticText; }

    // Qt counts only a widget in the tab order as focusable, and a screen
    // reader does not speak the focus landing on one that is not.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = box()->takesClicks();
        return state;
    }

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

// Qt's own line edit interface reports each text-attribute run as empty, at
// the offset asked about: QAccessibleLineEdit::attributes() sets both ends of
// the run to that offset (src/widgets/accessible/simplewidgets.cpp, Qt 6.4),
// and a screen reader that reads a text run by run then leaves out its last
// character. Its edits also skipped the name rule.
class LineEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The name box has no attributes of its own: one run covers the whole
    // text, whatever the offset.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    QRect characterRect(int offset) const override
    {
        // Measured from where the cursor is drawn, as the line edit shows
        // no other place of its text.
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = edit()->fontMetrics();
        const int cursorX = metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const int left = cursor.x() + metrics.horizontalAdvance(text.left(offset)) - cursorX;
        const QRect onEdit(left, cursor.y(), metrics.horizontalAdvance(text.mid(offset, 1)), cursor.height());
        return QRect(edit()->mapToGlobal(onEdit.topLeft()), onEdit.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint onEdit = edit()->mapFromGlobal(point);
        return edit()->rect().contains(onEdit) ? edit()->cursorPositionAt(onEdit) : -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // Edits go the way typing goes, through the validator, and are heard
    // as typing by whoever follows the line edit's edits.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly() || !edit()->isEnabled())
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
};

// A group titled as its window would be announced twice over ("Status
// panel. Status."): it keeps its title on the screen and no name of its own.
class GroupAccessible : public QAccessibleWidget
{
public:
    explicit GroupAccessible(QGroupBox *group)
        : QAccessibleWidget(group, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *group = static_cast<QGroupBox *>(widget());
        if (t == QAccessible::Name && group->accessibleName().isEmpty())
            return group->title() == group->window()->windowTitle() ? QString() : group->title();
        return QAccessibleWidget::text(t);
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
    // QAbstractButton, QDialog and QWidget.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    if (auto *box = qobject_cast<ColorBox *>(widget))
        return new ColorBoxAccessible(box);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return new LineEditAccessible(edit);
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return new GroupAccessible(group);
    // The About window only says goodbye: as a dialog, a screen reader
    // reads out its texts when it opens.
    if (qobject_cast<TFormSobre *>(widget))
        return new WindowAccessible(widget, QAccessible::Dialog);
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
