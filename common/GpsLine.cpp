/*
 * Formats the GPS position and UTC time of the event in memory. The position goes to the caller's
 * argument, position and time together to GPS_Line, and both as two lines to the return value.
 */
#include "common/GpsLine.h"

#include "common/EventRecord.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace common {

namespace {

QString two(double v)
{
    return vb::Format(v, QStringLiteral("00"));
}

} // namespace

QString GPS_Text(QString &Position)
{
    const EventHeader &h = Event_Header;
    // An event counts as having no position only when both the text and the latitude letter are
    // empty; the outputs are then emptied so nothing from an earlier event remains.
    if (h.GPS_Position_Text.isEmpty() && h.GPS_Lat_Hemisphere.isEmpty()) {
        Position.clear();
        Event_Header.GPS_Line.clear();
        return QString();
    }
    // Southern and western degrees are written as negative numbers instead of with a letter: 33 S
    // gives "-33".
    const int lat = h.GPS_Lat_Hemisphere == QLatin1String("N") ? h.GPS_Lat_Deg : -h.GPS_Lat_Deg;
    const int lon = h.GPS_Lon_Hemisphere == QLatin1String("W") ? -h.GPS_Lon_Deg : h.GPS_Lon_Deg;
    Position = LoadResString(1488) + QStringLiteral(": ") + two(lat) + QLatin1Char(' ') +
               two(h.GPS_Lat_Min) + QLatin1Char('.') +
               vb::Format(h.GPS_Lat_Frac, QStringLiteral("#0.0##")) + QStringLiteral(", ") +
               two(lon) + QLatin1Char(' ') + two(h.GPS_Lon_Min) + QLatin1Char('.') +
               vb::Format(h.GPS_Lon_Frac, QStringLiteral("#0.0##"));
    const QString time = QStringLiteral("@ UTC: ") + QString::number(h.GPS_Year) +
                         QLatin1Char('/') + two(h.GPS_Month) + QLatin1Char('/') + two(h.GPS_Day) +
                         QLatin1Char(' ') + two(h.GPS_Hour) + QLatin1Char(':') + two(h.GPS_Minute) +
                         QLatin1Char(':') + two(h.GPS_Second);
    Event_Header.GPS_Line = Position + time;
    return Position + QStringLiteral("\r\n") + time;
}

} // namespace common
