// KRPMultiUse: the controls, the mode layout, the report choice and the
// unload's hand-back. The header chooser and the transcription frame are in
// KRPMultiUse_Headers.cpp, file maintenance in KRPMultiUse_Files.cpp.
#include "quillon/printing/KRPMultiUse.h"

#include "quillon/printing/HeaderPresets.h"
#include "quillon/printing/ui/MultiUsePictures.h"

#include "common/EventRecord.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

using texts::LoadResString;

namespace {

// PassVar is compared with these words exactly, upper and lower case included. The chooser modes
// have no constant here because printing::isChooserMode recognises them.
const QString FileMaint = QStringLiteral("FileMaint");
const QString Transcribe = QStringLiteral("Transcribe");
const QString SelectReport = QStringLiteral("SelectReport");

// Design size of the inner area and the heights of two modes, twips.
constexpr int WindowDesignWidth = 5895, WindowDesignHeight = 8565;
// Just these two modes cut the window down; the others keep the full design height that layOutMode
// sets first.
constexpr int TranscribeHeight = 5400, SelectReportHeight = 3000;
constexpr int BannerHeight = 600;

// Window captions of the modes, text numbers.
constexpr int ChooserCaption = 1178, ReportCaption = 1084, TranscribeCaption = 1485;

// The buttons of a group share one object name, so the Index property is what tells them apart.
QPushButton *button(QWidget *parent, const QString &name, int index, const QString &caption)
{
    auto *b = ui::makeControl<QPushButton>(parent, name);
    b->setProperty("Index", index);
    b->setText(caption);
    return b;
}

} // namespace

QString KRPMultiUse::headText(int index) const
{
    // The index must lie in 0 to 10, as the array access does not check it. A slot without a box
    // holds null, which both casts pass on as null, so the result is an empty text.
    QWidget *box = txtNewHead[std::size_t(index)];
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *notes = qobject_cast<QPlainTextEdit *>(box))
        return notes->toPlainText();
    return {};
}

void KRPMultiUse::setHeadText(int index, const QString &text)
{
    QWidget *box = txtNewHead[std::size_t(index)];
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *notes = qobject_cast<QPlainTextEdit *>(box))
        notes->setPlainText(text);
}

void KRPMultiUse::buildControls()
{
    setCaption(LoadResString(1617));
    resize(ui::toPixelsX(WindowDesignWidth), ui::toPixelsY(WindowDesignHeight));
    auto *layout = new QVBoxLayout(this);
    MUPic = ui::makeControl<QLabel>(this, QStringLiteral("MUPic"));
    MUPic->setFixedHeight(ui::toPixelsY(BannerHeight));
    MUPic->setScaledContents(true);
    // Ignored keeps the pixmap's width from becoming the window's smallest width; the scaled
    // contents then follow whatever width the layout gives.
    MUPic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    MUPic->setPixmap(
        printing::multiUseBanner(ui::toPixelsX(WindowDesignWidth), ui::toPixelsY(BannerHeight)));
    layout->addWidget(MUPic);
    // All four frames are built whatever the mode, because PassVar is set only after loading.
    // ChangeLanguage also relies on this: in every mode it writes to buttons and labels spread
    // over all four.
    Frame1 = buildFileFrame();
    Frame2 = buildChooserFrame();
    Frame3 = buildReportFrame();
    Frame4 = buildTranscriptionFrame();
    for (QGroupBox *frame : {Frame1.data(), Frame2.data(), Frame3.data(), Frame4.data()})
        layout->addWidget(frame, 1);
}

QGroupBox *KRPMultiUse::buildReportFrame()
{
    auto *frame = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame3"));
    frame->setTitle(LoadResString(1620) + QLatin1Char(':'));
    auto *row = new QHBoxLayout(frame);
    // The order must match the answers in Command2_Click, since the position becomes the index
    // passed there. ChangeLanguage later replaces these captions, so the answer does not depend on
    // the language.
    const char *design[] = {"Summary", "Detail", "Cancel"};
    for (int i = 0; i < 3; ++i) {
        Command2[std::size_t(i)] =
            button(frame, QStringLiteral("Command2"), i, QString::fromLatin1(design[i]));
        row->addWidget(Command2[std::size_t(i)]);
        connect(Command2[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { Command2_Click(i); });
    }
    // This box is never shown. It carries the answer from Command2_Click to Form_Unload.
    txtPicked = ui::makeControl<QLineEdit>(frame, QStringLiteral("txtPicked"));
    txtPicked->hide();
    return frame;
}

void KRPMultiUse::Form_Load()
{
    // The controls are new after a load, so the next show must lay them out even if PassVar still
    // holds the same word as before.
    laidOutFor_.reset();
}

void KRPMultiUse::showEvent(QShowEvent *event)
{
    // An empty optional differs from every string, even an empty one, so the first show after a
    // load always lays out. Showing the window again in the same mode skips this and keeps what
    // was entered.
    if (laidOutFor_ != PassVar)
        layOutMode();
    Form::showEvent(event);
}

// The frame, caption and height of the mode in PassVar; the database in every mode.
void KRPMultiUse::layOutMode()
{
    laidOutFor_ = PassVar;
    const bool chooser = printing::isChooserMode(PassVar);
    const bool known =
        chooser || PassVar == FileMaint || PassVar == Transcribe || PassVar == SelectReport;
    // With an unknown word the frames' visibility is left untouched.
    if (known) {
        Frame1->setVisible(PassVar == FileMaint);
        Frame2->setVisible(chooser);
        Frame3->setVisible(PassVar == SelectReport);
        Frame4->setVisible(PassVar == Transcribe);
    }
    // The hidden frames no longer count in the window's smallest size.
    layout()->activate();
    // The full size comes first and the branches below reduce only the height: SelectReport goes
    // from 8565 to 3000 twips, Transcribe to 5400, both still 5895 wide.
    resize(ui::toPixelsX(WindowDesignWidth), ui::toPixelsY(WindowDesignHeight));
    if (chooser) {
        Frame2->setTitle(QStringLiteral("Choose then click OK"));
        setCaption(LoadResString(ChooserCaption));
        // Data1_RowColChange ignores the row held here, so after opening, row 0 or 2 fills the
        // boxes, while row 1 does so only once another row has been current. Must be set before
        // openHeaders fills the grid.
        common::Last_Clicked_Row = 1;
    } else if (PassVar == SelectReport) {
        setHeight(SelectReportHeight);
        setCaption(LoadResString(ReportCaption));
    } else if (PassVar == Transcribe) {
        setHeight(TranscribeHeight);
        setCaption(LoadResString(TranscribeCaption));
        setUpScale();
        // The boxes are empty after a load, so the texts saved by Form_Unload go back into boxes 7
        // to 10.
        for (std::size_t i = 0; i < typedHeads_.size(); ++i)
            setHeadText(FirstScribeBox + int(i), typedHeads_[i]);
    }
    openHeaders();
    if (PassVar == FileMaint)
        startFileLists();
    ChangeLanguage();
}

void KRPMultiUse::ChangeLanguage()
{
    const int fileTexts[] = {1469, 1470, 1176};
    const int reportTexts[] = {1442, 1023, 1078};
    for (std::size_t i = 0; i < 3; ++i) {
        Command1[i]->setText(LoadResString(fileTexts[i]));
        Command2[i]->setText(LoadResString(reportTexts[i]));
    }
    const QString colon = QStringLiteral(":");
    // Pairs of label index and text number. Each text serves the chooser and the transcription:
    // 1136 goes to label 0 beside box 1 and to label 8 above box 7. Label 3 takes no colon, and
    // label 4 has its text from headRows.
    const std::pair<int, int> labels[] = {{0, 1136}, {8, 1136}, {1, 1137},
                                          {7, 1137}, {2, 1138}, {6, 1138}};
    for (const auto &[label, text] : labels)
        lblFields[std::size_t(label)]->setText(LoadResString(text) + colon);
    lblFields[3]->setText(LoadResString(1139));
}

// ---- The report choice -----------------------------------------------------

void KRPMultiUse::showInMode(const QString &mode, int style)
{
    // The unload must come before PassVar changes, because Form_Unload reads the old mode to
    // decide what to hand back. Going from Transcribe to SelectReport, for example, still saves
    // the typed header.
    if (isLoaded() && isVisible() && PassVar != mode)
        Unload();
    PassVar = mode;
    Show(style);
}

QString KRPMultiUse::askReportKind()
{
    // By the time the modal show returns, Form_Unload has replaced the mode word in PassVar with
    // the answer.
    showInMode(SelectReport, ui::vbModal);
    return PassVar;
}

void KRPMultiUse::Command2_Click(int index)
{
    const char *answers[] = {"Summary", "Detail", "Cancel"};
    // The answer must be stored before Unload, which reads it; an empty box would count as
    // "Cancel".
    txtPicked->setText(QString::fromLatin1(answers[index]));
    Unload();
}

// ---- Unload ----------------------------------------------------------------

void KRPMultiUse::Form_Unload(int &)
{
    if (printing::isChooserMode(PassVar))
        handPresetBack();
    if (PassVar == SelectReport) {
        // The close box answers as Cancel does: no export runs on an empty answer.
        const QString picked = txtPicked->text();
        // From here on PassVar holds the answer and no longer the mode, so neither of the mode
        // tests below matches.
        PassVar = picked.isEmpty() ? QStringLiteral("Cancel") : picked;
    }
    if (PassVar == FileMaint)
        closeFileMaintenance();
    if (PassVar == Transcribe) // the header typed stays for the next transcription
        for (std::size_t i = 0; i < typedHeads_.size(); ++i)
            typedHeads_[i] = headText(FirstScribeBox + int(i));
    // layOutMode opens the database in every mode, so it is closed here without asking for the
    // mode.
    if (Data1)
        Data1->Close();
}

bool KRPMultiUse::eventFilter(QObject *watched, QEvent *event)
{
    // Only the loss of focus of the amplitude box is acted on. The event is still passed to the
    // base class, so the box gets its normal handling.
    if (watched == amplitudeBox_ && event->type() == QEvent::FocusOut)
        Text3_LostFocus();
    return Form::eventFilter(watched, event);
}
