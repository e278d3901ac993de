#include "sobre.h"
#include "ui_sobre.h"

#include <QCloseEvent>
#include <QStyle>

#include "accessiblefactory.h"
#include "faces.h"
#include "pictures.h"
#include "placement.h"

TFormSobre::TFormSobre(QWidget &mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TFormSobre>())
    , m_mainWindow(mainWindow)
{
    installAccessibleFactory();
    m_ui->setupUi(this);
    applyPixelFonts(*this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->Image1->setPixmap(pictures::sky(m_ui->Image1->size()));
    m_ui->Label3->setText(m_ui->Label3->text().arg(QStringLiteral(VAZEVUZ_VERSION)));
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormSobre::BitBtn1Click);
    centreOnScreen(*this);
}

TFormSobre::~TFormSobre() = default;

void TFormSobre::showInFront()
{
    show();
    raise();
    activateWindow();
    m_ui->BitBtn1->setFocus();
}

void TFormSobre::showEvent(QShowEvent *event)
{
    // This window shows only on the way out: its own pictures, the stock one
    // from the icon theme among them, and the layout of its texts are done
    // then, off the board's start-up.
    if (m_ui->BitBtn1->icon().isNull()) {
        m_ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        m_ui->MyImage->setPixmap(pictures::photo());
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
