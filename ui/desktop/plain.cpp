// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop interfaces where there is no Linux desktop to ask: the
// platform's own window manager places frames, Qt reports a missing platform
// itself, and every start runs alone.

#include "frameextents.h"
#include "platformplugins.h"
#include "soleinstance.h"
#include "titlebar.h"

std::optional<QMargins> askFrameExtents(QWidget &)
{
    return std::nullopt;
}

std::optional<QMargins> toldFrameExtents(QWidget &)
{
    return std::nullopt;
}

std::optional<QMargins> seenFrameExtents(QWidget &)
{
    return std::nullopt;
}

void sayMissingPlatformInOneLine()
{
}

QString answeringSessionBus(QDeadlineTimer)
{
    return {};
}

SoleInstance::SoleInstance(QObject *parent)
    : QObject(parent)
{
}

SoleInstance::~SoleInstance() = default;

SoleInstance::Start SoleInstance::claim(const QString &, QDeadlineTimer, const QString &)
{
    return Start::Alone;
}

bool SoleInstance::Raise(const QString &)
{
    return false;
}

void askForBareTitleBar(QWidget &)
{
}
