// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boxkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <optional>

#include "look/colorbox.h"

namespace {

// The keypad's arrows, Home and End move as the others do.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent &key)
{
    return key.modifiers() & ~Qt::KeypadModifier;
}

// The keypad flag is stripped before the comparison, so a keypad Right counts as an arrow while
// Shift+Right does not.
bool isArrow(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return modifiersOf(key) == Qt::NoModifier;
    default:
        return false;
    }
}

// An empty result covers both keys that move nothing and modified ones, and lets boxKey go on to
// its other tests. Home gives RowStart, Ctrl+Home gives FirstChannel, and Ctrl+Left gives nothing.
std::optional<board::FocusMove> focusMove(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    if (modifiers == Qt::ControlModifier) {
        if (key.key() == Qt::Key_Home)
            return board::FocusMove::FirstChannel;
        if (key.key() == Qt::Key_End)
            return board::FocusMove::LastChannel;
        return std::nullopt;
    }
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Left:
        return board::FocusMove::Left;
    case Qt::Key_Right:
        return board::FocusMove::Right;
    case Qt::Key_Up:
        return board::FocusMove::Up;
    case Qt::Key_Down:
        return board::FocusMove::Down;
    case Qt::Key_Home:
        return board::FocusMove::RowStart;
    case Qt::Key_End:
        return board::FocusMove::RowEnd;
    default:
        return std::nullopt;
    }
}

bool isPress(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return modifiersOf(key) == Qt::NoModifier;
    default:
        return false;
    }
}

// Modifiers are left unchecked because Shift+Tab arrives as Key_Backtab with Shift still set.
bool isLeave(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Escape;
}

} // namespace

BoxKeys::BoxKeys(QAbstractButton &exit, std::span<ColorBox *const> boxes, QObject *parent)
    : QObject(parent)
    , m_exit(exit)
    , m_boxes(boxes.begin(), boxes.end())
{
    m_exit.installEventFilter(this);
    for (ColorBox *box : m_boxes)
        box->installEventFilter(this);
}

bool BoxKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses are handled; releases go on to the widget untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (watched == &m_exit)
        return exitKey(key);
    // The cast relies on the constructor installing this filter on the exit button and the boxes
    // alone. Watching any other kind of object would need a check here.
    return boxKey(*static_cast<ColorBox *>(watched), key);
}

// Only the arrows: Tab, Enter and Space keep their meaning on the exit button.
bool BoxKeys::exitKey(const QKeyEvent &key)
{
    if (!isArrow(key))
        return false;
    // The arrow's direction is not used: whichever is pressed, focus enters at the index m_focus
    // currently holds.
    focusBox(m_focus.current());
    return true;
}

bool BoxKeys::boxKey(ColorBox &box, const QKeyEvent &key)
{
    if (const std::optional<board::FocusMove> move = focusMove(key)) {
        focusBox(m_focus.move(*move));
        return true;
    }
    if (isPress(key)) {
        // A held key clicks once: its repeats would reopen the dialog that
        // the same press has just closed.
        if (!key.isAutoRepeat())
            box.click();
        // A repeat is consumed as well, though it clicks nothing, so it does not travel on to the
        // box or its parents.
        return true;
    }
    if (isLeave(key)) {
        m_exit.setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The box then receives the key, and ColorBox ignores it so that it reaches the parent widget.
    return false;
}

void BoxKeys::focusBox(int index)
{
    // The index is not checked, so m_focus must only give positions that exist in m_boxes, in the
    // order the constructor received them.
    m_boxes[index]->setFocus(Qt::OtherFocusReason);
}
