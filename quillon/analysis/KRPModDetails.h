#pragma once
// KRPModDetails: the event-details editor: company, location, operator,
// notes, distance and charge weight of the event in memory (Selection_Mode
// "SS") or of the marked events of the browser ("SM"), written back into
// the event files. Shown modeless; it closes at the end of a submission and
// whenever it loses activation to a window other than the header presets.
// The rules and the writes need no window: DetailsEditRules.

#include "quillon/analysis/DetailsEditRules.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <vector>

class KRPModDetails : public ui::Form {
    Q_OBJECT
public:
    KRPModDetails() : Form(QStringLiteral("KRPModDetails")) {}

    // Rewrites the .VXH file Current_File from the boxes, keeping a copy of
    // the unchanged file in the system's temporary folder.
    void Write_VXH();

    // Controls ----------------------------------------------------------------
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6; // captions
    QPointer<QLineEdit> txtCompany, txtLocation, txtOperator;
    QPointer<QPlainTextEdit> txtNotes;
    QPointer<QLineEdit> txtDistance, txtWeightPD;
    QPointer<QLabel> Label7, Label8; // the units of distance and weight
    QPointer<QLabel> Label9;         // "Please wait" while files are written
    QPointer<QPushButton> Command1;  // submit
    QPointer<QCheckBox> Check1;      // "Use headers"; its tool tip names the preset
    // The four texts as they were before a header preset was applied.
    QPointer<QLineEdit> txtcompsave, txtlocsave, txtopsave, txtnotesave;

    // Handlers ------------------------------------------------------------------
    void Command1_Click();
    void Check1_Click();
    void txtDistance_LostFocus();
    void txtWeightPD_LostFocus();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override; // the lost-focus handlers

private:
    // The number boxes as loaded: left unchanged, they keep the stored values.
    QString loadedDistance_, loadedWeight_;
    bool submitting_ = false;
    std::vector<analysis::WriteResult> failed_; // files of this submission not written

    void setCaptions();
    void fillBoxes();
    bool confirmed();
    common::EditorDetails editorDetails() const;
    void writeFile(const QString &path);
    void writeMarkedFiles();
    void finishSubmission();

    const QObject *distanceBox_ = nullptr; // the boxes the filter watches
    const QObject *weightBox_ = nullptr;
};

namespace Forms {
inline KRPModDetails &KRPModDetails()
{
    return ui::form<::KRPModDetails>();
}
} // namespace Forms
