#!/bin/sh
# The layer check on small trees of its own: it must pass a clean tree, fail
# one where a logic file includes a window header (naming that file) or where
# two of the main program's logic folders include each other (naming the pair
# and its files), leave window files alone, and stop on a tree that lacks a
# folder it checks.
#   logic-includes-test.sh <path of logic-includes.sh> <scratch folder>
lint=$1
scratch=$2
failures=0

# A tree with every checked folder and one logic and one window file.
make_tree() {
    rm -rf "$scratch" && mkdir -p "$scratch"
    for folder in texts common vxfile platform/ui platform/draw link chart analysiscore quillon/startup reports portwick/ui dunmere/ui marrowby/ui; do
        mkdir -p "$scratch/$folder"
    done
    printf '#include <QString>\n' > "$scratch/common/Units.cpp"
    printf '#include <QWidget>\n' > "$scratch/quillon/startup/KRPSplash.cpp"
    printf '#include <QtWidgets>\n' > "$scratch/platform/ui/Form.h"
    printf '#include <QPlainTextEdit>\n' > "$scratch/portwick/Form1.cpp"
    printf '#include <QPainter>\n' > "$scratch/portwick/ui/Artwork.cpp"
    printf '#include <QProgressBar>\n' > "$scratch/marrowby/ui/BackFace.cpp"
    printf '#include <QApplication>\n' > "$scratch/marrowby/main.cpp"
}

run_check() { sh "$lint" "$scratch"; }
. "$(dirname "$0")/selftest-expect.sh"

make_tree
expect "clean tree passes, window files may include widgets" 0

make_tree
printf '#include "platform/db/Database.h"\n#include <QMessageBox>\n' > "$scratch/quillon/startup/GetDefaults.cpp"
expect "logic file with a message box fails" 1 "quillon/startup/GetDefaults.cpp"

make_tree
printf '#include "platform/ui/Dialogs.h"\n' > "$scratch/common/Downloads.h"
expect "logic header with a platform/ui include fails" 1 "common/Downloads.h"

make_tree
printf '#include <QPlainTextEdit>\n' > "$scratch/portwick/TerminalLogic.cpp"
expect "terminal logic with a text box fails" 1 "portwick/TerminalLogic.cpp"

make_tree
printf '#include "common/Units.h"\n' > "$scratch/portwick/Form1.h"
expect "terminal window reaching into the event data fails" 1 "portwick/Form1.h"

make_tree
printf '#include "texts/Texts.h"\n' > "$scratch/portwick/TerminalLogic.h"
expect "terminal reaching into the text tables fails" 1 "portwick/TerminalLogic.h"

make_tree
printf '#include "platform/app/UserLanguage.h"\n#include "common/Units.h"\n' > "$scratch/texts/Texts.cpp"
expect "text tables reaching up into the event data fail" 1 "rule \"the text tables stand on the platform alone\" broken by:" "  texts/Texts.cpp"

make_tree
printf '#include <QComboBox>\n' > "$scratch/texts/Texts.h"
expect "text tables with a window part fail" 1 "rule \"logic files include no window code\" broken by:" "  texts/Texts.h"

make_tree
printf '#include "platform/ui/Twips.h"\n' > "$scratch/platform/draw/Surface.cpp"
expect "a drawing surface with a window part fails" 1 "platform/draw/Surface.cpp"

make_tree
printf '#include <QPushButton>\n' > "$scratch/reports/PortraitSummary.cpp"
expect "a report block with a window part fails" 1 "reports/PortraitSummary.cpp"

make_tree
printf '#include <QPrinter>\n' > "$scratch/reports/PageStart.cpp"
expect "a report page with a printer fails" 1 "reports/PageStart.cpp"

make_tree
printf '#include <QtPrintSupport>\n' > "$scratch/chart/LimitCurves.cpp"
expect "chart logic with the print support fails" 1 "chart/LimitCurves.cpp"

make_tree
printf '#include "chart/LimitCurves.h"\n' > "$scratch/common/Peaks.cpp"
expect "event data reaching up into the chart fails" 1 "rule \"lower layers include no higher one\" broken by:" "  common/Peaks.cpp"

make_tree
printf '#include "reports/ReportModule.h"\n' > "$scratch/platform/draw/Surface.h"
expect "platform reaching up into the report pages fails" 1 "rule \"lower layers include no higher one\" broken by:" "  platform/draw/Surface.h"

make_tree
printf '#include "quillon/startup/FilterSettings.h"\n' > "$scratch/reports/ReportModule.h"
expect "a report page reaching into the main program fails" 1 "rule \"the shared report layers include no program\" broken by:" "  reports/ReportModule.h"

make_tree
printf '#include "quillon/analysis/KRPFFT.h"\n' > "$scratch/analysiscore/FourierCore.cpp"
expect "the spectrum core reaching into the main program fails" 1 "rule \"the shared report layers include no program\" broken by:" "  analysiscore/FourierCore.cpp"

make_tree
printf '#include "analysiscore/FourierCore.h"\n' > "$scratch/common/Peaks.cpp"
expect "event data reaching up into the spectrum core fails" 1 "rule \"lower layers include no higher one\" broken by:" "  common/Peaks.cpp"

make_tree
printf '#include "dunmere/Globals.h"\n' > "$scratch/chart/StandardsDb.cpp"
expect "chart logic reaching into the caller fails" 1 "rule \"the shared report layers include no program\" broken by:" "  chart/StandardsDb.cpp"

make_tree
printf '#include "link/Framing.h"\n' > "$scratch/chart/RgrFile.cpp"
expect "chart logic reaching into the link library fails" 1 "rule \"the chart logic includes only the chart, the event data and the platform\" broken by:" "  chart/RgrFile.cpp"

make_tree
printf '#include "chart/ChartMapping.h"\n#include "texts/Texts.h"\n#include "platform/vb/Convert.h"\n' > "$scratch/chart/RegressionGrid.cpp"
printf '#include "reports/Pages.h"\n' > "$scratch/chart/RegressionChart.h"
expect "chart logic reaching up into the report pages fails" 1 "  chart/RegressionChart.h"

make_tree
printf '#include <QLineEdit>\n' > "$scratch/marrowby/ServiceView.h"
expect "service logic with a text box fails" 1 "rule \"logic files include no window code\" broken by:" "  marrowby/ServiceView.h"

make_tree
printf '#include "quillon/startup/FilterSettings.h"\n' > "$scratch/marrowby/Globals.cpp"
expect "the service reaching into the main program fails" 1 "rule \"the background service includes no other program\" broken by:" "  marrowby/Globals.cpp"

make_tree
printf '#include "dunmere/CallerSettings.h"\n' > "$scratch/marrowby/ui/BackFace.h"
expect "a service window reaching into the caller fails" 1 "rule \"the background service includes no other program\" broken by:" "  marrowby/ui/BackFace.h"

make_tree
printf '#include "marrowby/Globals.h"\n' > "$scratch/reports/PageStart.h"
expect "a report page reaching into the service fails" 1 "rule \"the shared report layers include no program\" broken by:" "  reports/PageStart.h"

# The analysis rules include the browser's drawings; the browser's windows
# open the analysis windows.
one_way_tree() {
    make_tree
    mkdir -p "$scratch/quillon/analysis" "$scratch/quillon/browse/vx200"
    printf '#include "quillon/browse/EventDrawing.h"\n' > "$scratch/quillon/analysis/ZoomState.cpp"
    printf '#include "quillon/analysis/KRPAnalyzeVX200.h"\n' > "$scratch/quillon/browse/KRPPresentVX200.cpp"
    printf '#include "quillon/browse/vx200/Vx200Details.h"\n' > "$scratch/quillon/browse/vx200/Vx200List.cpp"
}

one_way_tree
expect "logic folders including one way pass, windows may include back" 0

one_way_tree
printf '#include "quillon/analysis/FrequencyDomain.h"\n' > "$scratch/quillon/browse/vx200/Vx200Filters.h"
expect "two logic folders including each other fail" 1 \
    "rule \"quillon's logic folders include one another one way only\" broken by:" \
    "  analysis <-> browse" \
    "    quillon/analysis/ZoomState.cpp includes quillon/browse/" \
    "    quillon/browse/vx200/Vx200Filters.h includes quillon/analysis/"

make_tree
rm -r "$scratch/vxfile"
expect "missing folder stops the check" 2 "no folder vxfile"

rm -rf "$scratch"
[ $failures -eq 0 ]
