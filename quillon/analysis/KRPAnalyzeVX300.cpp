#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/startup/FilterSettings.h"

#include <QGridLayout>

void KRPAnalyzeVX300::buildControls()
{
    auto *layout = new QGridLayout(this);
    ZoomPrint = ui::makeControl<QCheckBox>(this, QStringLiteral("ZoomPrint"));
    ZoomPrint->setText(QStringLiteral("Print Zoom"));
    ZoomLeft = ui::makeControl<QPushButton>(this, QStringLiteral("ZoomLeft"));
    ZoomRight = ui::makeControl<QPushButton>(this, QStringLiteral("ZoomRight"));
    layout->addWidget(ZoomPrint, 0, 0);
    layout->addWidget(ZoomLeft, 0, 1);
    layout->addWidget(ZoomRight, 0, 2);
    int row = 1;
    for (auto [member, name] : {std::pair{&LWave, "LWave"}, std::pair{&TWave, "TWave"},
                                std::pair{&VWave, "VWave"}, std::pair{&AWave, "AWave"}}) {
        *member = ui::makeControl<QWidget>(this, QString::fromUtf8(name));
        layout->addWidget(*member, row++, 0, 1, 3);
    }
    FilterMode = ui::makeControl<QLabel>(this, QStringLiteral("FilterMode"));
    FilterMode->hide();
    layout->addWidget(FilterMode, row++, 0, 1, 3);
    int col = 0;
    for (auto [member, name] : {std::pair{&LFText, "LFText"}, std::pair{&TFText, "TFText"},
                                std::pair{&VFText, "VFText"}, std::pair{&AFText, "AFText"},
                                std::pair{&ZoomLPrint, "ZoomLPrint"},
                                std::pair{&ZoomRPrint, "ZoomRPrint"}}) {
        *member = ui::makeControl<QLineEdit>(this, QString::fromUtf8(name));
        layout->addWidget(*member, row + col / 3, col % 3);
        ++col;
    }
}

void KRPAnalyzeVX300::FilterWave(int &advanced, int &airOnly)
{
    (void)airOnly;
    if (advanced == 1 && startup::Filter_Settings.Filter_Order == 0)
        advanced = 0;
}

void KRPAnalyzeVX300::Graph_Ponderation() {}

void KRPAnalyzeVX300::Graph_AWeighting2() {}
