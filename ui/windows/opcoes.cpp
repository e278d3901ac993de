// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opcoes.h"
#include "ui_opcoes.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QValidator>
#include <QWindow>

#include <algorithm>

#include "look/contentsheet.h"
#include "pictures/pictures.h"
#include "look/placement.h"
#include "input/radiogroup.h"
#include "look/radioringstyle.h"
#include "desktop/titlebars.h"

namespace {

// States that would change the dialog's designed size. Maximised, its close
// box can lie exactly over the board's, and a double click there closes the
// board too.
constexpr Qt::WindowStates resizingStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// States in which a Wayland window must take the size the compositor gives.
constexpr Qt::WindowStates imposingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The name box's text and cursor (in UTF-16 units) as the name rule takes
// them: UTF-8, and the cursor as a byte offset.
board::NameEdit asNameEdit(const QString &text, int cursor)
{
    return {text.toUtf8().toStdString(), static_cast<std::size_t>(QStringView(text).left(cursor).toUtf8().size())};
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Holds the name box to the name rule on every edit: typing, pasting,
// dropping and input methods alike. QLineEdit's own maximum length counts
// UTF-16 units and would split a character.
class NameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const board::NameEdit edited = asNameEdit(input, pos);
        const board::NameEdit fitted = board::fitName(edited.text, edited.cursor);
        input = fromUtf8(fitted.text);
        pos = static_cast<int>(fromUtf8(std::string_view(fitted.text).substr(0, fitted.cursor)).size());
        return Acceptable;
    }
};

// Wayland gives a program no say over its windows once shown.
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

TFormStatus::TFormStatus(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormStatus>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->BitBtn1->setIcon(pictures::okGlyph());
    m_ui->Nome->setValidator(new NameValidator(m_ui->Nome));
    m_choices = new RadioGroup({m_ui->emUso, m_ui->Livre}, m_ui->GrupoStatus);
    auto *ringStyle = new RadioRingStyle;
    ringStyle->setParent(this);
    m_ui->emUso->setStyle(ringStyle);
    m_ui->Livre->setStyle(ringStyle);

    // A radio button's handler runs when it becomes selected, by mouse or by
    // keyboard, and not when it already was.
    connect(m_ui->emUso, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            emUsoClick();
    });
    connect(m_ui->Livre, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            LivreClick();
    });
    connect(m_ui->Nome, &QLineEdit::textEdited, this, &TFormStatus::nameEdited);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormStatus::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormStatus::reject);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TFormStatus::focusMoved);

    m_ui->Nome->setFocus();
    showRules();
    // The name box is focused by a tab, as Qt takes it, as the dialog opens,
    // and would select its text then: a screen reader would hear the text
    // once as selected and again as focused. It is selected beforehand
    // instead, and again whenever the focus has left it with the dialog
    // closed; queued, so that the change is told after the focus has gone
    // to the board, and no screen reader hears it.
    m_ui->Nome->selectAll();
    // The focus leaves while the dialog hides, before it counts as hidden.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old != m_ui->Nome)
            return;
        QMetaObject::invokeMethod(
            this, [this] {
                if (!isVisible())
                    m_ui->Nome->selectAll();
            },
            Qt::QueuedConnection);
    });
}

TFormStatus::~TFormStatus()
{
    // QDialog's destructor hides the dialog once this one's controls are
    // gone, and the focus moving then must not reach them.
    disconnect(qApp, nullptr, this, nullptr);
}

board::StatusOutcome TFormStatus::run(const QString &channel)
{
    m_rules.open();
    keepDesignedSize();
    m_channel = channel;
    describe();
    // The title bar asked for first: the frame the window manager then
    // tells is the one it will draw.
    askForBareTitleBar(*this);
    // Placed every time: the dialog opens at its own place, wherever it was
    // dragged to last time, unless that would leave part of it off a small
    // screen.
    placeFrameAt(*this, property("screenPosition").toPoint());
    m_running = true;
    do {
        m_bringingBack = false;
        m_hadFocus = false;
        exec();
    } while (m_bringingBack);
    m_running = false;
    // Hidden by anything but OK or Cancel: treated as Cancel, the modal
    // result included.
    if (m_rules.result() == board::StatusOutcome::Open) {
        m_rules.cancel();
        setResult(static_cast<int>(m_rules.result()));
    }
    return m_rules.result();
}

void TFormStatus::describe()
{
    // Heard as the dialog opens, before the focused name box says the name:
    // which channel, and whether it is free or in use.
    if (m_channel.isEmpty()) {
        setAccessibleDescription(QString());
        return;
    }
    const bool inUse = m_rules.selection() == board::Choice::InUse;
    setAccessibleDescription(QStringLiteral("Canal %1, %2").arg(m_channel, inUse ? QStringLiteral("Em Uso") : QStringLiteral("Livre")));
}

void TFormStatus::setVisible(bool visible)
{
    // Made hidden while the board starts, and most starts never open it: it
    // takes its fonts and its sheet, and measures its text in them, when it
    // is first shown, before its controls show.
    if (visible && !m_finished) {
        m_designedSize = size();
        ContentSheet::finish(*this);
        // The stock picture comes from the icon theme, whose first look-up
        // is slow.
        m_ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        // The label sizes itself to its text, from where it stands: only a
        // text wider than the label was drawn widens it.
        QLabel &label = *m_ui->Label1;
        label.resize(std::max(label.width(), label.fontMetrics().horizontalAdvance(label.text())),
                     std::max(label.height(), label.sizeHint().height()));
        m_finished = true;
    }
    QDialog::setVisible(visible);
}

void TFormStatus::changeEvent(QEvent *event)
{
    // Queued: the platform is still applying the state it reports, which a
    // compositor or Qt's own title bar may force.
    if (event->type() == QEvent::WindowStateChange && (windowState() & resizingStates))
        QMetaObject::invokeMethod(this, &TFormStatus::keepDesignedSize, Qt::QueuedConnection);
    QDialog::changeEvent(event);
}

void TFormStatus::resizeEvent(QResizeEvent *event)
{
    // A Wayland compositor that tiles the dialog, as weston 14 does at
    // Super+Shift+arrows, gives it the tile's size in states Qt tells no
    // window of. The size need not be taken, and the dialog takes its own
    // back once Qt has applied the tile's; a maximised or full-screen one
    // must keep what it is given until keepDesignedSize() undoes the state.
    if (m_finished && onWayland() && event->size() != m_designedSize && !(windowState() & imposingStates))
        QMetaObject::invokeMethod(this, &TFormStatus::takeDesignedSize, Qt::QueuedConnection);
    QDialog::resizeEvent(event);
}

void TFormStatus::takeDesignedSize()
{
    if (size() != m_designedSize && !(windowState() & imposingStates))
        resize(m_designedSize);
}

void TFormStatus::keepDesignedSize()
{
    if (!(windowState() & resizingStates))
        return;
    const bool minimised = windowState() & Qt::WindowMinimized;
    setWindowState(windowState() & ~resizingStates);
    // Under Wayland the state only asked the compositor to hide the window,
    // which it cannot be asked to undo.
    if (minimised && m_running && onWayland())
        bringBack();
}

void TFormStatus::focusMoved(QWindow *window)
{
    // The board takes no input while the dialog is open. When it gets the
    // focus all the same, from a click or a key on it, the user is looking
    // for the dialog: minimised, or moved away by the compositor, it would
    // leave the board blocked with no way back a user would find.
    // Only once the dialog has had the focus since it was shown: the click
    // that opened it may give the board the focus only after it is shown.
    if (!m_running || !window)
        return;
    if (window == windowHandle())
        m_hadFocus = true;
    else if (m_hadFocus && window->transientParent() != windowHandle())
        bringBack();
}

void TFormStatus::bringBack()
{
    if (!m_running)
        return;
    if (onWayland()) {
        // Wayland lets no program restore, raise or focus its own window;
        // shown anew it is a new window, which the compositor shows where
        // the user is and focuses. Hidden, the dialog ends its modal run,
        // which run() starts again, with the dialog as the user left it.
        m_bringingBack = true;
        hide();
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

QString TFormStatus::nameText() const
{
    return m_ui->Nome->text();
}

void TFormStatus::reject()
{
    // Escape, Cancel and any request to close all end with "no change",
    // where QDialog would end with 0.
    m_rules.cancel();
    done(static_cast<int>(m_rules.result()));
}

void TFormStatus::emUsoClick()
{
    m_rules.chooseInUse();
    showRules();
}

void TFormStatus::LivreClick()
{
    m_rules.chooseFree();
    showRules();
}

void TFormStatus::BitBtn1Click()
{
    m_rules.confirm();
    showRules();
    done(static_cast<int>(m_rules.result()));
}

void TFormStatus::nameEdited()
{
    const board::NameEdit edited = asNameEdit(m_ui->Nome->text(), m_ui->Nome->cursorPosition());
    m_rules.edit(edited.text, edited.cursor);
    showRules();
}

void TFormStatus::showRules()
{
    {
        const QSignalBlocker emUso(m_ui->emUso);
        const QSignalBlocker livre(m_ui->Livre);
        // Auto-exclusive: checking one clears the other.
        const bool inUse = m_rules.selection() == board::Choice::InUse;
        (inUse ? m_ui->emUso : m_ui->Livre)->setChecked(true);
    }
    m_choices->followSelection();
    describe();
    m_ui->Nome->setEnabled(m_rules.nameEnabled());
    // The focus reaches the name box before its text is emptied: a screen
    // reader that comes to an empty box says only "blank". Again once the
    // event loop runs, as Qt's own arrow keys (with a modifier) give the
    // chosen button the focus after its handler has run.
    if (m_rules.takeFocusRequest()) {
        m_ui->Nome->setFocus(Qt::OtherFocusReason);
        QMetaObject::invokeMethod(m_ui->Nome, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    const QString name = fromUtf8(m_rules.nameText());
    if (m_ui->Nome->text() != name)
        m_ui->Nome->setText(name);
}
