// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives the modal status dialog from inside its own event loop: a script of
// actions runs once the dialog is shown, the way a person would use it.
//
// Actions, separated by " | ":
//   key:NAME         Return, Enter, Escape, Space, Tab, Backtab, Up, Down, Left,
//                    Right
//   press:NAME       that key goes down and stays down, as when held
//   repeat:NAME      one repeat of that key held down: its press and release,
//                    both marked as repeats
//   click:CONTROL    a mouse click on a control of the dialog
//   focus:CONTROL    the keyboard focus moved to a control
//   type:TEXT        key presses carrying TEXT, one character each
//   paste:TEXT       TEXT put on the clipboard and pasted with Ctrl+V
//   selectall        Ctrl+A in the focused control
//   ime:TEXT         TEXT committed by an input method
//   close            a request to close the window
//   expect-focus:CONTROL   fails unless CONTROL has the keyboard focus
// TEXT may stand in double quotes to show blanks at its ends.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "windows/opcoes.h"

class DialogDriver
{
public:
    explicit DialogDriver(TFormStatus &dialog)
        : m_dialog(dialog)
    {
    }

    // Arranges for the script to run as soon as the dialog is next shown.
    void whenShown(const QString &script)
    {
        const int opening = ++m_openings;
        QTimer::singleShot(0, &m_context, [this, script] { play(script); });
        // A script that leaves the dialog open must not hang the test.
        QTimer::singleShot(10000, &m_context, [this, opening] {
            if (opening == m_openings && m_dialog.isVisible()) {
                m_failure = QStringLiteral("the dialog was still open");
                m_dialog.reject();
            }
        });
    }

    // Runs the dialog with a script and returns its outcome.
    board::StatusOutcome run(const QString &script)
    {
        whenShown(script);
        return m_dialog.run();
    }

    // What went wrong inside the dialog's loop, if anything.
    QString failure() const { return m_failure; }
    bool sawModalDialog() const { return m_sawModal; }

private:
    QWidget *control(const QString &name) const
    {
        return name == u"TFormStatus" ? &m_dialog : m_dialog.findChild<QWidget *>(name);
    }

    QWidget *focused() const
    {
        return m_dialog.focusWidget() ? m_dialog.focusWidget() : &m_dialog;
    }

    static QString textOf(const QString &action)
    {
        const QString text = action.mid(action.indexOf(':') + 1);
        const bool quoted = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
        return quoted ? text.mid(1, text.size() - 2) : text;
    }

    void fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
    }

    void play(const QString &script)
    {
        // A person acts once the dialog has come up, not before.
        if (!m_dialog.isVisible() || !QTest::qWaitForWindowActive(&m_dialog)) {
            fail(QStringLiteral("the dialog did not open"));
            return;
        }
        m_sawModal = QApplication::activeModalWidget() == &m_dialog && m_dialog.windowModality() == Qt::ApplicationModal;
        const QPointer<TFormStatus> guard(&m_dialog);
        for (const QString &action : script.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
            if (!guard || !m_dialog.isVisible())
                return fail(QStringLiteral("the dialog closed before: ") + action);
            act(action);
            // Between two actions of a person the event loop runs.
            QCoreApplication::processEvents();
        }
    }

    void act(const QString &action)
    {
        static const QHash<QString, Qt::Key> keys{
            {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape},
            {"Space", Qt::Key_Space},   {"Tab", Qt::Key_Tab},     {"Backtab", Qt::Key_Backtab},
            {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},   {"Left", Qt::Key_Left},
            {"Right", Qt::Key_Right},   {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
        };
        const QString verb = action.section(':', 0, 0);
        const QString text = textOf(action);
        if (verb == u"key" && keys.contains(text)) {
            QTest::keyClick(focused(), keys.value(text));
        } else if (verb == u"press" && keys.contains(text)) {
            QTest::keyPress(m_dialog.windowHandle(), keys.value(text));
        } else if (verb == u"repeat" && keys.contains(text)) {
            for (const bool press : {true, false})
                QTest::simulateEvent(m_dialog.windowHandle(), press, keys.value(text), Qt::NoModifier, QString(), true);
        } else if (verb == u"click" && control(text)) {
            // A radio button takes clicks on its circle and caption only.
            QWidget *target = control(text);
            const QPoint at = qobject_cast<QRadioButton *>(target) ? QPoint(8, target->height() / 2) : target->rect().center();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        } else if (verb == u"focus" && control(text)) {
            control(text)->setFocus(Qt::OtherFocusReason);
        } else if (verb == u"type") {
            // QTest::keyClicks cannot send accented letters; each character
            // goes as a key event carrying its text.
            for (const uint codePoint : text.toUcs4()) {
                const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1);
                QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_unknown, character, Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_unknown, character, Qt::NoModifier);
            }
        } else if (verb == u"paste") {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
        } else if (verb == u"selectall") {
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        } else if (verb == u"ime") {
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(focused(), &event);
        } else if (verb == u"close") {
            m_dialog.close();
        } else if (verb == u"hide") {
            m_dialog.hide();
        } else if (verb == u"expect-focus") {
            if (m_dialog.focusWidget() != control(text)) {
                fail(QStringLiteral("focus on %1, not %2")
                         .arg(m_dialog.focusWidget() ? m_dialog.focusWidget()->objectName() : QStringLiteral("nothing"), text));
            }
        } else {
            fail(QStringLiteral("unknown action ") + action);
        }
    }

    TFormStatus &m_dialog;
    QObject m_context; // ends the pending timers with the driver
    int m_openings = 0;
    QString m_failure;
    bool m_sawModal = false;
};
