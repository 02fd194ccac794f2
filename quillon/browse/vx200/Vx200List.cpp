/*
 * Decides which files of a folder the VX200 browser lists and turns the event in memory into the
 * texts of a grid row and of the "dB" button. listingOf judges a name before the file is read, and
 * keepsRow settles the row afterwards with the read's result. rowTexts and airLevelMessage take no
 * event argument: they use the shared event records, so the wanted event must be the one read
 * last.
 */
#include "quillon/browse/vx200/Vx200List.h"

#include "common/EventRecord.h"
#include "common/ReadStatus.h"
#include "common/Units.h"
#include "platform/app/UserDates.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <cmath>

namespace browse::vx200 {

namespace {

constexpr double ReferenceMbar = common::AirReferenceMb;

} // namespace

Listing listingOf(const QString &fileName)
{
    const QString e = fileName.right(4).toUpper(), b = fileName.left(5).toUpper();
    for (const char *kind : {".VXB", ".ETB", ".ETC"})
        if (e == QLatin1String(kind))
            return Listing::ByEnding;
    if (b != QLatin1String("EVENT") && b != QLatin1String("EPRVE"))
        return Listing::No;
    // The other three endings have already returned ByEnding, so ".VXH" is the one left to
    // exclude: "EVENT1.VXH" is not listed, "EVENT1.DAT" is.
    return e == QLatin1String(".VXH") ? Listing::No : Listing::ByStart;
}

bool keepsRow(Listing listing, int readResult)
{
    static const int notAnEvent =
        common::readResultCode(common::ReaderFamily::Vx200, common::ReadStatus::BadKind);
    return listing == Listing::ByEnding ||
           (listing == Listing::ByStart && readResult != notAnEvent);
}

std::array<GridColumn, GridColumns> gridColumns()
{
    using texts::LoadResString;
    return {{{QStringLiteral("XX"), 500},
             {LoadResString(1041), 1800},
             {LoadResString(1042), 870}, // the German "Ereignis #" whole
             {LoadResString(1043), 1000},
             {LoadResString(1044), 900},
             {LoadResString(1045), 1000},
             {LoadResString(1046), 900},
             {LoadResString(1047), 800},
             {LoadResString(1086) + QStringLiteral("(dBL)"), 800}}};
}

QString shownDate(const QString &recorded)
{
    if (recorded.size() != 7)
        return recorded;
    // A month of 0 marks three letters that name no month; the text is then shown unchanged
    // instead of with a wrong name.
    const int month = platform::app::Month_Number(recorded.mid(2, 3).toUpper());
    if (month == 0)
        return recorded;
    return recorded.left(2) + platform::app::Month_Name(month) + recorded.right(2);
}

std::array<QString, GridColumns> rowTexts()
{
    const auto &h = common::Event_Header;
    const auto &p = common::Event_Peaks;
    std::array<QString, GridColumns> row;
    row[ColEvent] = h.Event_Number;
    row[ColDate] = shownDate(h.Event_Date);
    row[ColTime] = h.Event_Time;
    row[ColPpv] =
        vb::FormatShown(common::Unit_Factors.Vel_Factor * p.Peak_Max, QStringLiteral("###0.00"));
    row[ColAir] = p.Air_dB;
    return row;
}

QString airLevelMessage()
{
    const double stored = double(float(common::Event_Peaks.Air_Peak));
    const bool metric = common::Event_Header.File_Units == QLatin1String("MM");
    const double psi = metric ? stored / common::KpaPerPsi : stored;
    QString level = QStringLiteral("N/A");
    // The logarithm needs a finite value above 0, so a NaN or infinite peak keeps "N/A" too.
    if (std::isfinite(psi) && psi > 0) {
        const double mb = psi * common::MbarPerPsi;
        // Ten times the reference pressure gives 20 dB, a hundred times gives 40.
        level = vb::FormatShown(20 * std::log10(mb / ReferenceMbar), QStringLiteral("###"));
    }
    return vb::CStrShown(common::Event_Peaks.Air_Peak) +
           (metric ? QStringLiteral(" kPa = ") : QStringLiteral(" psi = ")) + level +
           QStringLiteral(" dBL");
}

} // namespace browse::vx200
