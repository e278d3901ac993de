// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input/clickgate.h"
#include "input/keygate.h"
#include "opcoes.h"
#include "principal.h"
#include "sobre.h"

// The program's three windows, each the single object of its class, created
// once in this order: the board first, which makes it the main window, then
// the status dialog and the About window, both hidden. The board can only be
// made here, so there is never a board that cannot open its dialog.
struct Program {
    Program();

    // Made before any window, so that every window and control is made
    // into what it is for: screen readers get the program's own interfaces,
    // and Qt's texts come in Portuguese.
    struct Setting {
        Setting();
    } setting;
    // Lets a key act only in the window where it went down.
    KeyGate keys;
    // Keeps a double click that opened the status dialog out of it.
    ClickGate clicks;
    TFormPrincipal board;
    // Owned by the board only as a window manager sees it: kept above it, and
    // the board gets the focus back when the dialog closes.
    TFormStatus status{&board};
    TFormSobre about{board};
};
