#pragma once
// KRPMultiUse: the multi-use window. The caller sets PassVar to the mode and
// shows the window; it lays itself out for the mode as it shows and hands its
// result back as it unloads. Below the banner MUPic lie four frames, one
// shown per known mode:
//   "FileMaint"    Frame1: copy or move the files named in Text1(0) (one per
//                  line ended by CR LF) between the two sides' folders, or
//                  create a folder (KRPMultiUse_Files.cpp); unloading
//                  rebuilds the VX300 browser's grid (VXType "VX300") and
//                  empties Receive_Buffer
//   "Transcribe"   Frame4: the transcription's buttons, header texts and the
//                  seismic scale Frame5 (KRPMultiUse_Headers.cpp); its
//                  output buttons run the transcription of the VX300
//                  browser's marked events (KRPMultiUse_Scribe.cpp, the
//                  pages in Transcription.h)
//   "SelectReport" Frame3: which bar-graph report to write; its buttons leave
//                  "Summary", "Detail" or "Cancel" in PassVar and close the
//                  window; the close box counts as "Cancel"
//   "Headers..."   Frame2: the header presets of table Headers in
//                  KRPCONFIG.mdb in the grid Data1, mirrored into txtNewHead
//                  and handed at unload to the window the mode names:
//                  "HeadersDL" the download window (the event details),
//                  "HeadersEdit" the details editor, "HeadersAnalyze" the
//                  analysis window, "HeadersScribe" the transcription frame of
//                  the program-wide instance. "HeadersScribe" runs on a second
//                  instance, which deletes itself when it unloads.
// Any other word shows every frame. The database is opened in every mode.

#include "platform/print/PageDoc.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace ui {
class DataGrid;
class DriveListBox;
class FolderListBox;
} // namespace ui

class KRPMultiUse : public ui::Form {
    Q_OBJECT
public:
    KRPMultiUse() : Form(QStringLiteral("KRPMultiUse")) {}

    QString PassVar;

    QPointer<QLabel> MUPic; // the banner
    QPointer<QGroupBox> Frame1, Frame2, Frame3, Frame4, Frame5;

    // Frame1: file maintenance. Index 1 is the source side, 2 the destination's
    // caption; the lists' index 0 is the source, 1 the destination.
    std::array<QPointer<QLineEdit>, 3> Text2;
    std::array<QPointer<ui::DriveListBox>, 2> lstdrives;
    std::array<QPointer<ui::FolderListBox>, 2> lstfolders;
    std::array<QPointer<QPlainTextEdit>, 1> Text1;
    std::array<QPointer<QPushButton>, 3> Command1;

    // Frame2: the header chooser. txtNewHead 0 to 6 (5 and 6 hidden) here,
    // 7 to 10 in Frame4; txtNewHead(4) and (10) are the notes.
    QPointer<ui::DataGrid> Data1;
    std::array<QPointer<QWidget>, 11> txtNewHead;
    std::array<QPointer<QLabel>, 9> lblFields;
    QPointer<QPushButton> cmdOK;

    // Frame3: the report choice.
    std::array<QPointer<QPushButton>, 3> Command2;
    QPointer<QLineEdit> txtPicked;

    // Frame4: the transcription.
    std::array<QPointer<QPushButton>, 4> Command3;
    QPointer<QProgressBar> MUPB;
    QPointer<QCheckBox> Check1;
    // Frame5: the seismic scale.
    std::array<QPointer<QRadioButton>, 2> Option1;
    QPointer<QLineEdit> Text3;
    QPointer<QScrollBar> VScroll1;
    QPointer<QLabel> Label1;

    // The texts of txtNewHead, plain text whichever box holds them.
    QString headText(int index) const;
    void setHeadText(int index, const QString &text);

    // FileMaint: shows the window modeless and appends each name, ended by
    // CR LF, to Text1(0).
    void listForFileMaintenance(const QStringList &names);

    // SelectReport: shows the window modal and gives the answer ("Summary",
    // "Detail" or "Cancel"), which is also left in PassVar.
    QString askReportKind();

    void ChangeLanguage();

    // The transcription. Scribe_Document is the document of the run;
    // Scribe_PDF_Name the PDF file of a PDF run, emptied when every run ends;
    // Scribe_Abort set by the cancel button, cleared by each run.
    std::unique_ptr<print::PageDoc> Scribe_Document;
    QString Scribe_PDF_Name;
    bool Scribe_Abort = false;
    // Output buttons: 0 cancel, 1 preview, 2 print, 3 PDF; each click ends
    // by closing the window.
    void Command3_Click(int index);
    void Get_PDFScribe_Name();
    void Transcribe_Selected_Events(bool preview);

    // Writes the mode into PassVar and shows the window; a window shown in
    // another mode unloads first (handing back what that mode hands back).
    void showInMode(const QString &mode, int style = ui::vbModeless);

    // Handlers.
    void Command1_Click(int index);
    void Command2_Click(int index);
    void cmdOK_Click();
    void Check1_Click();
    void Option1_Click(int index);
    void VScroll1_Change();
    void Text3_LostFocus();
    void Data1_RowColChange(int row);
    void Data1_CellTextChanged(int row, int col, const QString &text);
    void lstdrives_Change(int index);
    void lstfolders_Change(int index);
    void lstfolders_Click(int index, const QString &folder);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    // The caller sets PassVar after the accessor has loaded the window, so the
    // mode's layout is made as the window shows.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildFileFrame();
    QGroupBox *buildChooserFrame();
    QGroupBox *buildReportFrame();
    QGroupBox *buildTranscriptionFrame();
    QGroupBox *buildScaleFrame();
    void layOutMode();
    void openHeaders();
    void startFileLists();
    void setUpScale();
    void handPresetBack();
    void finishFileJob(const QString &failures);
    void closeFileMaintenance();

    void cancelTranscription();
    bool transcribing_ = false; // a run is in its click handler

    std::optional<QString> laidOutFor_; // the mode the controls show, once laid out
    QObject *amplitudeBox_ = nullptr;   // Text3, for the focus filter
    // The transcription's header texts kept while a chooser fills them.
    static constexpr int FirstScribeBox = 7; // the transcription's first header box
    std::array<QString, 4> keptHeads_;
    std::array<QString, 4>
        typedHeads_; // the transcription's header as the window last closed with it
};

namespace Forms {
inline KRPMultiUse &KRPMultiUse()
{
    return ui::form<::KRPMultiUse>();
}
} // namespace Forms
