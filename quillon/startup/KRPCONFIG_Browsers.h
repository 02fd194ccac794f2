#pragma once
// What the settings window does to the two main windows.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"

#include <QLineEdit>

namespace startup {

// Makes the main window of the model the visible one: "VX200" hides the
// VX300 browser and shows the VX200 one, "VX300" the other way round with
// the VX300 browser's event on show drawn again; any other model changes
// nothing.
inline void showBrowserOf(const QString &vxType)
{
    if (vxType == QLatin1String("VX200")) {
        if (auto *w = ui::formIfLoaded<::KRPPresentVX300>())
            w->Hide();
        Forms::KRPPresentVX200().Show(ui::vbModeless);
    } else if (vxType == QLatin1String("VX300")) {
        if (auto *w = ui::formIfLoaded<::KRPPresentVX200>())
            w->Hide();
        KRPPresentVX300 &browser = Forms::KRPPresentVX300();
        browser.Show(ui::vbModeless);
        // The VX200 browser has read its own events since.
        browser.bringBackEventOnShow();
    }
}

// Asks the VX300 browser to rebuild its event list at its next activation;
// with firstRow its first row is then the current one.
inline void markVX300Rebuild(bool firstRow)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    if (w.LROW)
        w.LROW->setText(QStringLiteral("-1"));
    if (firstRow && w.CROW)
        w.CROW->setText(QStringLiteral("1"));
}

} // namespace startup
