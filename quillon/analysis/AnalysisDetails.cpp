/*
 * Composes the details panel from the event and settings held in the common globals, which must be
 * filled before a call, and converts distance and charge between stored and shown form. Each panel
 * function starts from the browser's texts, copies the shared ones through fromBrowserTexts and
 * then overwrites or adds what differs for its kind of event. The edit rules keep no state: a
 * caller must give storedValue the same factor as shownValue, or the value changes its meaning on
 * the way back.
 */
#include "quillon/analysis/AnalysisDetails.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/browse/DetailTexts.h"
#include "quillon/browse/EventDrawing.h"
#include "texts/Texts.h"

namespace analysis {

namespace {

constexpr int AnalyzingText = 1060; // "Analyzing Event"
constexpr int SecondsText = 1223;   // "seconds"
const QString WholeNumber = QStringLiteral("#####");

// Positions count from 1. A Graphs text shorter than the position yields an empty piece, which
// counts as not set.
bool graphsFlagSet(int position)
{
    return common::Settings_Cache.Graphs.mid(position - 1, 1) == QLatin1String("S");
}

// What both panels share with the browser's panel.
PanelTexts fromBrowserTexts(const browse::DetailTexts &d)
{
    PanelTexts p;
    p.caption = d.caption;
    p.LText = d.LText;
    p.TText = d.TText;
    p.VText = d.VText;
    p.SampleRate = d.SampleRate;
    p.SeismicTrigger = d.SeismicTrigger;
    p.LastCal = d.LastCal;
    // The label numbers differ between the two panels, so Label8 fills Label17 and Label6 fills
    // Label18.
    p.Label17 = d.Label8;
    p.Label18 = d.Label6;
    const common::EventDetails &e = common::Event_Details;
    p.comments = {e.Company, e.Location, e.Operator, e.Notes};
    p.DBlast = shownValue(e.Blast_Distance, EditedValue::Distance, common::Settings_Cache.Units,
                          common::Unit_Factors.Dist_Factor);
    return p;
}

// Record_Time as a single-precision number less the time before the trigger.
QString waveformDuration()
{
    const common::EventHeader &h = common::Event_Header;
    // A sample rate of 0 counts as no time before the trigger, which avoids the division.
    const double before = h.Sample_Rate != 0 ? h.Extra_Samples / h.Sample_Rate : 0;
    const double seconds = static_cast<double>(static_cast<float>(h.Record_Time)) - before;
    return vb::CStrShown(seconds) + QLatin1Char(' ') + texts::LoadResString(SecondsText);
}

QString barDuration()
{
    const common::EventHeader &h = common::Event_Header;
    const double hours =
        browse::recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time).value_or(0);
    return vb::FormatShown(hours, QStringLiteral("00.00")) + QStringLiteral(" hr");
}

} // namespace

PanelTexts waveformPanelTexts()
{
    const common::EventHeader &h = common::Event_Header;
    const browse::DetailTexts d = browse::waveformDetailTexts();
    PanelTexts p = fromBrowserTexts(d);
    p.caption = texts::LoadResString(AnalyzingText) + QStringLiteral(" # ") + h.Event_Number +
                QStringLiteral(" / ") + h.Serial_Text;
    // With the flag set, AText stays unset and the box keeps its present text.
    if (!graphsFlagSet(1))
        p.AText = d.AText;
    p.AcousticTrigger = d.AcousticTrigger.value_or(QString());
    p.DD = waveformDuration();
    p.MCharge = shownValue(common::Event_Details.Charge_Weight, EditedValue::Charge,
                           common::Settings_Cache.Units, common::Unit_Factors.Weight_Factor);
    return p;
}

PanelTexts barPanelTexts()
{
    const browse::DetailTexts d = browse::barDetailTexts();
    PanelTexts p = fromBrowserTexts(d);
    p.AText = d.AText;
    p.seismicTriggerColour = d.seismicTriggerColour;
    const QString count = QString::number(common::Event_Header.Bar_Count);
    // Both halves are equal because the whole event is shown: 480 bars read "480/480".
    p.AcousticTrigger = count + QLatin1Char('/') + count;
    p.DD = barDuration();
    // An empty text clears the label; leaving it unset would keep the one already there.
    p.Label11 = QString();
    return p;
}

QString shownValue(const QString &stored, EditedValue which, const QString &units, double factor)
{
    if (!vb::IsNumeric(stored))
        return QStringLiteral("N/A");
    const bool imperial = units == QLatin1String("IN");
    const char *unit =
        which == EditedValue::Distance ? (imperial ? " ft" : " m") : (imperial ? " lb" : " kg");
    return vb::FormatShown(vb::Val(stored) * factor, WholeNumber) + QString::fromLatin1(unit);
}

QString storedValue(const QString &typed, double factor)
{
    if (factor == 0)
        return QString();
    // Only a whole number is stored, so a value may return slightly changed: with a factor of
    // 3.28, a typed 100 is stored as 30 and shown as 98.
    return vb::Format(vb::ValShown(typed) / factor, WholeNumber);
}

std::optional<double> upperLimit(EditedValue which, const QString &units)
{
    if (units == QLatin1String("IN"))
        return 99999.0;
    if (units == QLatin1String("MM"))
        return which == EditedValue::Distance ? 30480.0 : 45454.0;
    return std::nullopt;
}

QString textOnLeaving(const QString &typed, EditedValue which, const QString &units)
{
    double n = vb::ValShown(typed);
    if (n < 0)
        n = 0;
    // With "IN", 120000 becomes 99999 and -5 has already become 0. Without a limit, only the raise
    // to 0 applies.
    if (const auto limit = upperLimit(which, units); limit && n > *limit)
        n = *limit;
    return vb::CStrShown(n);
}

} // namespace analysis
