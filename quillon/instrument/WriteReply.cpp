/*
 * Interprets the answer to a configuration write. decodeWriteAnswer turns the collected text into
 * characters; writeMessage reads the status field from those and picks a verdict with its texts,
 * from fixed cases for 0 and 1 and from a table for the rest. A field without a number is kept
 * apart from 0, because the two lead to different verdicts. clockAfterWrite stands alone and
 * builds the clock texts from the date and time fields it is given.
 */
#include "quillon/instrument/WriteReply.h"

#include "quillon/instrument/ConfigRecord.h"

#include "common/HexValue.h"
#include "platform/bytes/QtHex.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

namespace instrument {

namespace {

constexpr int NoInformationText = 1301, ErrorTitle = 1263, SamplingTitle = 1291;

// One row of the status table: a language text or a fixed English text.
struct StatusRow {
    // Both ends belong to the range. The rows do not overlap, so their order does not matter; 4 to
    // 6 and codes above 52 have no row and end as no information.
    int from, to;
    int text; // 0: `fixed`
    const char *fixed;
    int title;
};

// clang-format off
constexpr StatusRow StatusRows[] = {
    {2, 2, 1288, nullptr, 1289},   {3, 3, 1290, nullptr, SamplingTitle},
    {7, 7, 0, "Sensitivity", SamplingTitle}, {8, 8, 0, "Bar Scaling", SamplingTitle},
    {9, 9, 1292, nullptr, ErrorTitle},   {10, 10, 1056, nullptr, ErrorTitle},
    {11, 11, 1129, nullptr, ErrorTitle}, {12, 12, 1050, nullptr, ErrorTitle},
    {13, 13, 1051, nullptr, ErrorTitle}, {14, 14, 1052, nullptr, ErrorTitle},
    {15, 15, 1059, nullptr, ErrorTitle}, {16, 16, 1130, nullptr, ErrorTitle},
    {17, 17, 1131, nullptr, ErrorTitle}, {18, 18, 1293, nullptr, ErrorTitle},
    {19, 19, 1294, nullptr, ErrorTitle}, {20, 20, 1295, nullptr, ErrorTitle},
    {21, 21, 1296, nullptr, ErrorTitle}, {22, 22, 1061, nullptr, ErrorTitle},
    {23, 23, 1087, nullptr, ErrorTitle}, {24, 25, 1020, nullptr, ErrorTitle},
    {26, 29, 1140, nullptr, ErrorTitle}, {30, 33, 1141, nullptr, ErrorTitle},
    {34, 34, 1151, nullptr, ErrorTitle}, {35, 35, 1150, nullptr, ErrorTitle},
    {36, 38, 1151, nullptr, ErrorTitle}, {39, 39, 1298, nullptr, ErrorTitle},
    {40, 40, 1299, nullptr, ErrorTitle}, {41, 41, 1300, nullptr, ErrorTitle},
    {42, 42, 0, "Flash wrapping (Error #42)", ErrorTitle},
    {43, 43, 1396, nullptr, ErrorTitle}, {44, 44, 1072, nullptr, ErrorTitle},
    {45, 45, 0, "Pre-Trigger", ErrorTitle},  {46, 46, 1119, nullptr, ErrorTitle},
    {47, 47, 1118, nullptr, ErrorTitle},     {48, 48, 0, "Temperature Drift", ErrorTitle},
    {49, 49, 0, "External Trigger", ErrorTitle}, {50, 50, 0, "RS232 Power Mode", ErrorTitle},
    {51, 51, 0, "No Trigger Source", ErrorTitle}, {52, 52, 0, "Reached the END", ErrorTitle},
};
// clang-format on

bool isHexText(const QString &text)
{
    for (QChar c : text)
        if (platform::bytes::hexDigit(c.unicode()) < 0)
            return false;
    return true;
}

// The status field as a number; nothing when it holds no digit.
std::optional<int> statusField(const QString &decoded)
{
    // Character 4 must exist; the field is then one or two characters long.
    if (decoded.size() < 5)
        return std::nullopt;
    const QString field = decoded.mid(4, 2);
    if (field.isEmpty() || !field[0].isDigit())
        return std::nullopt;
    int v = 0;
    // Digits count up to the first other character: "24" gives 2 * 10 + 4 = 24, "7x" gives 7.
    for (QChar c : field) {
        if (!c.isDigit())
            break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

} // namespace

QString decodeWriteAnswer(const QString &collected)
{
    QString text = collected;
    text.remove(u'\r');
    text.remove(u'\n');
    // Text made only of hex digits is taken as hex already; anything else is converted, so the
    // steps below see a single form.
    if (!isHexText(text))
        text = rawToHex(text);
    // Bytes 00 03 30 become 30 33, the characters "03". After four leading characters statusField
    // then reads 3, where the byte 00 would have given no digit.
    text.replace(QStringLiteral("000330"), QStringLiteral("3033"));
    QString out;
    out.reserve(text.size() / 2 + 1);
    for (qsizetype i = 0; i < text.size(); i += 2)
        out += QChar(char16_t(common::Hex_To_Dec(text.mid(i, 2))));
    return out;
}

int writeStatusCode(const QString &decoded)
{
    // 0 stands for a real 0 as well as for no number; writeMessage tells the two apart.
    return statusField(decoded).value_or(0);
}

WriteMessage noInformation()
{
    return {WriteVerdict::Refused, texts::LoadResString(NoInformationText),
            texts::LoadResString(ErrorTitle)};
}

WriteMessage writeMessage(const QString &decoded)
{
    const std::optional<int> code = statusField(decoded);
    if (!code)
        return noInformation();
    // The decoded answer itself goes where the other verdicts carry a title.
    if (*code == 0)
        return {WriteVerdict::Request, texts::LoadResString(1286), decoded};
    if (*code == 1)
        return {WriteVerdict::Success, texts::LoadResString(1287), texts::LoadResString(1232)};
    for (const StatusRow &r : StatusRows)
        if (*code >= r.from && *code <= r.to)
            return {WriteVerdict::Refused,
                    r.text ? texts::LoadResString(r.text) : QString::fromLatin1(r.fixed),
                    texts::LoadResString(r.title)};
    return noInformation();
}

std::optional<instrument::cfg::InstrumentClock>
clockAfterWrite(const QString &month, const QString &day, const QString &year, const QString &hour,
                const QString &minute)
{
    // The first arg fills %1, the second fills %2 and %3 in one pass, so a percent sign in the day
    // is not taken for a place marker.
    const QString dateSet =
        QStringLiteral("%1-%2-%3").arg(instrument::cfg::monthOfText(month)).arg(day, year);
    const auto time = instrument::cfg::readClockTime(hour + QLatin1Char(':') + minute);
    const auto date = instrument::cfg::readClockDate(dateSet);
    // The combined clock text needs both parts, so one unreadable part gives no clock at all.
    if (!date || !time)
        return std::nullopt;
    return instrument::cfg::InstrumentClock{dateSet, vb::Format(*time, QStringLiteral("Long Time")),
                                            instrument::cfg::shownClockText(*date, *time)};
}

} // namespace instrument
