// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QWidget;

// A session bus that takes a connection and never answers (its daemon
// stopped, say) holds up whoever connects to it with no time limit, Qt's
// own accessibility among them. The bus named in the environment is asked
// once, by the deadline, before the application object exists; its address
// comes back when it answered. One that does not is taken out of the
// environment, so that nothing in the program waits on it.
QString answeringSessionBus(QDeadlineTimer deadline);

// One board per display: the first start there owns a name on the session
// bus, a later start asks that owner to bring its window to the user and
// ends. Two boards would show the same channel free on one and in use on
// the other. Boards on other displays that share the bus are left alone.
class SoleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vazevuz.vazevuz")

public:
    enum class Start {
        Alone,
        // The running board was brought to the user.
        AlreadyRunning,
        // The running board could not be brought to the front: its desktop
        // does not let a program do that unasked.
        AlreadyRunningNotRaised,
    };
    Q_ENUM(Start)

    explicit SoleInstance(QObject *parent = nullptr);
    ~SoleInstance() override;

    // Takes this display's name on the bus at `busAddress`, or has its owner
    // come to the user, passing on the token that lets a Wayland compositor
    // activate a window. Nothing past the deadline is waited for: without a
    // bus that answers in time every start runs alone.
    Start claim(const QString &busAddress, QDeadlineTimer deadline, const QString &activationToken = {});

public slots:
    // A later start's call: the window the user works in comes to the
    // current workspace, restored and in front. False where the platform
    // cannot do that.
    Q_SCRIPTABLE bool Raise(const QString &activationToken);

private:
    bool m_onBus = false;
};

// The name on the bus that the program on this display owns: the platform
// and the display it shows on, for example "xcb" and ":0", spelt as a bus
// name allows. The same X display, whatever screen DISPLAY names, gives the
// same name.
QString busNameFor(const QString &platform, const QString &display);

// The window that a user of the running program sees: the modal dialog when
// it is open, else the shown window, board or About; null when none shows.
QWidget *windowToRaise();
