#pragma once
// KRPMultiUse: the multi-use window. The caller sets PassVar to the mode
// before showing it:
//   "FileMaint"    copy or move files: Text1(0) receives the names to work
//                  on, one per line ended by CR LF; unloading in this mode
//                  rebuilds the VX300 browser's grid (VXType "VX300") and
//                  empties Receive_Buffer
//   "Transcribe"   the transcription of the VX300 browser's marked events
//   "SelectReport" which bar-graph report to write: its buttons leave
//                  "Summary", "Detail" or "Cancel" in PassVar and close the
//                  window; closing it by other means counts as "Cancel"
//   "HeadersDL"    the details written into downloaded event files
//   "HeadersAnalyze" lists the header presets of KRPCONFIG.mdb; unloading
//                  in this mode hands the chosen one to the analysis window:
//                  Check1's tooltip takes its code, Comments(0..3) its
//                  company, location, operator and notes
//   "HeadersEdit"  the same list; unloading in this mode hands the chosen
//                  preset to the event-details editor: Check1's tooltip
//                  takes its code, txtCompany, txtLocation, txtOperator and
//                  txtNotes its texts
// The copying and moving, the transcription and the header presets come
// with the windows' own work.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QListWidget>
#include <QTextEdit>

#include <array>
#include <vector>

class KRPMultiUse : public ui::Form {
    Q_OBJECT
public:
    KRPMultiUse() : Form(QStringLiteral("KRPMultiUse")) {}

    QString PassVar;

    // FileMaint: the text box array Text1; index 0 holds the file names.
    std::array<QPointer<QTextEdit>, 1> Text1;
    // SelectReport: the three answers.
    QPointer<QPushButton> cmdSummary, cmdDetail, cmdCancel;
    // HeadersAnalyze, HeadersEdit: the presets by code; the current row is the choice.
    QPointer<QListWidget> List1;

    // FileMaint: shows the window modeless and appends each name, ended by
    // CR LF, to Text1(0).
    void listForFileMaintenance(const QStringList& names);

    // SelectReport: shows the window modal and gives the answer ("Summary",
    // "Detail" or "Cancel"), which is also left in PassVar.
    QString askReportKind();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    // The caller sets PassVar after the accessor has loaded the window, so
    // the mode's controls are chosen again as it shows.
    void showEvent(QShowEvent* event) override;

private:
    void showMode();
    void answer(const QString& kind);
    bool answered_ = false;
    // HeadersAnalyze, HeadersEdit
    struct HeaderPreset {
        QString code, company, location, operatorName, notes;
    };
    std::vector<HeaderPreset> presets_;
    void listHeaderPresets();
    const HeaderPreset* chosenPreset() const;  // the current row's, or null
    void handPresetToAnalysis();
    void handPresetToEditor();
};

namespace Forms {
inline KRPMultiUse& KRPMultiUse() { return ui::form<::KRPMultiUse>(); }
} // namespace Forms
