#include "quillon/report/KRPMultiUse.h"

#include "quillon/browse/KRPPresentVX300.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"

#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const QString FileMaint = QStringLiteral("FileMaint");
const QString SelectReport = QStringLiteral("SelectReport");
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
    connect(cmdSummary, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Summary")); });
    connect(cmdDetail, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Detail")); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Cancel")); });
}

void KRPMultiUse::Form_Load() { showMode(); }

void KRPMultiUse::showEvent(QShowEvent* event)
{
    showMode();
    Form::showEvent(event);
}

// The controls of the mode in PassVar; the window may be loaded already.
void KRPMultiUse::showMode()
{
    answered_ = false;
    const bool choosing = PassVar == SelectReport;
    Text1[0]->setVisible(PassVar == FileMaint);
    for (QPushButton* b : {cmdSummary.data(), cmdDetail.data(), cmdCancel.data()})
        b->setVisible(choosing);
}

void KRPMultiUse::listForFileMaintenance(const QStringList& names)
{
    PassVar = FileMaint;
    Show(ui::vbModeless);
    QString lines;
    for (const QString& name : names)
        lines += name + QStringLiteral("\r\n");
    QTextCursor end(Text1[0]->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
}

QString KRPMultiUse::askReportKind()
{
    PassVar = SelectReport;
    Show(ui::vbModal);
    return PassVar;
}

void KRPMultiUse::answer(const QString& kind)
{
    PassVar = kind;
    answered_ = true;
    Unload();
}

void KRPMultiUse::Form_Unload(int&)
{
    if (PassVar == SelectReport && !answered_)
        PassVar = QStringLiteral("Cancel");
    if (PassVar == FileMaint) {
        auto* browser = ui::formIfLoaded<KRPPresentVX300>();
        if (browser && common::Settings_Cache.VXType == QLatin1String("VX300"))
            browser->lstfolders_Change();
        common::Receive_Buffer.clear();
    }
}
