/*
 * Turns a spectrum held in memory into quoted CSV text and writes it to disk. Each magnitude is
 * divided by its own channel's peak and formatted by columnTexts, and writeSpectrumCsv feeds that
 * one set of texts to both the three column files and the result file, so their digits agree.
 * Header lines are built separately and handed in as a plain list, to which csvBytes adds the
 * captions, a blank line and the rows. The export counts as written only once the file batch has
 * committed without failures.
 */
#include "analysiscore/FourierCsv.h"

#include "common/CsvLines.h"
#include "platform/fs/Files.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QDir>

#include <array>

namespace analysiscore {
namespace {

QString shown(double value)
{
    return vb::CStrShown(value);
}

// Kind 51200 wins over the factor. Otherwise a factor of exactly 1 means in/s and any other value
// mm/s. The leading blank lets callers append the text straight to a number.
QString velocityUnitText(const SpectrumCsvEvent &e)
{
    if (e.header.Sample_Kind == 51200)
        return QStringLiteral(" mg");
    return e.velFactor == 1 ? QStringLiteral(" (in/s)") : QStringLiteral(" (mm/s)");
}

QString labelled(int text, const QString &value)
{
    return texts::LoadResString(text) + QStringLiteral(": ") + value;
}

QString channelLine(int text, double peak, double freq, const SpectrumCsvEvent &e)
{
    return labelled(text, shown(e.velFactor * peak) + velocityUnitText(e) + QStringLiteral(" @ ") +
                              shown(freq) + QStringLiteral(" Hz"));
}

// The air trigger as set: its dB level, or "N" when it is off.
QString airTriggerText(const QString &trigger)
{
    // An empty or blank setting counts as off, the same as "N"; " 120 " gives "120 dBL".
    const QString t = trigger.trimmed();
    return t.isEmpty() || t == QLatin1String("N") ? QStringLiteral("N")
                                                  : t + QStringLiteral(" dBL");
}

// Band channels in the column order Air, Radial, Vertical, Transverse.
constexpr int columnChannels[] = {3, 0, 2, 1};

} // namespace

QStringList spectrumCsvHeader(const SpectrumCsvEvent &e)
{
    const auto &h = e.header;
    const auto &p = e.peaks;
    const QString blank = QStringLiteral(" ");
    QStringList lines{
        e.details.Company,
        e.details.Location,
        e.details.Operator,
        blank,
        QStringLiteral("Graph: ") + h.Serial_Text,
        labelled(1042, h.Event_Number),
        labelled(1043, h.Event_Date),
        labelled(1044, h.Event_Time),
        labelled(1086,
                 p.Air_dB + QStringLiteral(" dB @ ") + shown(p.Air_Freq) + QStringLiteral(" Hz")),
        channelLine(1192, p.Peak_R, p.Freq_R, e),
        channelLine(1193, p.Peak_T, p.Freq_T, e),
        channelLine(1194, p.Peak_V, p.Freq_V, e),
        labelled(1061, vb::FormatShown(e.velFactor * p.Vector_Sum, QStringLiteral("##0.0#")) +
                           velocityUnitText(e)),
        texts::LoadResString(1050) + u':' + shown(h.Sample_Rate) + QStringLiteral("/sec"),
        labelled(1059, shown(h.Record_Time) + u' ' + texts::LoadResString(1223)),
        labelled(1052, airTriggerText(h.Air_Trigger))};
    // The list above has 16 lines. With the trigger line and the three below it makes 20, and
    // csvBytes adds the captions and a blank line for 22 in the file; a "0D" event has 19 here and
    // 21 there.
    if (h.Event_Type != QLatin1String("0D"))
        lines << labelled(1051, shown(e.velFactor * h.Seismic_Trigger) + velocityUnitText(e));
    lines << labelled(1221, shown(h.Battery_Level)) << blank << blank;
    return lines; // the column names and the blank line after them come with the rows
}

namespace {
const QString MagnitudePattern = QStringLiteral("#.0000");

QString normalisedWith(const vb::ShownFormat &shownMagnitude, double value, double peak)
{
    // A flat or empty band has peak 0, and the test keeps 0 / 0 out of the file. A value of 3
    // against a peak of 4 gives 0.75.
    return shownMagnitude(peak > 0 ? value / peak : 0.0);
}
} // namespace

QString normalisedMagnitude(double value, double peak)
{
    return normalisedWith(vb::ShownFormat(MagnitudePattern), value, peak);
}

namespace {

// The normalised magnitude texts of every channel, formatted once for the
// result rows and the column files alike.
using ColumnTexts = std::array<QStringList, 4>;
// The lists stay in channel order R, T, V, A; only csvBytes rearranges them into column order. An
// invalid spectrum yields four empty lists.
ColumnTexts columnTexts(const Spectrum &spectrum)
{
    ColumnTexts texts;
    const vb::ShownFormat shownMagnitude(MagnitudePattern);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const ChannelBand &band = spectrum.channels[c];
        const double peak = band.peak();
        texts[c].reserve(qsizetype(band.magnitudes.size()));
        for (double m : band.magnitudes)
            texts[c] << normalisedWith(shownMagnitude, m, peak);
    }
    return texts;
}

QByteArray csvBytes(const QStringList &header, const Spectrum &spectrum, const ColumnTexts &texts)
{
    common::CsvLines csv;
    // Only a size estimate: 256 rows reserve 256 x 48 + 1024 = 13312.
    csv.reserve(qsizetype(spectrum.M + 1) * 48 + 1024);
    for (const QString &line : header)
        csv.textLine(line);
    // The captions run frequency, Air, Radial, Vertical, Transverse and must stay in step with
    // columnChannels, which orders the values below them.
    for (int text : {1199, 1086, 1192, 1194, 1193})
        csv.text(texts::LoadResString(text));
    csv.end().textLine(QStringLiteral(" "));
    // Must come before the rows: an invalid spectrum has M = 0, so the loop would still run for k
    // = 0 and index an empty list. The file then ends after its header.
    if (!spectrum.valid())
        return csv.bytes();
    const vb::ShownFormat shownFrequency(QStringLiteral("###.00"));
    for (int k = 0; k <= spectrum.M; ++k) {
        csv.text(shownFrequency(spectrum.frequencyOf(k)));
        for (int c : columnChannels)
            csv.text(texts[std::size_t(c)][k]);
        csv.end();
    }
    return csv.bytes();
}

QByteArray columnBytes(const QStringList &texts)
{
    common::CsvLines csv;
    for (const QString &t : texts)
        csv.textLine(t);
    return csv.bytes();
}

} // namespace

QByteArray spectrumCsvBytes(const QStringList &header, const Spectrum &spectrum)
{
    return csvBytes(header, spectrum, columnTexts(spectrum));
}

QString exportQuestion(const QString &text)
{
    return text.endsWith(u'?') ? text : text + u'?';
}

// Formats all four channels to return one, so writeSpectrumCsv calls columnTexts once itself
// instead. The channel must be 0 to 3, as it is not checked.
QByteArray spectrumColumnBytes(const Spectrum &spectrum, int channel)
{
    return columnBytes(columnTexts(spectrum)[std::size_t(channel)]);
}

SpectrumCsvOutcome writeSpectrumCsv(const QString &resultPath, const QString &workFolder,
                                    const QStringList &header, const Spectrum &spectrum,
                                    const std::function<void(int)> &progress)
{
    const auto step = [&](int pass) {
        if (progress)
            progress(25 * pass);
    };
    const ColumnTexts texts = columnTexts(spectrum);
    // The four files are made durable together, with one sync.
    platform::fs::FileBatch batch;
    // Channel 3, Air, gets no column file; it appears only in the result file.
    for (int c = 0; c < 3; ++c) {
        const QString temp = QDir(workFolder).filePath(QStringLiteral("FFT%1.csv").arg(c + 1));
        if (!batch.write(temp, columnBytes(texts[std::size_t(c)])))
            return {false, temp};
        step(c + 1);
    }
    // Queued last, so a failed column file returns before the result file is touched.
    if (!batch.write(resultPath, csvBytes(header, spectrum, texts)))
        return {false, resultPath};
    // Several files may fail here, but the caller learns only the first path.
    if (const QStringList failed = batch.commit(); !failed.isEmpty())
        return {false, failed.first()};
    // Progress reaches 100 only after the commit has succeeded.
    step(4);
    return {true, {}};
}

} // namespace analysiscore
