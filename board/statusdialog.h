// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "name.h"
#include "occupancy.h"

namespace board {

// The radio buttons emUso and Livre.
enum class Choice {
    InUse,
    Free
};

inline constexpr const char *noCommentName = "Não comentado";

// The status dialog's controls as data, and the rules its events follow.
// There is one dialog for the program's whole life: nothing here is reset
// between openings.
class StatusDialog
{
public:
    void open();
    void chooseInUse(); // emUsoClick
    void chooseFree();  // LivreClick
    // The whole text of the name box after an edit, with the cursor (a byte
    // offset) right after what the edit inserted. Ignored while the box is
    // disabled.
    void edit(std::string_view text, std::size_t cursor);
    void confirm(); // BitBtn1Click
    void cancel();

    Choice selection() const { return m_selection; }
    const std::string &nameText() const { return m_name.text; }
    std::size_t nameCursor() const { return m_name.cursor; }
    bool nameEnabled() const { return m_nameEnabled; }
    // Asks the window once to put the keyboard focus in the name box.
    bool takeFocusRequest();
    StatusOutcome result() const { return m_result; }

private:
    Choice m_selection = Choice::Free;
    NameEdit m_name{freeHint, std::string_view(freeHint).size()};
    bool m_nameEnabled = true;
    bool m_focusRequested = false;
    StatusOutcome m_result = StatusOutcome::Open;
};

} // namespace board
