#include "quillon/instrument/KRPUpdater.h"

#include <QVBoxLayout>

void KRPUpdater::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    layout->addWidget(text5);
}
