#include "quillon/browse/KRPPopupMenu.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/browse/PrintCommands.h"
#include "quillon/browse/ui/BrowserControls.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/printing/PrintVX200.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPChangeAmp.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/print/ui/PrinterSetup.h"
#include "platform/ui/MenuFrame.h"
#include "texts/Texts.h"

#include <QPushButton>

#include <functional>

using texts::LoadResString;

void KRPPopupMenu::buildControls()
{
    addbkpop = ui::makeControl<QMenu>(this, QStringLiteral("addbkpop"));
    editnet = ui::addNamedItem(addbkpop, "editnet", "Add/Edit network at this remote modem");
    buildEventMenu();
    connectHandlers();
}

// The built-in captions; Form_Load puts the language texts on most of them.
void KRPPopupMenu::buildEventMenu()
{
    popmnu = ui::makeControl<QMenu>(this, QStringLiteral("popmnu"));
    popAnal = ui::addNamedItem(popmnu, "popAnal", "Analyze this Waveform");
    popmnu->addSeparator();
    mnuSelect = ui::addNamedItem(popmnu, "mnuSelect", "Select all Files");
    mnudesel = ui::addNamedItem(popmnu, "mnudesel", "Deselect all Files");
    popmnu->addSeparator();
    popAMP = ui::addNamedItem(popmnu, "popAMP", "Sensitivity");
    POPScribe = ui::addNamedItem(popmnu, "POPScribe", "Transcribe");
    popmnu->addSeparator();
    POPP = ui::addNamedMenu(this, popmnu, "POPP", "Printing");
    const char *const shownOrMarked = "This Event / Selected Events";
    POPrint = browse::addEventsMenu(this, POPP, "POPrint", "Print", shownOrMarked,
                                    {popPSE, "popPSE"}, {poPPAE, "poPPAE"});
    POPreview = browse::addEventsMenu(this, POPP, "POPreview", "Print Preview", shownOrMarked,
                                      {POPRTSE, "POPRTSE"}, {POPRAll, "POPRAll"});
    POPP->addSeparator();
    popSP = ui::addNamedItem(POPP, "popSP", "Setup Printer");
    popmnu->addSeparator();
    popCEF = ui::addNamedMenu(this, popmnu, "popCEF", "Change Event File");
    popMED = ui::addNamedItem(popCEF, "popMED", "Modify this Event's Details");
    popDEF = ui::addNamedItem(popCEF, "popDEF", "Delete this Event file");
    mnurename = ui::addNamedItem(popCEF, "mnurename", "Rename");
    mnumove = ui::addNamedItem(popCEF, "mnumove", "Copy / Move");
}

void KRPPopupMenu::connectHandlers()
{
    const std::pair<QAction *, void (KRPPopupMenu::*)()> items[] = {
        {editnet, &KRPPopupMenu::editnet_Click},     {popAnal, &KRPPopupMenu::popAnal_Click},
        {mnuSelect, &KRPPopupMenu::mnuSelect_Click}, {mnudesel, &KRPPopupMenu::mnudesel_Click},
        {popAMP, &KRPPopupMenu::popAMP_Click},       {POPScribe, &KRPPopupMenu::POPScribe_Click},
        {popPSE, &KRPPopupMenu::popPSE_Click},       {poPPAE, &KRPPopupMenu::poPPAE_Click},
        {POPRTSE, &KRPPopupMenu::POPRTSE_Click},     {POPRAll, &KRPPopupMenu::POPRAll_Click},
        {popSP, &KRPPopupMenu::popSP_Click},         {popMED, &KRPPopupMenu::popMED_Click},
        {popDEF, &KRPPopupMenu::popDEF_Click},       {mnurename, &KRPPopupMenu::mnurename_Click},
        {mnumove, &KRPPopupMenu::mnumove_Click},
    };
    // The binding is copied by name: clang before 16 captures no structured binding.
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    // The selection mode is chosen as the submenu opens.
    connect(popCEF, &QMenu::aboutToShow, this, [this] { popCEF_Click(); });
}

void KRPPopupMenu::Form_Load()
{
    const QString slash = QStringLiteral(" / ");
    mnuSelect->setText(LoadResString(1010));
    mnudesel->setText(LoadResString(1011));
    POPP->setTitle(LoadResString(1074));
    POPrint->setTitle(LoadResString(1008));
    popPSE->setText(LoadResString(1024) + slash + LoadResString(1026));
    poPPAE->setText(LoadResString(1027));
    POPreview->setTitle(LoadResString(1025));
    POPRTSE->setText(LoadResString(1024) + slash + LoadResString(1026));
    POPRAll->setText(LoadResString(1027));
    popAMP->setText(LoadResString(1013));
    popSP->setText(LoadResString(1028));
    popAnal->setText(LoadResString(1032));
    popCEF->setTitle(LoadResString(1014));
    // Captioned again for one or several events as the submenu opens.
    popMED->setText(LoadResString(1015));
    popDEF->setText(LoadResString(1017));
    mnurename->setText(LoadResString(1468));
    mnumove->setText(LoadResString(1469) + slash + LoadResString(1470));
    POPScribe->setText(LoadResString(1485));
}

namespace {

// Runs the branch of the configured model; any other model does nothing.
void byModel(const std::function<void()> &vx300, const std::function<void()> &vx200)
{
    const QString &model = common::Settings_Cache.VXType;
    if (model == QLatin1String("VX300"))
        vx300();
    else if (model == QLatin1String("VX200"))
        vx200();
}

// Column 0 holds the marks in both browsers' grids; only "X" is a mark.
bool isMarked(const ui::FlexGrid &grid, int row)
{
    return grid.TextMatrix(row, browse::ColMark) == QLatin1String("X");
}

bool anyMarked(const ui::FlexGrid &grid)
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (isMarked(grid, r))
            return true;
    return false;
}

void setAllMarks(ui::FlexGrid &grid, const QString &mark)
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        grid.setTextMatrix(r, browse::ColMark, mark);
}

void showNoEvent()
{
    platform::dialogs::MsgBox(LoadResString(1339), platform::dialogs::vbOKOnly,
                              LoadResString(1340));
}

// The progress window's Abort caption; text 1214 until the user pressed it.
QString abortCaption()
{
    return Forms::KRPProgressBar().Command1->text();
}

// Prints or previews the marked events of the VX300 browser, or the event on
// show when none is marked; the printed order may be reported complete.
void printThisOrSelectedVX300(bool preview, bool reportCompletion)
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    printing::PrintDriver &driver = printing::Print_Driver();
    printing::RunResult result;
    if (anyMarked(*browser.KRPDataDetail)) {
        result = driver.Print_Selected_VX300(preview);
    } else {
        if (!browser.loadShownEvent()) {
            showNoEvent();
            return;
        }
        result = driver.Print_This_VX300(preview, true, 0, false);
    }
    if (reportCompletion &&
        browse::printOrderCompleted(result.succeeded(), abortCaption(), LoadResString(1214)))
        platform::dialogs::MsgBox(LoadResString(1317), platform::dialogs::vbOKOnly,
                                  LoadResString(1347));
}

// The VX200 pages go to the printer, preview or not, through the VX200 print
// loops (only the marked rows with `markedOnly`). Abort or a failed page
// ends the command at once and keeps the marks; otherwise every mark goes
// and success is reported only when an event was printed.
void printVX200Events(bool markedOnly, const QString &doneMessage)
{
    const printing::RunResult result =
        markedOnly ? printing::Print_Selected_VX200() : printing::Print_All_VX200();
    if (result.aborted || result.failed)
        return;
    setAllMarks(*Forms::KRPPresentVX200().KRPDataDetail, QString());
    if (result.pages > 0)
        platform::dialogs::MsgBox(doneMessage, platform::dialogs::vbOKOnly);
    else
        showNoEvent();
}

const QString AllSelectedPrinted = QStringLiteral("All selected Events printed.");
const QString AllPrinted = QStringLiteral("All Events printed.");

} // namespace

void KRPPopupMenu::popAnal_Click()
{
    if (common::Settings_Cache.VXType == QLatin1String("VX300")) {
        // The browser's event in memory may be another than the one on show.
        auto *browser = ui::formIfLoaded<KRPPresentVX300>();
        if (browser && !browser->loadShownEvent()) {
            showNoEvent();
            return;
        }
    }
    if (common::Receive_Buffer.isEmpty()) {
        showNoEvent();
        return;
    }
    Forms::KRPAnalyzeVX300().Show(ui::vbModeless);
}

void KRPPopupMenu::mnuSelect_Click()
{
    byModel([] { Forms::KRPPresentVX300().PDSelect_Click(); },
            [] {
                KRPPresentVX200 &browser = Forms::KRPPresentVX200();
                setAllMarks(*browser.KRPDataDetail, QStringLiteral("X"));
                browser.PDPSE->setEnabled(true);
            });
}

void KRPPopupMenu::mnudesel_Click()
{
    byModel([] { Forms::KRPPresentVX300().Clear_X(); },
            [] {
                KRPPresentVX200 &browser = Forms::KRPPresentVX200();
                setAllMarks(*browser.KRPDataDetail, QString());
                browser.PDPSE->setEnabled(false);
            });
}

void KRPPopupMenu::popAMP_Click()
{
    Forms::KRPChangeAmp().Show(ui::vbModeless);
}

void KRPPopupMenu::POPScribe_Click()
{
    // The VX300 browser's marks, whatever the model; no browser, no marks.
    auto *browser = ui::formIfLoaded<KRPPresentVX300>();
    if (!browser || !anyMarked(*browser->KRPDataDetail))
        return;
    Forms::KRPMultiUse().showInMode(QStringLiteral("Transcribe"));
}

void KRPPopupMenu::popPSE_Click()
{
    byModel([] { printThisOrSelectedVX300(false, true); },
            [] { printVX200Events(true, AllSelectedPrinted); });
}

void KRPPopupMenu::poPPAE_Click()
{
    byModel([] { printing::Print_Driver().Print_All_VX300(false); },
            [] { printVX200Events(false, AllPrinted); });
}

void KRPPopupMenu::POPRTSE_Click()
{
    byModel([] { printThisOrSelectedVX300(true, false); },
            [] { printVX200Events(true, AllSelectedPrinted); });
}

void KRPPopupMenu::POPRAll_Click()
{
    byModel([] { printing::Print_Driver().Print_All_VX300(true); },
            [] { printVX200Events(false, AllPrinted); });
}

// The printer set-up of the print layer, over the model's browser; its
// answer and errors change nothing here.
void KRPPopupMenu::popSP_Click()
{
    byModel([] { print::PrinterSetup::showDialog(&Forms::KRPPresentVX300()); },
            [] { print::PrinterSetup::showDialog(&Forms::KRPPresentVX200()); });
}

void KRPPopupMenu::editnet_Click()
{
    Forms::KRPAddressBook().Pop_EditNet();
}
