/*
 * Shows a listing and prints, previews or saves it, in one of two modes kept in PassVar: "S" for
 * the summary of the marked events and "L" for the instrument's log. setMode stores the mode and
 * loads the window, and ChangeLanguage then arranges the controls for it. Print_This_Summary
 * builds the pages in Summary_Document, lets PrintOrScreen finish or drop them and unloads the
 * window. The CSV export takes its own path through exportSummary and leaves the window open. Both
 * ways to the events start from the rows marked in the loaded browser window.
 */
#include "quillon/printing/KRPExportSL.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/ExportNames.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/CsvSummary.h"
#include "quillon/printing/ListingFiles.h"
#include "quillon/printing/SummaryReport.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "analysiscore/FourierCsv.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/draw/TextMetrics.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/PrinterSink.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/WindowLook.h"
#include "texts/Texts.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTextOption>

using texts::LoadResString;
using ui::design::Twips;

namespace {

// Sizes and places are in twips, 15 to a pixel at 96 dpi, so a width of 8955 is 597 pixels there.
constexpr double InnerWidth = 8955, InnerHeight = 9015;
constexpr int MaxHeaderChars = 30;
constexpr double FontPoints = 11.25;

constexpr Twips Label1Place{240, 240, 2535, 255}, Text1Place{3000, 120, 5535, 375};
constexpr Twips Label2Place{240, 840, 2535, 255}, Text2Place{3000, 720, 5535, 375};
constexpr Twips Label3Place{240, 1440, 2535, 255}, Text3Place{3000, 1320, 5535, 375};
// Reaches from 240 to 2895 across and from 1320 to 1815 down, which takes in all of Label3 (240 to
// 2775, 1440 to 1695).
constexpr Twips Command2Place{240, 1320, 2655, 495};
constexpr Twips SLTextPlace{240, 1920, 8415, 6375};
constexpr Twips cmdExcelPlace{3480, 8400, 495, 495}, cmdPreviewSLPlace{3960, 8400, 495, 495},
    Command1Place{4440, 8400, 495, 495};

// The window's fonts: Garamond 11.25 pt (bold, or regular for the listing).
QFont listingFont(bool bold)
{
    return ui::designFont(draw::fontFamilyFor(QStringLiteral("Garamond")), FontPoints, bold);
}

// The three buttons' pictures, drawn: a spreadsheet, a page with a magnifier
// and a printer.
enum class Picture { Spreadsheet, Preview, Printer };

QIcon listingPicture(Picture kind)
{
    QPixmap pixmap(24, 24);
    // A new pixmap's content is undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (kind) {
    case Picture::Spreadsheet:
        p.setBrush(Qt::white);
        p.drawRect(2, 3, 20, 18);
        p.setPen(QPen(QColor(0, 128, 0), 1));
        // Row lines at 8, 12, 16 and 20, then column lines at 8, 14 and 20, make the cells of the
        // sheet.
        for (int y = 8; y < 21; y += 4)
            p.drawLine(2, y, 22, y);
        for (int x = 8; x < 22; x += 6)
            p.drawLine(x, 3, x, 21);
        break;
    case Picture::Preview:
        p.setBrush(Qt::white);
        p.drawRect(3, 2, 14, 19);
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(14, 13), 5, 5);
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(17.5, 16.5), QPointF(22, 21));
        break;
    case Picture::Printer:
        // The order matters, as each shape covers the one before: the sheet going in, the grey
        // body over its lower edge, then the printed page over the body.
        p.setBrush(Qt::white);
        p.drawRect(6, 2, 12, 8);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(2, 9, 20, 9);
        p.setBrush(Qt::white);
        p.drawRect(6, 15, 12, 7);
        break;
    }
    return QIcon(pixmap);
}

QPushButton *listingButton(QWidget *parent, const char *name, const Twips &place, Picture kind)
{
    auto *b = ui::design::control<QPushButton>(parent, name, place);
    b->setIcon(listingPicture(kind));
    b->setIconSize(QSize(24, 24));
    return b;
}

// A folder that is a drive's root: "/", or the folder a drive letter stands for.
bool isDriveRoot(const QString &folder)
{
    // The path is cleaned so that different spellings of a root compare equal to the drive's
    // folder.
    const QString clean = QDir::cleanPath(folder);
    return platform::fs::Paths::isSystemDriveRoot(folder) ||
           clean == ui::DriveListBox::driveFolder(ui::DriveListBox::driveOf(clean));
}

// The log file of the download window's destination and instrument.
QString logFilePath()
{
    const auto *download = ui::formIfLoaded<KRPPresentVX300Data>();
    // Without the download window both texts stay empty, and logFilePath is told so by the same
    // flag that marks a drive root.
    const QString folder = download ? download->OutFolders->Path() : QString();
    const QString name = download ? download->VXText->text() : QString();
    return printing::logFilePath(folder, folder.isEmpty() || isDriveRoot(folder), name);
}

// The marked rows' files of the browser that the configured model uses.
browse::GridFiles markedEventFiles(bool vx200)
{
    // Each browser has its own column for the file name, so grid and column constant must be
    // chosen together. When the browser is not loaded the result is empty, with no folder and no
    // rows.
    if (vx200) {
        if (auto *w = ui::formIfLoaded<KRPPresentVX200>())
            return browse::gridFiles(*w->KRPDataDetail, KRPPresentVX200::ColFile,
                                     w->lstfolders->Path(), common::Event_List_Count);
    } else if (auto *w = ui::formIfLoaded<KRPPresentVX300>()) {
        return browse::gridFiles(*w->KRPDataDetail, browse::ColFile, w->lstfolders->Path(),
                                 common::Event_List_Count);
    }
    return {};
}

// The configured model's browser: its grid rows are walked.
printing::SummaryModel summaryModel()
{
    const QString type = common::Settings_Cache.VXType;
    if (type == QLatin1String("VX300"))
        return printing::SummaryModel::VX300;
    if (type == QLatin1String("VX200"))
        return printing::SummaryModel::VX200;
    return printing::SummaryModel::None;
}

} // namespace

void KRPExportSL::buildControls()
{
    using ui::design::control;
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1636));
    resize(ui::toPixelsX(InnerWidth), ui::toPixelsY(InnerHeight));
    Label1 = control<QLabel>(this, "Label1", Label1Place);
    Label1->setText(texts::LoadResString(1136) + QLatin1Char(':'));
    Text1 = control<QLineEdit>(this, "Text1", Text1Place);
    Label2 = control<QLabel>(this, "Label2", Label2Place);
    Label2->setText(texts::LoadResString(1137) + QLatin1Char(':'));
    Text2 = control<QLineEdit>(this, "Text2", Text2Place);
    Label3 = control<QLabel>(this, "Label3", Label3Place);
    Label3->setText(texts::LoadResString(1139) + QLatin1Char(':'));
    Text3 = control<QLineEdit>(this, "Text3", Text3Place);
    Command2 = control<QPushButton>(this, "Command2", Command2Place);
    // Stays hidden unless ChangeLanguage sets up the log mode.
    Command2->setVisible(false);
    SLText = control<QPlainTextEdit>(this, "SLText", SLTextPlace);
    SLText->setReadOnly(true);
    SLText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdExcel = listingButton(this, "cmdExcel", cmdExcelPlace, Picture::Spreadsheet);
    cmdPreviewSL = listingButton(this, "cmdPreviewSL", cmdPreviewSLPlace, Picture::Preview);
    Command1 = listingButton(this, "Command1", Command1Place, Picture::Printer);

    // Text3 gets no such limit: it holds the notes in one mode and a whole file path in the other.
    for (QLineEdit *box : {Text1.data(), Text2.data()})
        box->setMaxLength(MaxHeaderChars);
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label1, Label2, Label3, Text1, Text2, Text3, Command2})
        w->setFont(listingFont(true));
    SLText->setFont(listingFont(false));

    // The tab order: the print button first, so it has the focus at opening.
    QWidget *order[] = {Command1, SLText, Text1, Text2, Text3, Command2, cmdExcel, cmdPreviewSL};
    // Each call places one control right after its predecessor, so the chain has to be built from
    // front to back.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdPreviewSL, &QPushButton::clicked, this, [this] { cmdPreviewSL_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::onMouseEvent(Text3, QEvent::MouseMove, [this] { Text3_MouseMove(); });
}

void KRPExportSL::Form_Load()
{
    // PassVar must be set before the window loads; setMode sees to that.
    ChangeLanguage(PassVar);
}

void KRPExportSL::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    Command1->setFocus();
}

void KRPExportSL::Form_Deactivate()
{
    // The progress window of its own print does not count as another window.
    const Form *now = ui::Forms::ActiveForm();
    // Without this return, showing the progress window in Print_This_Summary could unload this
    // window while its pages are still being built. The check of now keeps two null pointers from
    // matching when no form is active and no progress window is loaded.
    if (now && now == ui::formIfLoaded<KRPProgressBar>())
        return;
    UnloadWhenInactive();
}

void KRPExportSL::setMode(const QString &mode)
{
    if (isLoaded())
        Unload(); // a fresh load: the layout of another mode does not stay
    // Set between Unload and Load, because loading reads it to choose the layout.
    PassVar = mode;
    Load();
}

// Sets the layout as well as the texts. Any mode other than "S" or "L" keeps what buildControls
// made.
void KRPExportSL::ChangeLanguage(const QString &mode)
{
    if (mode == QLatin1String("S")) {
        setCaption(LoadResString(1236));
        Label1->setText(LoadResString(1136));
        Label2->setText(LoadResString(1137));
        Label3->setText(LoadResString(1139));
    } else if (mode == QLatin1String("L")) {
        setCaption(LoadResString(1458));
        // The log has no company or location heading and no CSV export, so their controls go.
        for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Text1, Text2, cmdExcel})
            w->setVisible(false);
        SLText->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        // The two remaining buttons meet at the middle of the window. For a width of 8955 the
        // middle is 4477: the print button starts there and the preview button at 4477 - 495 =
        // 3982.
        const int middle = ScaleWidth() / 2;
        ui::design::place(Command1, {double(middle), Command1Place.Top, Command1Place.Width,
                                     Command1Place.Height});
        ui::design::place(cmdPreviewSL, {middle - cmdPreviewSLPlace.Width, cmdPreviewSLPlace.Top,
                                         cmdPreviewSLPlace.Width, cmdPreviewSLPlace.Height});
        Command2->setText(LoadResString(1185));
        Command2->setVisible(true);
        Command2->raise(); // it covers Label3
        // In this mode Text3 is the path that Command2_Click saves to, and the user can edit it
        // first.
        Text3->setText(logFilePath());
    }
}

void KRPExportSL::Text3_MouseMove()
{
    Text3->setFocus();
}

void KRPExportSL::Command2_Click()
{
    const QString path = Text3->text();
    // A blank path is caught before any write is tried and gets the same message as a failed
    // write.
    if (path.trimmed().isEmpty() ||
        !platform::fs::writeFileAtomic(path, printing::listingFileBytes(SLText->toPlainText()))) {
        platform::dialogs::MsgBox(LoadResString(1285), platform::dialogs::vbOKOnly,
                                  LoadResString(1212));
        return;
    }
    platform::dialogs::MsgBox(LoadResString(1245), platform::dialogs::vbOKOnly,
                              LoadResString(1347));
}

// Reads the boxes at the moment of the call, so what the user has typed by then is what gets
// printed. The icon is left at its default when the VX300 browser is not loaded.
printing::SummaryHeaderTexts KRPExportSL::summaryHeaderTexts() const
{
    const reports::ProgramLines program = printing::programLines();
    printing::SummaryHeaderTexts t;
    t.company = Text1->text();
    t.location = Text2->text();
    t.notes = Text3->text();
    t.versionLine = program.versionLine;
    t.fileDescription = program.fileDescription;
    t.makerLine = program.makerLine;
    if (const auto *browser = ui::formIfLoaded<KRPPresentVX300>())
        t.icon = browser->windowIcon();
    return t;
}

void KRPExportSL::Print_This_Summary(bool preview)
{
    // The document must exist with its first page before either branch below, since both draw into
    // it.
    Summary_Document = std::make_unique<print::PrintPreview5>(printing::programDestinations());
    Summary_Document->AddFirstPage(QStringLiteral("0.5 cm"), QStringLiteral("1 cm"),
                                   QStringLiteral("1 cm"), QStringLiteral("1 cm"));
    KRPProgressBar &progress = Forms::KRPProgressBar();
    progress.Show();
    progress.setProgress(LoadResString(preview ? 1480 : 1074) + QStringLiteral("....."), 0);
    // Only the summary gets a heading from the text boxes; the log is printed from the text shown
    // in SLText.
    if (PassVar == QLatin1String("S")) {
        NewSummaryPage();
        BuildSummaryReport();
    } else if (PassVar == QLatin1String("L")) {
        printing::printLogListing(*Summary_Document, SLText->toPlainText());
    }
    progress.pb->setValue(100);
    PrintOrScreen(preview);
    Summary_Document.reset(); // finished or dropped; a preview keeps its own copy
    // The reference progress must not be used after this. PrintOrScreen still needs the window for
    // its abort flag, so the unloading waits until it has returned.
    ui::unload<KRPProgressBar>();
    // Comes last because the steps above read PassVar, the boxes and SLText.
    Unload();
}

void KRPExportSL::PrintOrScreen(bool preview)
{
    KRPProgressBar &progress = Forms::KRPProgressBar();
    // Hidden before the document is ended, so it does not stand in front of the preview or a
    // message. Hiding keeps the window loaded, so its abort flag can still be read.
    progress.Hide();
    // An abort asked for while the pages were being built ends here: the document is closed
    // without being printed or previewed, and no message appears.
    if (progress.abortRequested()) {
        Summary_Document->CloseDocument();
        return;
    }
    const print::Result r = Summary_Document->EndDocument(preview ? print::DestinationPreview
                                                                  : print::DestinationPrinter);
    // Covers the preview as well as the printer, as both end through the same call.
    if (!r.ok)
        platform::dialogs::MsgBox(LoadResString(1504).arg(printing::printFailureReason(r)),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbCritical,
                                  LoadResString(1212));
}

void KRPExportSL::NewSummaryPage()
{
    printing::NewSummaryPage(*Summary_Document, summaryHeaderTexts());
}

void KRPExportSL::NewSummaryPage2()
{
    // Draws on the shared printer object and takes the page number from it, unlike NewSummaryPage,
    // which works on Summary_Document.
    print::Printer &printer = print::printer();
    printing::NewSummaryPage2(printer, summaryHeaderTexts(), printer.Page());
}

void KRPExportSL::BuildSummaryReport()
{
    printing::SummaryRowsJob job;
    job.model = summaryModel();
    // Every model but VX200 takes the VX300 browser's rows and the VX300 reader,
    // SummaryModel::None included.
    const bool vx200 = job.model == printing::SummaryModel::VX200;
    job.grid = markedEventFiles(vx200);
    // The two readers report success by different values, 0 and ReadOk; the lambdas turn both into
    // true, so the report need not know the model.
    if (vx200)
        job.readEvent = [] { return common::Read_VX200_Event() == 0; };
    else
        job.readEvent = [] { return common::Read_VX300_Event() == common::ReadOk; };
    // The progress window is looked up at each call instead of being captured, so a percentage
    // that arrives when it is not loaded is dropped.
    job.progress = [](int percent) {
        if (auto *progress = ui::formIfLoaded<KRPProgressBar>())
            progress->pb->setValue(percent);
    };
    job.header = summaryHeaderTexts();
    printing::BuildSummaryReport(*Summary_Document, job);
}

void KRPExportSL::cmdExcel_Click()
{
    if (common::vxTypeIs("VX200"))
        Excel_Summary_VX200();
    else
        exportSummary(false);
}

void KRPExportSL::Excel_Summary_VX200()
{
    exportSummary(true);
}

void KRPExportSL::exportSummary(bool vx200)
{
    // Asked before anything is read, so any answer but Yes leaves without touching a file.
    if (platform::dialogs::MsgBox(analysiscore::exportQuestion(LoadResString(1231)),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes)
        return;
    // Folder and names are taken from this one reading of the grid, so they belong to the same
    // browser.
    const browse::GridFiles grid = markedEventFiles(vx200);
    printing::SummaryCsvJob job;
    job.folder = grid.folder;
    job.fileNames = browse::markedNames(grid);
    job.vx200 = vx200;
    job.units = common::Settings_Cache.Units;
    if (vx200)
        job.readEvent = [] { return common::Read_VX200_Event() == 0; };
    else
        job.readEvent = [] { return common::Read_VX300_Event() == common::ReadOk; };
    const printing::SummaryCsvOutcome outcome = printing::writeSummaryCsv(job);
    if (auto *progress = ui::formIfLoaded<KRPProgressBar>())
        progress->Hide();
    // Skipped files do not by themselves mean failure, so they are listed first and the outcome is
    // reported separately. An export that left out some events can show both this message and the
    // final one.
    if (!outcome.unreadable.isEmpty())
        platform::dialogs::MsgBox(browse::skippedFilesMessage(outcome.unreadable),
                                  platform::dialogs::vbOKOnly, LoadResString(1263));
    if (!outcome.written()) {
        platform::dialogs::MsgBox(outcome.failure,
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbCritical,
                                  LoadResString(1212));
        return;
    }
    // Reached only when the file was written; names the browser's folder and, in brackets, the
    // fixed file name.
    platform::dialogs::MsgBox(LoadResString(1233) + QStringLiteral(": ") + job.folder +
                                  QStringLiteral(" (") +
                                  QString::fromLatin1(printing::SummaryCsvName) + QLatin1Char(')'),
                              platform::dialogs::vbOKOnly, LoadResString(1232));
}
