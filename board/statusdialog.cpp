// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statusdialog.h"

namespace board {

namespace {

// With the cursor at the end the whole text counts as inserted, so a text over the limit keeps its
// first characters.
NameEdit wholeText(std::string_view text)
{
    return fitName(text, text.size());
}

} // namespace

void StatusDialog::open()
{
    m_result = StatusOutcome::Open;
}

void StatusDialog::chooseInUse()
{
    // A click on the button already chosen must not wipe the name typed so far.
    if (m_selection == Choice::InUse)
        return;
    m_selection = Choice::InUse;
    m_name = {};
    m_nameEnabled = true;
    m_focusRequested = true;
}

void StatusDialog::chooseFree()
{
    if (m_selection == Choice::Free)
        return;
    m_selection = Choice::Free;
    m_name = wholeText(freeHint);
    m_nameEnabled = false;
}

void StatusDialog::edit(std::string_view text, std::size_t cursor)
{
    if (m_nameEnabled)
        m_name = fitName(text, cursor);
}

void StatusDialog::confirm()
{
    switch (m_selection) {
    case Choice::InUse:
        m_result = StatusOutcome::InUse;
        // Only a truly empty name is replaced: blanks are a name as typed.
        if (m_name.text.empty())
            m_name = wholeText(noCommentName);
        break;
    case Choice::Free:
        m_result = StatusOutcome::Free;
        break;
    }
}

void StatusDialog::cancel()
{
    // Occupancy::apply changes nothing for NoChange, yet the choice and the typed name stay for
    // the next opening.
    m_result = StatusOutcome::NoChange;
}

bool StatusDialog::takeFocusRequest()
{
    // Reading clears the request, so it is answered with true once and later calls give false.
    const bool requested = m_focusRequested;
    m_focusRequested = false;
    return requested;
}

} // namespace board
