#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/link/KRPAddressBook.h"
#include "quillon/link/KRPDialog.h"
#include "common/Texts.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QEvent>
#include <QVBoxLayout>

void KRPQNConfig::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    txtDing = ui::makeControl<QLineEdit>(this, QStringLiteral("txtDing"));
    txtDing->setText(common::LoadResString(1260));
    txtDing->hide();
    layout->addWidget(text5);
    layout->addWidget(txtDing);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(text5), static_cast<QWidget*>(txtDing)})
        watchPointer(w);
}

void KRPQNConfig::watchPointer(QWidget* w)
{
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

bool KRPQNConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) MouseMove();
    return Form::eventFilter(watched, event);
}

void KRPQNConfig::MouseMove()
{
    if (txtDing) txtDing->hide();
}

void KRPQNConfig::Connect_Graph()
{
    if (common::Settings_Cache.comType == QLatin1String("Serial")) {
        ui::MsgBox(common::LoadResString(1167), ui::vbOKOnly | ui::vbExclamation, common::LoadResString(1168));
        ui::setBackColor(text5, 65280);
    } else if (common::Settings_Cache.comType == QLatin1String("Modem")) {
        vxlink::handToAddressBook(QStringLiteral("RC"));
    }
}

void KRPQNConfig::UnlockandConfig()
{
    common::Abort_Flag = QStringLiteral("No");
    if (Forms::KRPDialog().Unlock_VX300() != UnlockResult::Unlocked)
        common::Abort_Flag = QStringLiteral("Yes");
}
