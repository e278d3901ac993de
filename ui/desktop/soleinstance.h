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
// once, by the deadline, before the application object exists. One that
// does not answer, and a missing one, are replaced in the environment by an
// address nothing connects to, so that nothing in the program waits on a
// bus or starts one that would outlive it. True when the bus answered.
bool sessionBusAnswers(QDeadlineTimer deadline);

// One board per display: the first start there holds the display and
// listens on a socket in the user's runtime folder named after it; a later
// start asks it over that socket to bring its window to the user and ends.
// Two boards would show the same channel free on one and in use on the
// other. Boards on other displays are left alone. No bus is needed.
class SoleInstance : public QObject
{
    Q_OBJECT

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

    // Holds this display, or has its holder come to the user, passing on the
    // token that lets a Wayland compositor activate a window. Nothing past
    // the deadline is waited for: a holder that does not answer in time
    // leaves this start to run alone.
    Start claim(QDeadlineTimer deadline, const QString &activationToken = {});

    // A later start's call: the window the user works in comes to the
    // current workspace, restored and in front. False where the platform
    // cannot do that.
    bool raise(const QString &activationToken);

private:
    void listen(const QByteArray &path);
    void answerCalls();

    int m_hold = -1;
    int m_listener = -1;
    QByteArray m_socketPath;
};

// The socket that the board on this display listens on, in the user's
// runtime folder: named after the platform and the display it shows on, for
// example "xcb" and ":0". The same X display, whatever screen DISPLAY names,
// gives the same socket.
QString socketFor(const QString &platform, const QString &display);

// The window that a user of the running program sees: the modal dialog when
// it is open, else the shown window, board or About; null when none shows.
QWidget *windowToRaise();
