// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFormSobre;
}

// The About window: the one way out of the program.
class TFormSobre : public QWidget
{
    Q_OBJECT

public:
    // Closing this window closes the main window too, which ends the program.
    explicit TFormSobre(QWidget &mainWindow, QWidget *parent = nullptr);
    ~TFormSobre() override;

    void showInFront();
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();

    std::unique_ptr<Ui::TFormSobre> m_ui;
    QWidget &m_mainWindow;
    bool m_finished = false;
};
