#include "quillon/startup/KRPProgressBar.h"

#include "texts/Texts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using texts::LoadResString;

void KRPProgressBar::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
    auto *layout = new QVBoxLayout(this);
    PGText = ui::makeControl<QLabel>(this, QStringLiteral("PGText"));
    PGText->setMinimumWidth(320);
    PGText->setWordWrap(true);
    layout->addWidget(PGText);
    pb = ui::makeControl<QProgressBar>(this, QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setValue(0);
    layout->addWidget(pb);
    Command1 = ui::makeControl<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setText(LoadResString(1214));
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Every showing by a job starts with the button reading "Abort". Merely
// switching back to the window does not: a stop the user asked for stays
// asked for until the job has read it.
void KRPProgressBar::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!e->spontaneous() && Command1)
        Command1->setText(LoadResString(1214));
}

void KRPProgressBar::Command1_Click()
{
    Command1->setText(LoadResString(1325) + QStringLiteral("......"));
    PGText->setText(LoadResString(1326));
}

void KRPProgressBar::setProgress(const QString &text, int percent)
{
    PGText->setText(text);
    pb->setValue(std::clamp(percent, 0, 100));
    repaint();
}

bool KRPProgressBar::abortRequested() const
{
    return Command1 && Command1->text() != LoadResString(1214);
}
