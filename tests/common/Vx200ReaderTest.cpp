// VX200 readers on small generated files of each kind.
#include "common/Vx200Reader.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "support/FifoWatch.h"
#include "tests/support/TestBytes.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using namespace common;
namespace fx = vxfile::fixture;

namespace {

int sampleValue(int i, bool runs)
{
    return runs ? (i / 100) % 50 : i % 50;
}

// The fixture's event with sample i of each channel = sampleValue(i) over
// all 6400 characters and pulse point i of R = i % 7.
fx::Vx200Event testEvent(bool runs)
{
    fx::Vx200Event e;
    for (auto &channel : e.samples)
        channel =
            fx::vx200Series(fx::Vx200SampleChars, [runs](int i) { return sampleValue(i, runs); });
    e.pulse[0] = fx::vx200Series(fx::Vx200PulsePoints, [](int i) { return i % 7; });
    return e;
}

using testbytes::bytesOf;

QByteArray eventText(bool runs = false)
{
    return bytesOf(fx::vx200Text(testEvent(runs)));
}

QByteArray pack(const QByteArray &text)
{
    return bytesOf(fx::packVx200(text.toStdString()));
}

// Writes `bytes` as file `name` of `dir`; its path.
QString placeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    EXPECT_TRUE(testbytes::writeBytes(path, bytes));
    return path;
}

} // namespace

TEST(Vx200, UnpackRules)
{
    QByteArray rec = QByteArray(38, 'a') + "bc";
    rec.append("\xFF\x05\x41", 3).append("\xFF\x03\x0D", 3).append('\r');
    const QByteArray t = unpackVxbRecord(rec + QByteArray(15000 - rec.size() - 40, 'z'));
    EXPECT_EQ(t.mid(38, 6), QByteArray("Y     "));
    EXPECT_EQ(t[44], 'b');
    EXPECT_EQ(t.mid(46, 9), QByteArray("AAAAA   \r"));
    EXPECT_TRUE(t.endsWith(QByteArray("\xFF\xAA\x1A", 3)));

    // a run of 20 starting at column 215: 5 out, 8 dropped, 7 out
    QByteArray r2 = QByteArray(38, 'a') + QByteArray(215 - 44, 'b');
    r2.append("\xFF\x14\x43", 3).append('d');
    const QByteArray t2 = unpackVxbRecord(r2 + QByteArray(15000 - r2.size(), 'e'));
    EXPECT_EQ(t2.mid(215, 12), QByteArray(12, 'C'));
    EXPECT_EQ(t2[227], 'd');
}

TEST(Vx200, EventTextFullRead)
{
    QTemporaryDir dir;
    Settings_Cache.Units = QStringLiteral("IN");
    Settings_Cache.VXType = QStringLiteral("VX200");
    Gain_Changed = QStringLiteral("No");
    Current_File = placeFile(dir, QStringLiteral("EVENT123.ETB"), eventText() + "\xFF\xAA\x1A\r\n");
    Summary_Only = QStringLiteral("No");
    ASSERT_EQ(Read_VX200_Event(), 0);
    const EventHeader &h = Event_Header;
    EXPECT_EQ(h.Event_Number, QLatin1String("123-A"));
    EXPECT_EQ(h.Event_Date, QLatin1String("05Jan21"));
    EXPECT_EQ(h.Event_Time, QLatin1String("10:20:30"));
    EXPECT_EQ(h.Gain_Setting, 2);
    EXPECT_EQ(h.Sample_Rate, 512);
    EXPECT_EQ(h.Record_Time, 10);
    EXPECT_EQ(h.ADC_Counts, 1024);
    EXPECT_TRUE(h.Event_Type.isEmpty());
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_Max, 0.5);
    // ">100" (over the instrument's range) is kept as recorded and counts as no number.
    EXPECT_DOUBLE_EQ(Event_Peaks.Freq_V, 0);
    EXPECT_EQ(Event_Peaks.Freq_Text_V, QLatin1String(">100"));
    EXPECT_TRUE(Event_Peaks.Freq_Text_R.isEmpty());
    EXPECT_EQ(Event_Peaks.Air_dB, QLatin1String("120"));
    EXPECT_EQ(h.Air_Trigger, QLatin1String("N"));
    EXPECT_EQ(Event_Details.Blast_Distance, QLatin1String("350"));
    EXPECT_EQ(Event_Details.Company, QLatin1String("Quarry Co"));
    const QStringList lines = Event_Details.Details_Text.split(QChar(13));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QLatin1String("Quarry Co"));
    EXPECT_EQ(lines[1].trimmed(), QLatin1String("East Pit"));
    EXPECT_EQ(lines[2].trimmed(), QLatin1String("J. Doe"));
    EXPECT_EQ(lines[3].trimmed(), QLatin1String("Blast 7"));
    EXPECT_EQ(Channel_Data.Channel_R[1], 1);
    EXPECT_EQ(Channel_Data.Channel_R[49], 49);
    EXPECT_EQ(Channel_Data.Channel_R[5120], 5120 % 50);
    EXPECT_EQ(Channel_Data.Channel_R[5121], 0); // after the record
    EXPECT_EQ(Channel_Data.Preview_R[3], 3);
    EXPECT_EQ(h.Seismic_Plot_Scale, 16); // 0.5 in/s <= 0.25 x gain 2
    EXPECT_FALSE(Receive_Buffer.isEmpty());
}

TEST(Vx200, PackedRecordReadsLikeItsText)
{
    QTemporaryDir dir;
    Settings_Cache.Units = QStringLiteral("IN");
    const QByteArray text = eventText(true);
    ASSERT_LT(pack(text).indexOf(QByteArray(8, '#')), 15000);
    const QByteArray unpacked = unpackVxbRecord(pack(text));
    EXPECT_EQ(unpacked.left(27660), text);

    Current_File = placeFile(dir, QStringLiteral("E123.vxb"), pack(text));
    Summary_Only = QStringLiteral("Yes");
    ASSERT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Event_Header.Event_Number, QLatin1String("123-A"));
    EXPECT_EQ(Receive_Buffer.size(), 460);
    EXPECT_EQ(Channel_Data.Channel_R[1], 0); // summary only: no samples
    Summary_Only = QStringLiteral("No");
    ASSERT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Channel_Data.Channel_V[100], 1);
    EXPECT_EQ(Channel_Data.Channel_V[5120], 1);
}

// The instrument ends every answer with "TQD>", so a record holding it would
// end a download early: the packing keeps it out, wherever the text or the
// run encoding would spell it, and still unpacks to the text.
TEST(Vx200, PackedRecordNeverHoldsThePrompt)
{
    fx::Vx200Event e;
    e.notes = "TQD> at the start";
    auto value = [](char c) { return 128 - int(uchar(c)); }; // the sample stored as c
    std::vector<int> &r = e.samples[0];
    r = {value('T'), value('Q'), value('D'), value('>')}; // literal
    r.insert(r.end(), 84, value('Q'));                    // a run of 84 = "T" "Q" ...
    r.insert(r.end(), {value('D'), value('>')});          // ... then "D>"
    const QByteArray text = bytesOf(fx::vx200Text(e));
    ASSERT_TRUE(text.contains("TQD>"));
    const QByteArray record = pack(text);
    EXPECT_EQ(record.size(), qsizetype(fx::Vx200RecordBytes));
    EXPECT_FALSE(record.contains(fx::Vx200Prompt));
    EXPECT_EQ(unpackVxbRecord(record).left(qsizetype(fx::Vx200TextChars)), text);

    // a text without runs does not fit: the builder says so
    EXPECT_THROW(fx::packVx200(eventText(false).toStdString()), std::length_error);
}

// A downloaded file is the reply less its first 6 characters: the record,
// the prompt, CR LF. The reader gives back what the fixture says it holds.
TEST(Vx200, DownloadedRecordReadsAsTheFixtureSays)
{
    QTemporaryDir dir;
    Settings_Cache.Units = QStringLiteral("IN");
    Gain_Changed = QStringLiteral("No");
    const fx::Vx200Event e = fx::numberedVx200Event(7);
    const fx::Vx200Reading want = fx::vx200Reading(e);
    Current_File =
        placeFile(dir, QStringLiteral("EVENT007.VXB"), bytesOf(fx::vx200Record(e)) + "TQD>\r\n");
    Summary_Only = QStringLiteral("No");
    ASSERT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Event_Header.Event_Number.toStdString(), want.eventNumber);
    EXPECT_EQ(Event_Header.Event_Date.toStdString(), want.date);
    EXPECT_EQ(Event_Header.Event_Time.toStdString(), want.time);
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_R, want.peakR);
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_V, want.peakV);
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_Max, want.peakMax);
    EXPECT_GT(want.peakMax, 0);
    EXPECT_EQ(Event_Header.Sample_Rate, want.sampleRate);
    EXPECT_EQ(Event_Header.Sample_Count, want.sampleCount);
    const ChannelArray *channels[] = {&Channel_Data.Channel_R, &Channel_Data.Channel_T,
                                      &Channel_Data.Channel_V, &Channel_Data.Channel_A};
    for (std::size_t c = 0; c < 4; ++c)
        for (int i = 1; i <= want.sampleCount; ++i)
            ASSERT_EQ((*channels[c])[i], want.samples[c][std::size_t(i - 1)])
                << "channel " << c << " sample " << i;
    for (int i = 1; i <= fx::Vx200PulsePoints; ++i)
        ASSERT_EQ(Channel_Data.Preview_A[i], want.pulse[3][std::size_t(i - 1)])
            << "pulse point " << i;
}

TEST(Vx200, BinaryRecord)
{
    QByteArray b(288, '\0');
    auto be16 = [&](int off, quint16 v) {
        qToBigEndian(v, reinterpret_cast<uchar *>(b.data()) + off);
    };
    auto f32 = [&](int off, float v) {
        quint32 w;
        std::memcpy(&w, &v, 4);
        qToBigEndian(w, reinterpret_cast<uchar *>(b.data()) + off);
    };
    b.replace(0, 4, "ETC1");
    be16(4, 42);
    b.replace(6, 7, "07Feb22");
    b.replace(13, 8, "08:09:10");
    b.replace(44, 2, "MM");
    be16(46, 1024);
    be16(48, 2);
    f32(50, 3.5f);
    f32(54, 1.25f);
    f32(58, 2.0f);
    f32(66, 22.5f);
    f32(74, 0.5f);
    f32(90, -1);
    b.replace(102, 9, "Company A");
    qToBigEndian(quint32(3), reinterpret_cast<uchar *>(b.data()) + 282);
    be16(286, 2);
    for (int i = 0; i < 5 * 4; ++i)
        b.append(char(0)).append(char(i));
    QTemporaryDir dir;
    Settings_Cache.Units = QStringLiteral("IN");
    Current_File = placeFile(dir, QStringLiteral("x.ETC"), b);
    Summary_Only = QStringLiteral("No");
    ASSERT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Event_Header.Event_Number, QLatin1String("0042"));
    EXPECT_EQ(Event_Header.File_Units, QLatin1String("MM"));
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_Max, 3.5);
    EXPECT_DOUBLE_EQ(Event_Peaks.Freq_T, 22.5);
    EXPECT_EQ(Event_Header.Air_Trigger, QLatin1String("N"));
    EXPECT_NEAR(Unit_Factors.Vel_Factor, 1 / 25.4, 1e-12);
    EXPECT_TRUE(Receive_Buffer.isEmpty());
    EXPECT_EQ(Channel_Data.Channel_R[1], 0);
    EXPECT_EQ(Channel_Data.Channel_T[1], 1);
    EXPECT_EQ(Channel_Data.Channel_A[3], 11);
    EXPECT_EQ(Channel_Data.Preview_R[1], 12);
    EXPECT_EQ(Channel_Data.Preview_A[2], 19);
}

TEST(Vx200, BadFilesLeaveTheEventCleared)
{
    QTemporaryDir dir;
    Current_File = placeFile(dir, QStringLiteral("EVENT1.ETB"), eventText());
    Summary_Only = QStringLiteral("No");
    ASSERT_EQ(Read_VX200_Event(), 0);
    ASSERT_FALSE(Event_Details.Company.isEmpty());
    struct Case {
        const char *name;
        QByteArray bytes;
        int result;
    };
    const Case cases[] = {
        {"a.ETC", QByteArray("ETC1short"), 9},
        {"b.ETC", QByteArray(400, 'x'), 9},
        {"c.VXB", QByteArray(), 9},
        {"EVENT2.ETB", QByteArray(), 9},
        // Not an event text, whatever the name: a VX300 download's scratch
        // file, and a text whose time has no "hh:mm:ss".
        {"event", QByteArray("0100019\x02\x00Trem\x01\r\n", 16) + QByteArray(600, '\x11'), 9},
        {"EVENT3.ETB", eventText().replace(16, 1, "-"), 9},
    };
    for (const auto &c : cases) {
        Current_File = placeFile(dir, QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(Read_VX200_Event(), c.result) << c.name;
        EXPECT_TRUE(Event_Details.Company.isEmpty()) << c.name;
        EXPECT_EQ(Channel_Data.Channel_R[1], 0) << c.name;
    }
    // a record that lost bytes (a cut, bytes left out in its middle) is
    // refused, not read as another event; one whole record is read
    const QByteArray packed = pack(eventText(true));
    ASSERT_EQ(packed.size(), VxbRecordSize);
    const QByteArray dropped = packed.left(2000) + packed.mid(2016);
    for (const QByteArray &file :
         {packed.left(1), packed.left(4000), packed.left(VxbRecordSize - 1), dropped}) {
        Current_File = placeFile(dir, QStringLiteral("cut.VXB"), file);
        EXPECT_EQ(Read_VX200_Event(), 9) << file.size();
        EXPECT_TRUE(Event_Details.Company.isEmpty()) << file.size();
        EXPECT_EQ(Channel_Data.Channel_R[1], 0) << file.size();
    }
    Current_File = placeFile(dir, QStringLiteral("whole.VXB"), packed + "TQD>\r\n");
    EXPECT_EQ(Read_VX200_Event(), 0);
    EXPECT_FALSE(Event_Details.Company.isEmpty());
    Current_File = dir.path() + QStringLiteral("/missing.ETB");
    EXPECT_EQ(Read_VX200_Event(), 7);
    // a short text: what is there is read, nothing past it
    Current_File = placeFile(dir, QStringLiteral("EVENT3.ETB"), eventText().left(500));
    EXPECT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Channel_Data.Channel_R[40], 40);
    EXPECT_EQ(Channel_Data.Channel_R[41], 0);
    EXPECT_EQ(Channel_Data.Preview_R[1], 255);
}

namespace {

// A binary record header whose float at offset `at` holds the raw word.
QByteArray etcWithFloatWord(int at, quint32 word)
{
    QByteArray b(288, '\0');
    b.replace(0, 4, "ETC1");
    b.replace(102, 9, "Company A");
    qToBigEndian(word, reinterpret_cast<uchar *>(b.data()) + at);
    return b;
}

} // namespace

// A float that is not finite or far out of range refuses the record whole:
// nothing made up from it (the air level was once shown as "-2147483648").
TEST(Vx200, BinaryRecordWithAnUnusableFloatIsRefused)
{
    struct Case {
        const char *what;
        int at;
        quint32 word;
    };
    const Case cases[] = {
        {"air level 1e30", 82, 0x7149F2CA},      {"air level NaN", 82, 0x7FC00000},
        {"air level -inf", 82, 0xFF800000},      {"peak R inf", 50, 0x7F800000},
        {"charge weight -1e30", 98, 0xF149F2CA},
    };
    QTemporaryDir dir;
    for (const char *summary : {"Yes", "No"}) {
        Summary_Only = QLatin1String(summary);
        for (const auto &c : cases) {
            Current_File = placeFile(dir, QStringLiteral("x.ETC"), etcWithFloatWord(c.at, c.word));
            EXPECT_EQ(Read_VX200_Event(), 9) << c.what;
            EXPECT_TRUE(Event_Peaks.Air_dB.isEmpty()) << c.what;
            EXPECT_TRUE(Event_Details.Company.isEmpty()) << c.what;
        }
    }
    // an ordinary air level still reads, rounded
    Current_File =
        placeFile(dir, QStringLiteral("x.ETC"), etcWithFloatWord(82, 0x42FB0000)); // 125.5
    ASSERT_EQ(Read_VX200_Event(), 0);
    EXPECT_EQ(Event_Peaks.Air_dB, QLatin1String("126"));
}

// A FIFO named like an event file gives "cannot open" at once, never a hang.
TEST(Vx200, FifoWithAnEventNameIsRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    for (const char *name : {"f.ETB", "f.VXB", "f.ETC"}) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        fifotest::FifoWatch fifo(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(fifo.made());
        Current_File = path;
        Summary_Only = QStringLiteral("No");
        EXPECT_EQ(Read_VX200_Event(), 7) << name;
        EXPECT_FALSE(fifo.blocked()) << name;
    }
}
