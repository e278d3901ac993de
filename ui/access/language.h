// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program speaks Brazilian Portuguese whatever the desktop's language:
// it says so to screen readers, which pick their voice by it, and Qt's own
// texts (a line edit's context menu) come from Qt's Portuguese translation
// where the system has it. The first call does it, later ones do nothing.
void usePortuguese();
