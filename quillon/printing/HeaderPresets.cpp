/*
 * Holds the rules of the header presets as functions without state: the column names, how much of
 * a cell a box receives, which window a mode serves and when a code is refused.
 */
#include "quillon/printing/HeaderPresets.h"

#include "texts/Texts.h"

namespace printing {

namespace {
constexpr int BoxCut = 30, NotesCut = 100;
constexpr int CodeRefusedText = 1589, DeleteQuestionText = 1588;
} // namespace

QStringList presetColumns()
{
    return {QStringLiteral("HCode"),     QStringLiteral("HCompany"), QStringLiteral("HLocation"),
            QStringLiteral("HOperator"), QStringLiteral("HNotes"),   QStringLiteral("HDistBL"),
            QStringLiteral("HMCharge")};
}

QString mirroredText(int column, const QString &cellText)
{
    if (column < 0 || column >= MirroredColumns)
        return {};
    return cellText.left(column == NotesColumn ? NotesCut : BoxCut);
}

bool isChooserMode(const QString &mode)
{
    return mode.startsWith(QLatin1String("Headers"));
}

PresetReceiver receiverOf(const QString &mode)
{
    // These are exact matches, while isChooserMode looks only at the beginning: another word
    // starting with "Headers" opens the chooser but hands its preset to no window.
    if (mode == QLatin1String("HeadersDL"))
        return PresetReceiver::Download;
    if (mode == QLatin1String("HeadersEdit"))
        return PresetReceiver::DetailsEditor;
    if (mode == QLatin1String("HeadersAnalyze"))
        return PresetReceiver::Analysis;
    if (mode == QLatin1String("HeadersScribe"))
        return PresetReceiver::Transcription;
    return PresetReceiver::None;
}

QString codeRefusal(const QString &code, const QStringList &otherCodes)
{
    // The comparison is exact, counting case and outer blanks. otherCodes must leave out the row's
    // own code, or an unchanged row would be refused.
    if (code.trimmed().isEmpty() || otherCodes.contains(code))
        return texts::LoadResString(CodeRefusedText);
    return {};
}

QString deletePresetQuestion()
{
    return texts::LoadResString(DeleteQuestionText);
}

} // namespace printing
