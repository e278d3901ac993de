// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "occupancy.h"

namespace Ui {
class TFormPrincipal;
}

class ColorBox;
class TFormStatus;
class TFormSobre;

// The board: the fifty channel boxes on their crystals, the legend and the
// exit button. It shows the occupancy and turns clicks into dialog runs.
class TFormPrincipal : public QWidget
{
    Q_OBJECT

public:
    ~TFormPrincipal() override;

    const board::Occupancy &occupancy() const { return m_occupancy; }

signals:
    // The main window was closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Made only as part of the whole program, which hands it the other two
    // windows as soon as they exist.
    friend struct Program;
    TFormPrincipal();
    void useWindows(TFormStatus &status, TFormSobre &sobre);

    void buildChannels(QWidget &sheet);
    // FM72010Click ... FM72990Click: one handler serves every box.
    void channelClick(int index);
    void Button1Click();
    void showChannel(int index);

    std::unique_ptr<Ui::TFormPrincipal> m_ui;
    std::array<ColorBox *, board::channelCount> m_boxes{};
    board::Occupancy m_occupancy;
    TFormStatus *m_status = nullptr;
    TFormSobre *m_sobre = nullptr;
};
