// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QWidget;

// One board per session: the first start owns a name on the session bus, a
// later start asks that owner to bring its window to the front and ends.
// Two boards would show the same channel free on one and in use on the
// other.
class SoleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vazevuz.vazevuz")

public:
    enum class Start { Alone, AlreadyRunning };

    explicit SoleInstance(QObject *parent = nullptr);
    ~SoleInstance() override;

    // Takes the name, or has its owner come to the front. Without a session
    // bus that answers, every start runs alone.
    Start claim();

public slots:
    // A later start's call: the window the user works in comes to the front.
    Q_SCRIPTABLE void Raise();

private:
    bool m_onBus = false;
};

// The window that a user of the running program sees: the modal dialog when
// it is open, else the shown window, board or About; null when none shows.
QWidget *windowToRaise();
