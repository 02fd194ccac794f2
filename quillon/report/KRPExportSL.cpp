#include "quillon/report/KRPExportSL.h"

#include "common/Texts.h"

#include <QVBoxLayout>

#include <utility>

void KRPExportSL::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    for (auto [box, name] : {std::pair{&Text1, "Text1"}, std::pair{&Text2, "Text2"}, std::pair{&Text3, "Text3"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        layout->addWidget(*box);
    }
    SLText = ui::makeControl<QPlainTextEdit>(this, QStringLiteral("SLText"));
    SLText->setReadOnly(true);
    layout->addWidget(SLText);
}

void KRPExportSL::Form_Load()
{
    if (PassVar == QLatin1String("L")) setCaption(common::LoadResString(1458));
}
