/*
 * Builds the listing window and sets its caption by mode. The listing can be read but not edited
 * by the user.
 */
#include "quillon/report/KRPExportSL.h"

#include "common/Texts.h"

#include <QVBoxLayout>

#include <utility>

void KRPExportSL::buildControls()
{
    setCaption(QStringLiteral("Quillon - Export Summary List"));
    auto* layout = new QVBoxLayout(this);
    // Each pair holds the address of a member pointer, so the loop both creates the box and stores
    // it in the member.
    for (auto [box, name] : {std::pair{&Text1, "Text1"}, std::pair{&Text2, "Text2"}, std::pair{&Text3, "Text3"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        layout->addWidget(*box);
    }
    SLText = ui::makeControl<QPlainTextEdit>(this, QStringLiteral("SLText"));
    SLText->setReadOnly(true);
    layout->addWidget(SLText);
}

// Applies a mode put into PassVar before the window was loaded; setMode() serves a window already
// loaded.
void KRPExportSL::Form_Load() { ChangeLanguage(PassVar); }

void KRPExportSL::setMode(const QString& mode)
{
    PassVar = mode;
    ChangeLanguage(mode);
}

void KRPExportSL::ChangeLanguage(const QString& mode)
{
    if (mode == QLatin1String("S")) setCaption(common::LoadResString(1236));
    else if (mode == QLatin1String("L")) setCaption(common::LoadResString(1458));
}
