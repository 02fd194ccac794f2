#pragma once
// KRPExportSL: the summary listing window. In mode "S" it lists the marked
// events' summary, with the header boxes Text1 (company), Text2 (location)
// and Text3 (notes), and writes their summary CSV; in mode "L" it lists the
// instrument's log and saves it into the file named in Text3. The caller
// sets the mode, fills SLText (and the header boxes) and shows it modeless.
// It unloads itself when another window of the program becomes active (its
// message boxes and the progress window of its print do not count).

#include "quillon/printing/SummaryReport.h"

#include "platform/print/PrintPreview5.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

class KRPExportSL : public ui::Form {
    Q_OBJECT
public:
    KRPExportSL() : Form(QStringLiteral("KRPExportSL")) {}

    QString PassVar; // "S" summary, "L" log listing
    // Loads the window afresh in `mode` (a loaded window unloads first, so
    // no control keeps the state of another mode); loading applies the mode.
    void setMode(const QString &mode);
    // The captions and layout of a mode: "S" the summary's captions, "L" the
    // log's captions, centred buttons, Save to Disk and the log file's path
    // in Text3; any other mode keeps the design captions and layout.
    void ChangeLanguage(const QString &mode);

    QPointer<QLabel> Label1, Label2, Label3;
    QPointer<QLineEdit> Text1, Text2, Text3;
    QPointer<QPushButton> Command2; // Save to Disk (mode L)
    QPointer<QPlainTextEdit> SLText;
    QPointer<QPushButton> cmdExcel, cmdPreviewSL, Command1;

    void cmdExcel_Click(); // the summary CSV of the marked events
    void cmdPreviewSL_Click() { Print_This_Summary(true); }
    void Command1_Click() { Print_This_Summary(false); }
    void Command2_Click(); // saves SLText into the file named in Text3
    void Text3_MouseMove();
    // The summary report of the marked events (mode S) or the log listing
    // (mode L) in a new Summary_Document, previewed or printed; then the
    // progress window and this window unload. Abort pressed before the
    // finish drops the document; a refused printer or preview is told with
    // its reason.
    void Print_This_Summary(bool preview);
    void PrintOrScreen(bool preview);
    // The header of the summary report's newest page (also each further page).
    void NewSummaryPage();
    // The same header on the program's printer; no command calls it.
    void NewSummaryPage2();
    // The row blocks of the marked events of the configured model's browser.
    void BuildSummaryReport();

    std::unique_ptr<print::PrintPreview5>
        Summary_Document; // during a run; released with the window

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    void showEvent(QShowEvent *e) override;

private:
    void Excel_Summary_VX200(); // the VX200 browser's marked events
    void exportSummary(bool vx200);
    printing::SummaryHeaderTexts summaryHeaderTexts() const;
};

namespace Forms {
inline KRPExportSL &KRPExportSL()
{
    return ui::form<::KRPExportSL>();
}
} // namespace Forms
