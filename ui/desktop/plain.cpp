// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop interfaces where there is no Linux desktop to ask: the
// platform's own window manager places frames, Qt reports a missing platform
// itself, every start runs alone, and screen readers reach the program by
// the platform's own way, not AT-SPI.

#include "accessguard.h"
#include "frameextents.h"
#include "platformplugins.h"
#include "soleinstance.h"
#include "titlebars.h"

bool accessBridgeHas(AccessFault, const QVersionNumber &)
{
    return false;
}

void keepReachableByScreenReaders()
{
}

void guardAccessibility()
{
}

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

WindowManagerTurn::WindowManagerTurn(QWidget &)
{
}

WindowManagerTurn::~WindowManagerTurn() = default;

bool WindowManagerTurn::answered() const
{
    return false;
}

void sayMissingPlatformInOneLine()
{
}

bool sessionBusAnswers(QDeadlineTimer)
{
    return false;
}

SoleInstance::SoleInstance(QObject *parent)
    : QObject(parent)
{
}

SoleInstance::~SoleInstance() = default;

SoleInstance::Start SoleInstance::claim(QDeadlineTimer, const QString &)
{
    return Start::Alone;
}

bool SoleInstance::raise(const QString &)
{
    return false;
}

void askForBareTitleBar(QWidget &)
{
}

void useOwnTitleBars()
{
}
