// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "principal.h"
#include "ui_principal.h"

#include <QCloseEvent>
#include <QPainter>

#include "input/boxkeys.h"
#include "look/colorbox.h"
#include "look/contentsheet.h"
#include "look/faces.h"
#include "opcoes.h"
#include "pictures/pictures.h"
#include "look/placement.h"
#include "sobre.h"

namespace {

QRect toQRect(const board::Rect &r)
{
    return {r.x, r.y, r.width, r.height};
}

QColor toQColor(board::Color color)
{
    const board::Rgb rgb = board::rgb(color);
    return {rgb.red, rgb.green, rgb.blue};
}

// The fifty crystals, each keyed onto the sky. One widget paints them all:
// fifty picture widgets would cost start-up time and memory for nothing, as
// nobody ever addresses a crystal.
class Crystals : public QWidget
{
public:
    explicit Crystals(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        for (int index = 0; index < board::channelCount; ++index)
            m_places.append(toQRect(board::channel(index)->crystal).topLeft());
    }

protected:
    // Runs whenever a box above repaints, so it only draws.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const QPoint place : m_places)
            painter.drawPixmap(place, pictures::crystal(devicePixelRatioF()));
    }

private:
    QList<QPoint> m_places;
};

// A hover text is a user's name: shown exactly as typed even when it looks
// like markup, which QToolTip would otherwise render.
QString plainToolTip(const QString &text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

TFormPrincipal::TFormPrincipal()
    : m_ui(std::make_unique<Ui::TFormPrincipal>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_ui->Image4->setPixmap(pictures::sky(m_ui->Image4->size(), devicePixelRatioF()));
    m_ui->StaticText102->setColor(toQColor(board::Color::Lime));
    m_ui->StaticText104->setColor(toQColor(board::Color::Red));
    buildChannels(ContentSheet::finish(*this));
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFormPrincipal::Button1Click);
    centreOnScreen(*this);
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::useWindows(TFormStatus &status, TFormSobre &sobre)
{
    m_status = &status;
    m_sobre = &sobre;
}

void TFormPrincipal::buildChannels(QWidget &sheet)
{
    auto *crystals = new Crystals(&sheet);
    crystals->setGeometry(sheet.rect());
    // Above the sky, below everything else.
    crystals->stackUnder(m_ui->StaticText102);

    const QFont boxFont = pixelFont(property("channelBoxFont").toString());
    for (int index = 0; index < board::channelCount; ++index) {
        const board::Channel &channel = board::plan()[index];

        auto *box = new ColorBox(&sheet);
        box->setObjectName(QString::fromStdString(channel.name));
        box->setFont(boxFont);
        box->setGeometry(toQRect(channel.box));
        box->setText(QString::fromStdString(channel.caption));
        box->setAccessibleName(box->text());
        box->setTakesClicks(true);
        connect(box, &ColorBox::clicked, this, [this, index] { channelClick(index); });
        m_boxes[index] = box;
        showChannel(index);
    }
    new BoxKeys(*m_ui->Button1, m_boxes, this);
}

void TFormPrincipal::channelClick(int index)
{
    // The board takes no input while the dialog is open, but a screen
    // reader's press still reaches a box: it must not run the open dialog a
    // second time.
    if (m_status->isVisible())
        return;
    const board::StatusOutcome outcome = m_status->run(m_boxes[index]->text());
    m_occupancy.apply(index, outcome, [this] { return m_status->nameText().toStdString(); });
    showChannel(index);
}

void TFormPrincipal::showChannel(int index)
{
    const board::ChannelState &state = m_occupancy.state(index);
    ColorBox &box = *m_boxes[index];
    const QString hint = QString::fromStdString(state.hint);
    box.setColor(toQColor(state.color));
    box.setToolTip(state.showHint ? plainToolTip(hint) : QString());
    box.setAccessibleDescription(QString::fromStdString(board::description(state)));
}

void TFormPrincipal::Button1Click()
{
    m_sobre->showInFront();
    hide();
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}
