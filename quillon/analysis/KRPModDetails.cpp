/*
 * Shows the details of an event in text boxes and writes them back into one file or into the files
 * marked in the browser. Loading sets the captions, then fills the boxes and remembers the two
 * numbers as shown. Submitting runs in one call: two questions, the writes, a closing message,
 * then the unload. The writers receive the boxes through editorDetails, which sets the number
 * texts against the remembered ones. Failed writes collect in failed_ until the closing message,
 * and common::Current_File names the file being written, so a run over marked files moves it
 * along.
 */
#include "quillon/analysis/KRPModDetails.h"

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/KRPMultiUse.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Screen.h"
#include "texts/Texts.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QTimer>

namespace {

using analysis::EditedValue;

QString tableText(int number)
{
    return texts::LoadResString(number);
}
const QString &units()
{
    return common::Settings_Cache.Units;
}
// Any other Selection_Mode counts as the single event, so an unexpected value leads to writing
// Current_File alone.
bool isMarkedMode()
{
    return common::Selection_Mode == QLatin1String(analysis::MarkedEventsMode);
}

} // namespace

// Controls -------------------------------------------------------------------

void KRPModDetails::buildControls()
{
    setCaption(QStringLiteral("Modify Event Details"));
    auto *grid = new QGridLayout(this);
    auto label = [this](const char *name) {
        return ui::makeControl<QLabel>(this, QString::fromLatin1(name));
    };
    auto box = [this](const char *name) {
        return ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    Label6 = label("Label6");
    txtCompany = box("txtCompany");
    txtLocation = box("txtLocation");
    txtOperator = box("txtOperator");
    txtNotes = ui::makeControl<QPlainTextEdit>(this, QStringLiteral("txtNotes"));
    txtDistance = box("txtDistance");
    txtWeightPD = box("txtWeightPD");
    Label7 = label("Label7");
    Label8 = label("Label8");
    Label9 = label("Label9");
    Label9->hide();
    Command1 = ui::makeControl<QPushButton>(this, QStringLiteral("Command1"));
    Check1 = ui::makeControl<QCheckBox>(this, QStringLiteral("Check1"));
    Check1->setText(texts::LoadResString(1614));
    txtcompsave = box("txtcompsave");
    txtlocsave = box("txtlocsave");
    txtopsave = box("txtopsave");
    txtnotesave = box("txtnotesave");
    // Hidden and left out of the grid, since they hold text for Check1_Click rather than take
    // input.
    for (QLineEdit *hidden :
         {txtcompsave.data(), txtlocsave.data(), txtopsave.data(), txtnotesave.data()})
        hidden->hide();

    const std::array<std::pair<QLabel *, QWidget *>, 6> rows{{{Label1, txtCompany},
                                                              {Label2, txtLocation},
                                                              {Label3, txtOperator},
                                                              {Label4, txtNotes},
                                                              {Label5, txtDistance},
                                                              {Label6, txtWeightPD}}};
    for (int r = 0; r < int(rows.size()); ++r) {
        grid->addWidget(rows[std::size_t(r)].first, r, 0);
        grid->addWidget(rows[std::size_t(r)].second, r, 1);
    }
    // Shares its cell with txtNotes. The label stays hidden until Command1_Click hides the notes
    // box and shows the label in its place.
    grid->addWidget(Label9, 3, 1);
    grid->addWidget(Label7, 4, 2);
    grid->addWidget(Label8, 5, 2);
    grid->addWidget(Check1, 6, 0);
    grid->addWidget(Command1, 6, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // toggled also fires when code changes the check state, so a setChecked that alters it runs
    // the handler as a click does.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    txtDistance->installEventFilter(this);
    txtWeightPD->installEventFilter(this);
    // Addresses for eventFilter to compare with. They are not dereferenced, so they may outlive
    // the boxes.
    distanceBox_ = txtDistance;
    weightBox_ = txtWeightPD;
}

// A filter runs before the watched box gets its event, so the number is rewritten first and the
// box then does its own focus handling, unless the base filter stops the event.
bool KRPModDetails::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: a box's destructor still sends events, and a
    // QPointer<QLineEdit> would cast an object that is no longer one.
    if (event->type() == QEvent::FocusOut) {
        if (watched == distanceBox_)
            txtDistance_LostFocus();
        else if (watched == weightBox_)
            txtWeightPD_LostFocus();
    }
    return Form::eventFilter(watched, event);
}

// Load -------------------------------------------------------------------------

void KRPModDetails::Form_Load()
{
    // Command1_Click raises this flag and does not lower it; the reset is here. Left true, it
    // would keep Form_Deactivate from closing the window.
    submitting_ = false;
    failed_.clear();
    setCaptions();
    fillBoxes();
}

void KRPModDetails::setCaptions()
{
    const analysis::EditorCaptions c =
        analysis::editorCaptions(common::Selection_Mode, common::Current_File);
    setCaption(c.window);
    // The order must match c.labels: entry 0 goes to Label1, entry 5 to Label6.
    const std::array<QLabel *, 6> labels{Label1, Label2, Label3, Label4, Label5, Label6};
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(c.labels[i]);
    Command1->setText(c.submit);
    Label9->setText(c.pleaseWait);
    const analysis::UnitLabels u = analysis::unitLabels(units());
    Label7->setText(u.distance);
    Label8->setText(u.weight);
}

// For "SM" the texts are those of the event last read: the user overwrites
// what the marked files shall receive.
void KRPModDetails::fillBoxes()
{
    const common::EventDetails &d = common::Event_Details;
    txtCompany->setText(d.Company);
    txtLocation->setText(d.Location);
    txtOperator->setText(d.Operator);
    txtNotes->setPlainText(d.Notes);
    // Such events are edited without a charge weight. The hidden box is still filled below, so its
    // text equals loadedWeight_ and the stored weight is kept. In the marked mode the event last
    // read decides this for the whole run.
    if (common::Event_Header.Event_Type == QLatin1String("0B")) {
        Label6->hide();
        Label8->hide();
        txtWeightPD->hide();
    }
    // Kept as text, in the form the box shows, because editorDetails hands both texts to
    // numberToWrite to recognise an untouched box. Set the box and the remembered text together,
    // or an untouched number would pass for an edit.
    loadedDistance_ = analysis::shownDetailNumber(d.Blast_Distance, EditedValue::Distance, units());
    loadedWeight_ = analysis::shownDetailNumber(d.Charge_Weight, EditedValue::Charge, units());
    txtDistance->setText(loadedDistance_);
    txtWeightPD->setText(loadedWeight_);
}

// Number boxes -----------------------------------------------------------------

void KRPModDetails::txtDistance_LostFocus()
{
    txtDistance->setText(
        analysis::textOnLeaving(txtDistance->text(), EditedValue::Distance, units()));
}

void KRPModDetails::txtWeightPD_LostFocus()
{
    txtWeightPD->setText(
        analysis::textOnLeaving(txtWeightPD->text(), EditedValue::Charge, units()));
}

// Header presets ---------------------------------------------------------------

void KRPModDetails::Check1_Click()
{
    const std::array<std::pair<QLineEdit *, QLineEdit *>, 3> lines{
        {{txtCompany, txtcompsave}, {txtLocation, txtlocsave}, {txtOperator, txtopsave}}};
    // The texts are saved before the presets window opens, so that it can overwrite the boxes and
    // unchecking can still bring them back.
    if (Check1->isChecked()) {
        for (const auto &[box, saved] : lines)
            saved->setText(box->text());
        txtnotesave->setText(txtNotes->toPlainText());
        Forms::KRPMultiUse().showInMode(QStringLiteral("HeadersEdit"));
        return;
    }
    // Restoring also drops what was typed into these boxes since the check. The two number boxes
    // take no part.
    for (const auto &[box, saved] : lines)
        box->setText(saved->text());
    txtNotes->setPlainText(txtnotesave->text());
    Check1->setToolTip(QString());
}

// Activation -------------------------------------------------------------------

// Loses activation: closes unless the header presets took it (or a
// submission is running, whose questions take it for a moment).
void KRPModDetails::Form_Deactivate()
{
    if (submitting_)
        return;
    // Put off to the next turn of the event loop, when the window taking over has become active.
    // By then this form may be unloaded, hence isLoaded; if it is destroyed, Qt drops the call
    // because the form is its context. If ActiveForm gives null while KRPMultiUse is not loaded,
    // the two null pointers are equal and the window stays.
    QTimer::singleShot(0, this, [this] {
        ui::Form *active = ui::Screen::ActiveForm();
        if (isLoaded() && active != this && active != ui::formIfLoaded<KRPMultiUse>())
            Unload();
    });
}

// Submit -------------------------------------------------------------------------

void KRPModDetails::Command1_Click()
{
    // Raised before the first message box, which would otherwise take activation and close the
    // form in the middle of the submission.
    submitting_ = true;
    Command1->hide();
    if (!confirmed()) {
        Unload(); // nothing written
        return;
    }
    txtNotes->hide();
    Label4->hide();
    Label9->show();
    // The writes follow in the same call, so an update() would wait for the event loop. repaint()
    // draws the waiting text now.
    repaint();
    failed_.clear();
    if (isMarkedMode())
        writeMarkedFiles();
    else
        writeFile(common::Current_File);
    finishSubmission();
}

// Asks in turn and stops at the first answer other than Yes, so the final question appears only
// after a Yes to the first.
bool KRPModDetails::confirmed()
{
    for (const analysis::Question &q : {analysis::confirmQuestion(common::Selection_Mode),
                                        analysis::finalQuestion(common::Selection_Mode)})
        if (platform::dialogs::MsgBox(tableText(q.prompt), platform::dialogs::vbYesNo,
                                      tableText(q.title)) != platform::dialogs::vbYes)
            return false;
    return true;
}

// The boxes as the writers take them: a number box left as loaded hands
// over nothing, so every file keeps its own stored value.
common::EditorDetails KRPModDetails::editorDetails() const
{
    common::EditorDetails e;
    e.company = txtCompany->text();
    e.location = txtLocation->text();
    e.operatorName = txtOperator->text();
    // Texts go over as they stand, so an emptied box sends an empty text. Only the two numbers are
    // tested for being unchanged.
    e.notes = analysis::joinedNotes(txtNotes->toPlainText());
    e.distance = analysis::numberToWrite(txtDistance->text(), loadedDistance_,
                                         EditedValue::Distance, units());
    e.weight =
        analysis::numberToWrite(txtWeightPD->text(), loadedWeight_, EditedValue::Charge, units());
    return e;
}

void KRPModDetails::Write_VXH()
{
    // editorDetails joins the notes itself; setting the box as well leaves the joined text in it
    // for the next file of a marked run.
    txtNotes->setPlainText(analysis::joinedNotes(txtNotes->toPlainText()));
    const analysis::WriteResult r =
        analysis::writeHexDetails(common::Current_File, editorDetails(), QDir::tempPath());
    // A failure is recorded and not shown, so a marked run goes on with the next file.
    if (!r.written())
        failed_.push_back(r);
}

// Files of another kind are skipped without a message.
void KRPModDetails::writeFile(const QString &path)
{
    // Write_VXH takes its target from Current_File, so this must precede the switch. After a
    // marked run it names the last marked file.
    common::Current_File = path;
    switch (analysis::writerFor(path)) {
    case analysis::DetailsWriter::Hex:
        Write_VXH();
        break;
    case analysis::DetailsWriter::Library:
        if (const analysis::WriteResult r = analysis::writeLibraryDetails(path, editorDetails());
            !r.written())
            failed_.push_back(r);
        break;
    case analysis::DetailsWriter::None:
        break;
    }
}

// Every row marked "X" of the browser's grid, then no row marked at all.
void KRPModDetails::writeMarkedFiles()
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    ui::FlexGrid &grid = *browser.KRPDataDetail;
    const QString folder = browser.lstfolders->Path();
    // Column 0 carries the mark, column 2 the name that is joined to the folder. Row 0 is left
    // alone by both loops.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 0) == QLatin1String("X"))
            writeFile(analysis::markedFilePath(folder, grid.TextMatrix(r, 2)));
    // Marks go even from rows whose write failed; those files are named in the closing message.
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 0, QString());
}

// "Completed" only when every file was written; otherwise the files not
// written, each with its reason.
void KRPModDetails::finishSubmission()
{
    Label9->hide();
    // Files that writeFile skipped add nothing to failed_ and so do not affect which message
    // appears.
    if (failed_.empty())
        platform::dialogs::MsgBox(tableText(1232), platform::dialogs::vbOKOnly, tableText(1222));
    else
        platform::dialogs::MsgBox(analysis::failureReport(failed_),
                                  platform::dialogs::vbExclamation, tableText(1222));
    // submitting_ is still true while the message is open, so losing activation to it does not
    // unload the form before this line.
    Unload();
}
