#include "marrowby/ui/BackFace.h"

#include "marrowby/ui/frmEmail.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ui::ColorNumber DarkRed = draw::Maroon;  // the site code of the web mode

QLabel *boldLabel(QWidget *parent, const QString &name)
{
    auto *label = ui::makeControl<QLabel>(parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QComboBox *periodBox(QWidget *parent, const QString &name, const QStringList &list)
{
    auto *box = ui::makeControl<QComboBox>(parent, name);
    box->setEditable(true);  // a period may be typed as well as picked
    box->addItems(list);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

void BackFace::buildControls()
{
    setCaption(QStringLiteral("Marrowby"));
    auto *layout = new QVBoxLayout(this);

    layout->addLayout(buildPeriodRow());

    txtStatus = ui::makeControl<QLineEdit>(this, QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    layout->addWidget(txtStatus);

    layout->addLayout(buildIndicatorRow());

    ProgressBar1 = ui::makeControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->reset();  // no value until a sweep sets one
    layout->addWidget(ProgressBar1);

    Picture1 = ui::makeControl<QFrame>(this, QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setMinimumHeight(24);
    auto *pictureLayout = new QHBoxLayout(Picture1);
    Label2 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label2"));
    pictureLayout->addWidget(Label2);
    layout->addWidget(Picture1);

    // The hidden parts: the report path and the folder listing of the sweep.
    PDFName = ui::makeControl<QLineEdit>(this, QStringLiteral("PDFName"));
    PDFName->setVisible(false);
    File1 = ui::makeControl<ui::FileListBox>(this, QStringLiteral("File1"));
    File1->setVisible(false);

    Timer1 = new ui::VbTimer(this, QStringLiteral("Timer1"));
    Timer1->setEnabled(false);
    Timer1->setInterval(CountdownIntervalMs);
}

QHBoxLayout *BackFace::buildPeriodRow()
{
    auto *row = new QHBoxLayout;
    cmdRunServe = ui::makeControl<QPushButton>(this, QStringLiteral("cmdRunServe"));
    cmdRunServe->setText(QStringLiteral("Run File Sweep"));
    cmbHours = periodBox(this, QStringLiteral("cmbHours"),
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("12"),
                          QStringLiteral("24")});
    cmbMinutes = periodBox(this, QStringLiteral("cmbMinutes"),
                           {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                            QStringLiteral("45")});
    const std::array<QString, 2> captions{QStringLiteral("Hours"), QStringLiteral("Minutes")};
    const std::array<QComboBox *, 2> boxes{cmbHours, cmbMinutes};
    row->addWidget(cmdRunServe, 1);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = ui::makeControl<QLabel>(this, QStringLiteral("Label1"));
        Label1[i]->setProperty("Index", i);  // a control array of two
        Label1[i]->setText(captions[i]);
        row->addWidget(Label1[i]);
        row->addWidget(boxes[i]);
    }
    return row;
}

QHBoxLayout *BackFace::buildIndicatorRow()
{
    auto *row = new QHBoxLayout;
    lblUrgent = boldLabel(this, QStringLiteral("lblUrgent"));
    lblUrgent->setVisible(false);
    Label4 = ui::makeControl<QLabel>(this, QStringLiteral("Label4"));
    ui::setForeColor(Label4, DarkRed);
    Label4->setVisible(false);
    lblSMSPath = ui::makeControl<QLabel>(this, QStringLiteral("lblSMSPath"));
    lblSMSPath->setText(QStringLiteral("SMS"));
    lblSMSPath->setAlignment(Qt::AlignCenter);
    ui::setBackColor(lblSMSPath, ui::vbWhite);
    lblEmail = boldLabel(this, QStringLiteral("lblEmail"));
    ui::setBackColor(lblEmail, ui::vbWhite);
    cmdEmail = ui::makeControl<QPushButton>(this, QStringLiteral("cmdEmail"));
    cmdEmail->setText(QStringLiteral("Setup"));
    connect(cmdEmail, &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
    for (QWidget *w : std::initializer_list<QWidget *>{lblUrgent, Label4, lblSMSPath, lblEmail})
        row->addWidget(w, 1);
    row->addWidget(cmdEmail);
    return row;
}

void BackFace::cmdEmail_Click()
{
    frmEmail &mail = Forms::frmEmail();
    ui::setBackColor(mail.lblEmail, ui::backColor(lblEmail));
    mail.Show(ui::vbModeless);
}

void BackFace::showPdfName(const QString &path)
{
    if (PDFName) PDFName->setText(path);
}

void BackFace::showProgress(int value)
{
    if (!ProgressBar1) return;
    ProgressBar1->setValue(value);
    ProgressBar1->repaint();
}
