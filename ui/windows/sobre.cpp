// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sobre.h"
#include "ui_sobre.h"

#include <QCloseEvent>

#include "look/contentsheet.h"
#include "pictures/pictures.h"
#include "look/placement.h"
#include "desktop/titlebars.h"

TFormSobre::TFormSobre(QWidget &mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TFormSobre>())
    , m_mainWindow(mainWindow)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->Image1->setPixmap(pictures::sky(m_ui->Image1->size(), devicePixelRatioF()));
    m_ui->Label3->setText(m_ui->Label3->text().arg(QStringLiteral(VAZEVUZ_VERSION)));
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormSobre::BitBtn1Click);
}

TFormSobre::~TFormSobre() = default;

void TFormSobre::showInFront()
{
    // Placed here, not when made: the window manager is asked for the frame
    // only on the way out, off the board's start-up.
    askForBareTitleBar(*this);
    centreOnScreen(*this);
    show();
    raise();
    activateWindow();
    m_ui->BitBtn1->setFocus();
}

void TFormSobre::setVisible(bool visible)
{
    // Shown only on the way out: its fonts and its sheet come then, off the
    // board's start-up, before its controls show.
    if (visible && !m_finished) {
        ContentSheet::finish(*this);
        m_finished = true;
    }
    QWidget::setVisible(visible);
}

void TFormSobre::showEvent(QShowEvent *event)
{
    // This window shows only on the way out: its own pictures and the
    // layout of its texts are done then, off the board's start-up.
    if (m_ui->BitBtn1->icon().isNull()) {
        // The program's own check mark: the icon theme's "dialog-ok", where
        // there is one, differs from desktop to desktop, and Qt's stand-in
        // for it is an arrow.
        m_ui->BitBtn1->setIcon(pictures::okGlyph());
        m_ui->MyImage->setPixmap(pictures::photo(devicePixelRatioF()));
        // The labels size themselves to their text.
        for (QLabel *label : {m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4, m_ui->Label5})
            label->adjustSize();
    }
    QWidget::showEvent(event);
}

void TFormSobre::BitBtn1Click()
{
    close();
}

void TFormSobre::closeEvent(QCloseEvent *event)
{
    // There is no way back to the board: whatever closes this window ends
    // the program.
    m_mainWindow.close();
    event->accept();
}
