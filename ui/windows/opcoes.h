// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <memory>

#include "statusdialog.h"

class QWindow;
class RadioGroup;

namespace Ui {
class TFormStatus;
}

// The status dialog: shows the dialog rules' state in its controls and feeds
// their events to those rules.
class TFormStatus : public QDialog
{
    Q_OBJECT

public:
    explicit TFormStatus(QWidget *parent = nullptr);
    ~TFormStatus() override;

    // Shows the dialog modally at its fixed place on the screen and returns
    // the outcome it closed with: InUse, NoChange or Free. The caption of
    // the channel it was opened for, with the choice, tells screen readers
    // which one it is and how it stands.
    board::StatusOutcome run(const QString &channel = QString());
    // The text left in the name box.
    QString nameText() const;

    void setVisible(bool visible) override;
    // Shows the open dialog again where the user can reach it, whether it
    // was minimised, moved away by the compositor or only lies behind.
    void bringBack();

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void emUsoClick();
    void LivreClick();
    void BitBtn1Click();
    void nameEdited();
    void showRules();
    // Tells screen readers the channel and its choice.
    void describe();
    // Never maximised, full screen or minimised, even where that is offered.
    void keepDesignedSize();
    // Its own size back from one a compositor gave without a state that
    // makes the window keep it.
    void takeDesignedSize();
    void focusMoved(QWindow *window);

    std::unique_ptr<Ui::TFormStatus> m_ui;
    RadioGroup *m_choices = nullptr;
    board::StatusDialog m_rules;
    QString m_channel;
    QSize m_designedSize;
    bool m_finished = false;
    bool m_running = false;
    // Hidden to be shown again: its run goes on.
    bool m_bringingBack = false;
    bool m_hadFocus = false;
};
