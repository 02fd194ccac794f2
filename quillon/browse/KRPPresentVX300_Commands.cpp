// KRPPresentVX300: the toolbar, the View menu, the new folder, the opening
// of the Change Event File submenu, the manual and two mouse moves.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/browse/KRPBOMVX300.h"
#include "quillon/browse/ToolbarCommands.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/startup/KRPCONFIG.h"
#include "quillon/startup/KRPFilter.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/VbColor.h"
#include "quillon/browse/BrowserMessages.h"
#include "texts/Texts.h"

#include <QToolBar>

namespace {

void showCommandMessage(const browse::CommandMessage &m)
{
    platform::dialogs::MsgBox(m.text, m.style, m.title);
}

void showGraphs(const QString &mode)
{
    auto &graphs = Forms::TestGraphics();
    // PassVar is set before Show, so the mode is already in place for whatever the window reads
    // while it opens.
    graphs.PassVar = mode;
    graphs.Show(ui::vbModeless);
}

} // namespace

// Call this once, after the actions, PDMod, Toolbar1 and its buttons exist. A second call would
// connect the handlers again, and one click would then run its command twice.
void KRPPresentVX300::connectToolbarCommands()
{
    const std::pair<QAction *, void (KRPPresentVX300::*)()> items[] = {
        {PDAnal, &KRPPresentVX300::PDAnal_Click},   {PDBOM, &KRPPresentVX300::PDBOM_Click},
        {PDFFT, &KRPPresentVX300::PDFFT_Click},     {PDFILT, &KRPPresentVX300::PDFILT_Click},
        {PDVC, &KRPPresentVX300::PDVC_Click},       {PDDISP, &KRPPresentVX300::PDDISP_Click},
        {PDACCEL, &KRPPresentVX300::PDACCEL_Click}, {PDCD, &KRPPresentVX300::PDCD_Click},
        {QLNMAN, &KRPPresentVX300::QLNMAN_Click},
    };
    // The member pointer is copied into each lambda, because the items array ends with this
    // function while the lambda lives as long as its connection.
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    // aboutToShow fires before the submenu is drawn, so the captions and the enabled state set by
    // PDMod_Click are right when it appears.
    connect(PDMod, &QMenu::aboutToShow, this, [this] { PDMod_Click(); });

    // The toolbar's buttons receive the mouse over them, the bar the rest.
    ui::onMouseEvent(Toolbar1, QEvent::MouseMove, [this] { Toolbar1_MouseMove(); });
    // Buttons are numbered from 1. widgetForAction gives null for an action that has no widget on
    // the bar, and such a button is passed over.
    for (int i = 1; i <= ToolbarButtons; ++i)
        if (QWidget *button = Toolbar1->widgetForAction(Toolbar1Button(i)))
            ui::onMouseEvent(button, QEvent::MouseMove, [this] { Toolbar1_MouseMove(); });
    ui::onMouseEvent(Text1, QEvent::MouseMove, [this] { Text1_MouseMove(); });
}

// The toolbar -------------------------------------------------------------------

void KRPPresentVX300::Toolbar1_ButtonClick(int index)
{
    using browse::CommandAction;
    // ShowSummaryofFile holds this flag at "Yes" while it reads one file for the listing. It is
    // taken once, before loadShownEvent can run, so the guard and toolbarCommand decide on the
    // same value.
    const bool summaryOnly = common::Summary_Only == QLatin1String("Yes");
    // The guard comes first: a listing's reads are not the event to act on.
    const bool shown = !summaryOnly && browse::toolbarUsesShownEvent(index) && loadShownEvent();
    // shown is false in three cases: a listing is being read, the button does not use the shown
    // event, or the load failed. summaryOnly and index go along so that these can be told apart.
    // Event_Type is read after the load, so it belongs to the event just loaded.
    const browse::CommandOutcome outcome =
        browse::toolbarCommand(index, summaryOnly, shown, common::Event_Header.Event_Type);
    switch (outcome.action) {
    case CommandAction::ShowMessage:
        showCommandMessage(outcome.message);
        break;
    case CommandAction::Analyze:
        Forms::KRPAnalyzeVX300().Show(ui::vbModeless);
        break;
    case CommandAction::FrequencyChartInside:
        // The toolbar shows this chart through the browser's own Show_ALT_Screen, while the View
        // menu opens KRPBOMVX300 as a window.
        Show_ALT_Screen(QStringLiteral("BOM"));
        break;
    case CommandAction::Spectrum:
        Forms::KRPFFT().Show(ui::vbModeless);
        break;
    case CommandAction::Filter:
        Forms::KRPFilter().Show(ui::vbModeless);
        break;
    case CommandAction::EventInfo:
        browse::Show_Event_Info();
        break;
    case CommandAction::Print:
        printFromToolbar(index);
        break;
    case CommandAction::Sensitivity:
        mnuAMP_Click();
        break;
    case CommandAction::Contact: {
        // While an instrument dialogue runs, contact only shows its window.
        if (ui::Form *running = ui::Forms::busyForm()) {
            running->bringToFront();
            return;
        }
        // Reset before the window opens, so that an abort left over from an earlier run does not
        // carry into this one.
        common::Abort_Flag = QStringLiteral("No");
        auto &download = Forms::KRPPresentVX300Data();
        ui::setBackColor(download.text5, ui::vbYellow);
        download.Show(ui::vbModeless);
        break;
    }
    case CommandAction::ExcelExport:
        // Takes the same path as the Options menu: with no row marked, the current row gets the
        // mark, and a finished export clears the marks of the listed rows.
        OPTEDE_Click();
        break;
    case CommandAction::Summary:
        OPTCS_Click();
        break;
    case CommandAction::Configuration:
        // Shown, then toggled off: the chart area closes whatever it showed
        // and the traces are back, so the browser's activation can rebuild
        // the grid after a settings change.
        closeChartArea();
        Forms::KRPCONFIG().Show(ui::vbModeless);
        break;
    case CommandAction::ComboMessage: {
        const common::EventHeader &h = common::Event_Header;
        // An empty result means there is nothing to say about this event, and the click ends
        // without a message.
        if (const auto m = browse::comboMessage(h.Event_Type, h.Event_Number, h.Combo_Event_Count,
                                                h.Combo_First_Event, h.Combo_Last_Event))
            showCommandMessage(*m);
        break;
    }
    case CommandAction::RegressionGrid:
        Show_ALT_Screen(QStringLiteral("RGRID"));
        break;
    // Actions without a case here, such as StandardsChartWindow, which runViewEntry handles, do
    // nothing.
    default:
        break;
    }
}

// The View menu ------------------------------------------------------------------

namespace {

// A View entry acts on the event on show, loaded first.
void runViewEntry(KRPPresentVX300 &w, browse::ViewEntry entry)
{
    using browse::CommandAction;
    // The load comes before Event_Type is read, because the header describes whichever event is in
    // memory. When it fails, viewMenuCommand learns so from shown and chooses the outcome.
    const bool shown = w.loadShownEvent();
    const browse::CommandOutcome outcome =
        browse::viewMenuCommand(entry, shown, common::Event_Header.Event_Type);
    switch (outcome.action) {
    case CommandAction::ShowMessage:
        showCommandMessage(outcome.message);
        break;
    case CommandAction::Analyze:
        Forms::KRPAnalyzeVX300().Show(ui::vbModeless);
        break;
    case CommandAction::StandardsChartWindow:
        Forms::KRPBOMVX300().Show(ui::vbModeless);
        break;
    case CommandAction::Spectrum:
        Forms::KRPFFT().Show(ui::vbModeless);
        break;
    case CommandAction::Filter:
        Forms::KRPFilter().Show(ui::vbModeless);
        break;
    case CommandAction::EventInfo:
        browse::Show_Event_Info();
        break;
    case CommandAction::DisplacementGraph:
        showGraphs(QStringLiteral("Displacement"));
        break;
    case CommandAction::AccelerationGraph:
        showGraphs(QStringLiteral("Acceleration"));
        break;
    default:
        break;
    }
}

} // namespace

// This handler and the six after it only name their ViewEntry; runViewEntry does the work. A new
// entry needs a handler, a line in connectToolbarCommands and, for a new action, a case in that
// switch.
void KRPPresentVX300::PDAnal_Click()
{
    runViewEntry(*this, browse::ViewEntry::Analysis);
}
void KRPPresentVX300::PDBOM_Click()
{
    runViewEntry(*this, browse::ViewEntry::FrequencyPlot);
}
void KRPPresentVX300::PDFFT_Click()
{
    runViewEntry(*this, browse::ViewEntry::Fft);
}
void KRPPresentVX300::PDFILT_Click()
{
    runViewEntry(*this, browse::ViewEntry::Filtering);
}
void KRPPresentVX300::PDVC_Click()
{
    runViewEntry(*this, browse::ViewEntry::Details);
}
void KRPPresentVX300::PDDISP_Click()
{
    runViewEntry(*this, browse::ViewEntry::Displacement);
}
void KRPPresentVX300::PDACCEL_Click()
{
    runViewEntry(*this, browse::ViewEntry::Acceleration);
}

// A new folder in the browsed one, browsed at once --------------------------------

void KRPPresentVX300::PDCD_Click()
{
    // When no folder was made, or the lists cannot move to it, the grid is left alone. The move
    // must come first, since lstfolders_Change rebuilds the grid from the path lstfolders then
    // holds.
    if (const std::optional<QString> made = browse::makeNamedFolder(lstfolders->Path());
        made && moveListsTo(*made))
        lstfolders_Change();
}

// The Change Event File submenu opens ----------------------------------------------

void KRPPresentVX300::PDMod_Click()
{
    // The marks are read by cell, so the grid's current row stays where it is.
    int marked = 0;
    // Row 0 holds the headings. Counting stops at two, as only none, one or several matters: with
    // marks in rows 3, 5 and 9, marked is 2 after row 5 and row 9 is not read.
    for (int r = 1; r <= common::Event_List_Count && marked <= 1; ++r)
        if (KRPDataDetail->TextMatrix(r, browse::ColMark) == QLatin1String("X"))
            ++marked;
    const browse::SelectionChoice choice = browse::selectionChoice(marked);
    // The rename, delete and details commands read this mode when they run, and rename and delete
    // clear it afterwards, so it is set afresh each time the submenu opens.
    common::Selection_Mode = choice.mode;
    mnuModDetails->setText(texts::LoadResString(choice.detailsCaption));
    mnuDelFile->setText(texts::LoadResString(choice.deleteCaption));
    mnurename->setEnabled(choice.mode !=
                          browse::MarkedEvents); // one new name cannot serve several files
}

// The manual ---------------------------------------------------------------------

void KRPPresentVX300::QLNMAN_Click()
{
    const QString manual = browse::manualPath(platform::fs::Paths::programFolder());
    // ShellOpen runs first, and its result decides whether manualMessage returns a text to show.
    if (const auto m = browse::manualMessage(platform::shell::ShellOpen(manual), manual))
        showCommandMessage(*m);
}

// Mouse moves ---------------------------------------------------------------------

void KRPPresentVX300::Toolbar1_MouseMove()
{
    // A move over the bar or one of its buttons counts as a move over the form.
    Form_MouseMove();
}
void KRPPresentVX300::Text1_MouseMove()
{
    // Text1 carries the notice with the folder path that ExcelExport shows. Hiding a hidden widget
    // changes nothing, so this and the next-input handler set there may both run.
    Text1->hide();
}
