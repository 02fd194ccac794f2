// KRPMultiUse: the header chooser (Frame2) over table Headers, its hand-back
// to the window its mode names, and the transcription frame (Frame4) with
// its "Use Headers" box and the seismic scale (Frame5).
#include "quillon/printing/KRPMultiUse.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPModDetails.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/printing/HeaderPresets.h"
#include "quillon/printing/SeismicScale.h"
#include "quillon/printing/ui/MultiUsePictures.h"
#include "quillon/startup/ConfigDatabase.h"

#include "common/EventRecord.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The header boxes of each frame: the box and its label (-1: none).
struct HeadBox {
    int box;
    int label;
};
constexpr HeadBox ChooserBoxes[] = {{0, 4}, {1, 0}, {2, 1}, {3, 2}, {4, 3}};
constexpr HeadBox ScribeBoxes[] = {{7, 8}, {8, 7}, {9, 6}, {10, -1}};
constexpr int LabelAboveSpacing = 1; // pixels between the rows of labels above their boxes
constexpr int ChooserNotesLines = 3;
constexpr int ScribeNotesLines =
    2; // the transcription's page prints its notes on two lines at most

// A header box; a notes box (notesLines > 0) shows that many lines.
QWidget *headBox(QWidget *parent, int index, int notesLines = 0)
{
    const bool notes = notesLines > 0;
    QWidget *box = notes ? static_cast<QWidget *>(ui::makeControl<QPlainTextEdit>(
                               parent, QStringLiteral("txtNewHead")))
                         : ui::makeControl<QLineEdit>(parent, QStringLiteral("txtNewHead"));
    box->setProperty("Index", index);
    if (notes)
        box->setMaximumHeight(box->fontMetrics().lineSpacing() * notesLines + 12);
    return box;
}

QLabel *fieldLabel(QWidget *parent, int index, const QString &design)
{
    auto *label = ui::makeControl<QLabel>(parent, QStringLiteral("lblFields"));
    label->setProperty("Index", index);
    label->setText(design);
    return label;
}

} // namespace

// ---- The controls ----------------------------------------------------------

// Where a header box's label stands.
enum class LabelPlace { Beside, Above };

// The boxes of `boxes` with their labels in a grid of rows: each label beside
// its box, or above it so that the box takes the column's whole width.
static QGridLayout *headRows(KRPMultiUse &w, QWidget *frame, std::initializer_list<HeadBox> boxes,
                             LabelPlace place = LabelPlace::Beside)
{
    auto *rows = new QGridLayout;
    const bool above = place == LabelPlace::Above;
    if (above)
        rows->setVerticalSpacing(LabelAboveSpacing); // the frame keeps its height
    int row = 0;
    for (const HeadBox &b : boxes) {
        const int notesLines = b.box == 4 ? ChooserNotesLines : b.box == 10 ? ScribeNotesLines : 0;
        const bool notes = notesLines > 0;
        w.txtNewHead[std::size_t(b.box)] = headBox(frame, b.box, notesLines);
        const bool beside = b.label >= 0 && !above;
        if (b.label >= 0) {
            w.lblFields[std::size_t(b.label)] = fieldLabel(
                frame, b.label,
                b.label == 4 ? texts::LoadResString(1648) + QLatin1Char(':') : QString());
            rows->addWidget(w.lblFields[std::size_t(b.label)], row, 0, 1, above ? 2 : 1,
                            notes ? Qt::AlignTop : Qt::Alignment());
            if (above)
                ++row;
        }
        rows->addWidget(w.txtNewHead[std::size_t(b.box)], row, beside ? 1 : 0, 1, beside ? 1 : 2);
        ++row;
    }
    return rows;
}

QGroupBox *KRPMultiUse::buildChooserFrame()
{
    auto *frame = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    auto *layout = new QVBoxLayout(frame);
    Data1 = ui::makeControl<ui::DataGrid>(frame, QStringLiteral("Data1"));
    Data1->setAllowAddNew(true);
    Data1->setAllowDelete(true);
    layout->addWidget(Data1, 1);
    layout->addLayout(headRows(
        *this, frame,
        {ChooserBoxes[0], ChooserBoxes[1], ChooserBoxes[2], ChooserBoxes[3], ChooserBoxes[4]}));
    for (int hidden : {5, 6}) {
        txtNewHead[std::size_t(hidden)] = headBox(frame, hidden);
        txtNewHead[std::size_t(hidden)]->hide();
    }
    cmdOK = ui::makeCaptioned<QPushButton>(frame, "cmdOK", QStringLiteral("OK"));
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Data1, &ui::DataGrid::RowColChange, this, [this](int row) { Data1_RowColChange(row); });
    connect(
        Data1, &ui::DataGrid::cellTextChanged, this,
        [this](int row, int col, const QString &text) { Data1_CellTextChanged(row, col, text); });
    return frame;
}

QGroupBox *KRPMultiUse::buildTranscriptionFrame()
{
    auto *frame = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame4"));
    auto *layout = new QVBoxLayout(frame);
    auto *buttons = new QHBoxLayout;
    const printing::ScribePicture pictures[] = {
        printing::ScribePicture::Stop, printing::ScribePicture::Preview,
        printing::ScribePicture::Printer, printing::ScribePicture::Pdf};
    for (std::size_t i = 0; i < Command3.size(); ++i) {
        Command3[i] = ui::makeControl<QPushButton>(frame, QStringLiteral("Command3"));
        Command3[i]->setProperty("Index", int(i));
        Command3[i]->setIcon(printing::scribePicture(pictures[i]));
        Command3[i]->setIconSize(QSize(32, 32));
        buttons->addWidget(Command3[i]);
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(int(i)); });
    }
    layout->addLayout(buttons);
    MUPB = ui::makeControl<QProgressBar>(frame, QStringLiteral("MUPB"));
    MUPB->setTextVisible(false);
    MUPB->setMaximumHeight(12);
    layout->addWidget(MUPB);
    auto *body = new QHBoxLayout;
    auto *heads = new QVBoxLayout;
    Check1 = ui::makeCaptioned<QCheckBox>(frame, "Check1", texts::LoadResString(1614));
    heads->addWidget(Check1);
    // Beside the scale frame the column is narrow: the labels stand above
    // their boxes, so a company name shows whole in every language.
    heads->addLayout(headRows(*this, frame,
                              {ScribeBoxes[0], ScribeBoxes[1], ScribeBoxes[2], ScribeBoxes[3]},
                              LabelPlace::Above));
    body->addLayout(heads, 3);
    Frame5 = buildScaleFrame();
    body->addWidget(Frame5, 2);
    layout->addLayout(body, 1);
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    return frame;
}

QGroupBox *KRPMultiUse::buildScaleFrame()
{
    auto *frame = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame5"));
    frame->setTitle(texts::LoadResString(1644));
    auto *grid = new QGridLayout(frame);
    constexpr int captions[] = {1660, 1661}; // fixed, variable amplitude
    for (int i = 0; i < 2; ++i) {
        Option1[std::size_t(i)] =
            ui::makeCaptioned<QRadioButton>(frame, "Option1", texts::LoadResString(captions[i]));
        Option1[std::size_t(i)]->setProperty("Index", i);
        grid->addWidget(Option1[std::size_t(i)], i, 0, 1, 2);
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { Option1_Click(i); });
    }
    Option1[1]->setChecked(true);
    Text3 = ui::makeControl<QLineEdit>(frame, QStringLiteral("Text3"));
    Text3->setEnabled(false);
    Text3->installEventFilter(this);
    amplitudeBox_ = Text3;
    Label1 = ui::makeCaptioned<QLabel>(frame, "Label1", QStringLiteral("in/s"));
    VScroll1 = ui::makeControl<QScrollBar>(frame, QStringLiteral("VScroll1"));
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setEnabled(false);
    grid->addWidget(Text3, 2, 0);
    grid->addWidget(Label1, 2, 1);
    grid->addWidget(VScroll1, 0, 2, 4, 1);
    grid->setRowStretch(3, 1);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    return frame;
}

// ---- The header chooser ----------------------------------------------------

// Table Headers of the program folder's KRPCONFIG.mdb, its columns in field
// order; a new row needs a code no other row has.
void KRPMultiUse::openHeaders()
{
    const QStringList columns = printing::presetColumns();
    Data1->setDatabaseName(startup::configDatabasePath());
    Data1->setRecordSource(QString::fromUtf8(startup::HeadersTable), columns);
    for (int col = 0; col < printing::MirroredColumns; ++col)
        Data1->setColumnSize(col, printing::PresetFieldSize);
    // The distance and the charge are numbers, typed with either separator.
    Data1->setNumericColumns(texts::LoadResString(1557),
                             {printing::MirroredColumns, printing::MirroredColumns + 1});
    Data1->setDeleteQuestion(printing::deletePresetQuestion(), texts::LoadResString(1224));
    Data1->setRefusalCheck([this, code = columns.first()](int row, const QVariantMap &values) {
        QStringList others;
        for (int r = 0; r < Data1->RowCount(); ++r)
            if (r != row)
                others << Data1->cellText(r, 0);
        return printing::codeRefusal(values.value(code).toString(), others);
    });
    Data1->Refresh();
}

// Another row is current: its code, company, location, operator and notes
// go into the boxes, unless it is the row mirrored last.
void KRPMultiUse::Data1_RowColChange(int row)
{
    if (!printing::isChooserMode(PassVar) || row == common::Last_Clicked_Row)
        return;
    common::Last_Clicked_Row = row;
    for (int col = 0; col < printing::MirroredColumns; ++col)
        setHeadText(col, printing::mirroredText(col, Data1->cellText(row, col)));
}

void KRPMultiUse::Data1_CellTextChanged(int, int col, const QString &text)
{
    if (col >= 0 && col < printing::MirroredColumns)
        setHeadText(col, printing::mirroredText(col, text));
}

void KRPMultiUse::cmdOK_Click()
{
    Unload();
}

// The boxes' texts into the window the mode names; a window that has closed
// meanwhile gets nothing.
void KRPMultiUse::handPresetBack()
{
    const QString code = headText(0);
    const std::array<QString, 4> texts{headText(1), headText(2), headText(3), headText(4)};
    switch (printing::receiverOf(PassVar)) {
    case printing::PresetReceiver::Download:
        if (auto *download = ui::formIfLoaded<KRPPresentVX300Data>())
            download->Check1->setToolTip(code);
        common::Event_Details.Company = texts[0];
        common::Event_Details.Location = texts[1];
        common::Event_Details.Operator = texts[2];
        common::Event_Details.Notes = texts[3];
        break;
    case printing::PresetReceiver::DetailsEditor:
        if (auto *editor = ui::formIfLoaded<KRPModDetails>()) {
            editor->Check1->setToolTip(code);
            editor->txtCompany->setText(texts[0]);
            editor->txtLocation->setText(texts[1]);
            editor->txtOperator->setText(texts[2]);
            editor->txtNotes->setPlainText(texts[3]);
        }
        break;
    case printing::PresetReceiver::Analysis:
        if (auto *analysis = ui::formIfLoaded<KRPAnalyzeVX300>()) {
            analysis->Check1->setToolTip(code);
            for (std::size_t i = 0; i < texts.size(); ++i)
                analysis->Comments[i]->setText(texts[i]);
        }
        break;
    case printing::PresetReceiver::Transcription:
        if (auto *transcription = ui::formIfLoaded<KRPMultiUse>();
            transcription && transcription != this) {
            transcription->Check1->setToolTip(code);
            for (std::size_t i = 0; i < texts.size(); ++i)
                transcription->setHeadText(FirstScribeBox + int(i), texts[i]);
        }
        break;
    case printing::PresetReceiver::None:
        break;
    }
}

// ---- The transcription's header --------------------------------------------

// Ticked: a second window chooses the preset; the texts typed before are
// kept. Unticked: they come back.
void KRPMultiUse::Check1_Click()
{
    if (Check1->isChecked()) {
        auto *chooser = new KRPMultiUse;
        chooser->deleteAtUnload();
        chooser->PassVar = QStringLiteral("HeadersScribe");
        chooser->Show(ui::vbModeless);
        for (std::size_t i = 0; i < keptHeads_.size(); ++i)
            keptHeads_[i] = headText(FirstScribeBox + int(i));
        return;
    }
    for (std::size_t i = 0; i < keptHeads_.size(); ++i)
        setHeadText(FirstScribeBox + int(i), keptHeads_[i]);
}

// ---- The seismic scale -----------------------------------------------------

void KRPMultiUse::setUpScale()
{
    const printing::SeismicScale scale(printing::scaleEventInMemory());
    Label1->setText(scale.unit());
    VScroll1->setMaximum(scale.maximum());
    if (!scale.usable()) {
        Text3->setText(printing::finishedAmplitudeText(QString()));
        return;
    }
    const int start = scale.startValue();
    if (VScroll1->value() == start)
        VScroll1_Change();
    else
        VScroll1->setValue(start);
}

void KRPMultiUse::VScroll1_Change()
{
    const printing::SeismicScale scale(printing::scaleEventInMemory());
    if (!scale.usable())
        return;
    Text3->setText(scale.amplitudeText(VScroll1->value()));
    Text3->setToolTip(scale.tipText(VScroll1->value()));
}

void KRPMultiUse::Text3_LostFocus()
{
    const printing::SeismicScale scale(printing::scaleEventInMemory());
    const printing::SeismicScale::Left left = scale.leaveText(Text3->text(), VScroll1->value());
    {
        const QSignalBlocker quiet(VScroll1);
        VScroll1->setValue(left.bar);
    }
    if (scale.usable())
        Text3->setToolTip(scale.tipText(left.bar));
    Text3->setText(left.text);
}

// Fixed amplitude enables the scale, variable amplitude disables it; with no
// event read it stays disabled.
void KRPMultiUse::Option1_Click(int index)
{
    const bool fixed =
        index == 0 && printing::SeismicScale(printing::scaleEventInMemory()).usable();
    Text3->setEnabled(fixed);
    VScroll1->setEnabled(fixed);
    Label1->setEnabled(fixed);
}
