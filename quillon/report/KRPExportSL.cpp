#include "quillon/report/KRPExportSL.h"

#include "common/Texts.h"

#include <QVBoxLayout>

void KRPExportSL::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    SLText = ui::makeControl<QPlainTextEdit>(this, QStringLiteral("SLText"));
    SLText->setReadOnly(true);
    layout->addWidget(SLText);
}

void KRPExportSL::Form_Load()
{
    if (PassVar == QLatin1String("L")) setCaption(common::LoadResString(1458));
}
