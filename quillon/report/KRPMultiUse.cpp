/*
 * One window with several uses, chosen by PassVar before it is shown: a list of file names, the
 * Summary or Detail question, or a choice of header presets for the analysis window or the editor.
 * showMode() shows the controls of that use, and Form_Unload() carries out its result. PassVar is
 * also the way back, since the answer to the question overwrites the mode in it, so callers have
 * to set it anew for each showing.
 */
#include "quillon/report/KRPMultiUse.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPModDetails.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/ConfigDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"

#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const QString FileMaint = QStringLiteral("FileMaint");
const QString SelectReport = QStringLiteral("SelectReport");
const QString HeadersAnalyze = QStringLiteral("HeadersAnalyze");
const QString HeadersEdit = QStringLiteral("HeadersEdit");
// Both header modes show the same list; they differ only in the window that receives the preset on
// unloading.
bool listsPresets(const QString& mode) { return mode == HeadersAnalyze || mode == HeadersEdit; }
}  // namespace

void KRPMultiUse::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    Text1[0] = ui::makeControl<QTextEdit>(this, QStringLiteral("Text1"));
    Text1[0]->setProperty("Index", 0);
    Text1[0]->setAcceptRichText(false);
    layout->addWidget(Text1[0]);
    auto* buttons = new QHBoxLayout;
    cmdSummary = ui::makeControl<QPushButton>(this, QStringLiteral("cmdSummary"));
    cmdSummary->setText(QStringLiteral("Summary"));
    cmdDetail = ui::makeControl<QPushButton>(this, QStringLiteral("cmdDetail"));
    cmdDetail->setText(QStringLiteral("Detail"));
    cmdCancel = ui::makeControl<QPushButton>(this, QStringLiteral("cmdCancel"));
    cmdCancel->setText(QStringLiteral("Cancel"));
    for (QPushButton* b : {cmdSummary.data(), cmdDetail.data(), cmdCancel.data()})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    List1 = ui::makeControl<QListWidget>(this, QStringLiteral("List1"));
    layout->addWidget(List1);
    connect(cmdSummary, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Summary")); });
    connect(cmdDetail, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Detail")); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Cancel")); });
}

void KRPMultiUse::Form_Load() { showMode(); }

void KRPMultiUse::showEvent(QShowEvent* event)
{
    // Repeated at each showing because Form_Load runs only on loading, and a window still loaded
    // may come back with another mode. The controls are set before the base class handles the
    // event.
    showMode();
    Form::showEvent(event);
}

// The controls of the mode in PassVar; the window may be loaded already.
void KRPMultiUse::showMode()
{
    // Clears the answer of an earlier showing, which would otherwise keep Form_Unload from turning
    // a plain close into "Cancel".
    answered_ = false;
    const bool choosing = PassVar == SelectReport;
    Text1[0]->setVisible(PassVar == FileMaint);
    for (QPushButton* b : {cmdSummary.data(), cmdDetail.data(), cmdCancel.data()})
        b->setVisible(choosing);
    List1->setVisible(listsPresets(PassVar));
    if (listsPresets(PassVar))
        listHeaderPresets();
}

// The presets of the Headers table, by code; none when the database cannot
// be opened.
void KRPMultiUse::listHeaderPresets()
{
    // The stored presets and the list rows are emptied and filled together, so row n of List1 is
    // presets_[n]. chosenPreset() relies on this.
    presets_.clear();
    List1->clear();
    platform::db::Database db;
    if (!startup::openConfigDatabase(db))
        return;
    platform::db::Recordset rs = db.openTable(QString::fromUtf8(startup::HeadersTable), {}, {}, QStringLiteral("HCode"));
    for (; rs.isOpen() && !rs.Eof(); rs.MoveNext()) {
        presets_.push_back({rs.text(QStringLiteral("HCode")), rs.text(QStringLiteral("HCompany")),
                            rs.text(QStringLiteral("HLocation")), rs.text(QStringLiteral("HOperator")),
                            rs.text(QStringLiteral("HNotes"))});
        List1->addItem(presets_.back().code);
    }
}

const KRPMultiUse::HeaderPreset* KRPMultiUse::chosenPreset() const
{
    // The row is -1 when nothing is chosen, which gives null. The pointer leads into presets_ and
    // holds only until the list is filled again.
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(presets_.size()))
        return nullptr;
    return &presets_[static_cast<std::size_t>(row)];
}

// The chosen preset into the analysis window's header texts, through their
// change handler.
void KRPMultiUse::handPresetToAnalysis()
{
    // Takes only a loaded analysis window, so closing the list does not open one; without a chosen
    // preset its texts stay as they are.
    auto* analysis = ui::formIfLoaded<KRPAnalyzeVX300>();
    const HeaderPreset* p = chosenPreset();
    if (!analysis || !p)
        return;
    analysis->Check1->setToolTip(p->code);
    // The order must match the Comments boxes: 0 company, 1 location, 2 operator, 3 notes.
    const std::array<QString, 4> texts{p->company, p->location, p->operatorName, p->notes};
    for (std::size_t i = 0; i < texts.size(); ++i)
        analysis->Comments[i]->setText(texts[i]);
}

void KRPMultiUse::handPresetToEditor()
{
    auto* editor = ui::formIfLoaded<KRPModDetails>();
    const HeaderPreset* p = chosenPreset();
    if (!editor || !p)
        return;
    editor->Check1->setToolTip(p->code);
    editor->txtCompany->setText(p->company);
    editor->txtLocation->setText(p->location);
    editor->txtOperator->setText(p->operatorName);
    editor->txtNotes->setPlainText(p->notes);
}

void KRPMultiUse::listForFileMaintenance(const QStringList& names)
{
    PassVar = FileMaint;
    // Shown before the text is written, because showing loads the window and so creates Text1.
    Show(ui::vbModeless);
    QString lines;
    for (const QString& name : names)
        lines += name + QStringLiteral("\r\n");
    // Inserts at the end of the document, so names from an earlier call stay above the new ones
    // while the window is loaded. The cursor is separate from the box's own, which keeps its
    // place.
    QTextCursor end(Text1[0]->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
}

QString KRPMultiUse::askReportKind()
{
    PassVar = SelectReport;
    // The modal Show returns once the window has closed. By then answer() or Form_Unload() has
    // replaced the mode in PassVar, so the caller gets "Summary", "Detail" or "Cancel".
    Show(ui::vbModal);
    return PassVar;
}

void KRPMultiUse::answer(const QString& kind)
{
    // Both values must be set before Unload(), because Form_Unload() reads them.
    PassVar = kind;
    answered_ = true;
    Unload();
}

void KRPMultiUse::Form_Unload(int&)
{
    if (PassVar == HeadersAnalyze)
        handPresetToAnalysis();
    if (PassVar == HeadersEdit)
        handPresetToEditor();
    // Closing the window without pressing a button leaves the mode in PassVar; it becomes
    // "Cancel", so the caller does not receive "SelectReport" as an answer.
    if (PassVar == SelectReport && !answered_)
        PassVar = QStringLiteral("Cancel");
    if (PassVar == FileMaint) {
        auto* browser = ui::formIfLoaded<KRPPresentVX300>();
        // Has the browser's folder handler run again after file work, but only when the browser is
        // loaded and the VX300 type is in force. The receive buffer is emptied in either case.
        if (browser && common::Settings_Cache.VXType == QLatin1String("VX300"))
            browser->lstfolders_Change();
        common::Receive_Buffer.clear();
    }
}
