// Packed VX200 events into event text files without a window: the names,
// the unpacking rules on hand-made records, short records, and conversions
// of real files in a scratch folder (vanished and unwritable cases included).

#include "quillon/browse/vx200/Vx200Conversion.h"

#include "common/Vx200Reader.h"
#include "platform/fs/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// A 15000-byte record: head, then 'z' filler.
QByteArray record(const QByteArray &head)
{
    return head + QByteArray(15000 - head.size(), 'z');
}

TEST(Vx200Conversion, Names)
{
    EXPECT_TRUE(browse::vx200::isPackedEventName(QStringLiteral("A.VXB")));
    EXPECT_TRUE(browse::vx200::isPackedEventName(QStringLiteral("b.vxb")));
    EXPECT_FALSE(browse::vx200::isPackedEventName(QStringLiteral("C.TXT")));
    EXPECT_FALSE(browse::vx200::isPackedEventName(QStringLiteral("VXB")));
    EXPECT_EQ(browse::vx200::convertedFileName(QStringLiteral("b.vxb")),
              QStringLiteral("EVENTB.ETB"));
    EXPECT_EQ(browse::vx200::convertedFileName(QStringLiteral("Site1.Vxb")),
              QStringLiteral("EVENTSITE1.ETB"));
}

TEST(Vx200Conversion, UnpackingRules)
{
    // 38 plain characters, then "Y" and five blanks; the 45th is the record's 39th.
    const QByteArray head = QByteArray(38, 'p') + "Q";
    QByteArray t = common::unpackVxbRecord(record(head));
    EXPECT_EQ(t.left(44), QByteArray(38, 'p') + "Y     ");
    EXPECT_EQ(t.at(44), 'Q');
    // Runs: 255 5 65 is "AAAAA", 255 3 13 three blanks; a plain 13 stays.
    t = common::unpackVxbRecord(record(bytes({'a', 255, 5, 65, 255, 3, 13, 13, 'b'})));
    EXPECT_EQ(t.left(11), QByteArray("aAAAAA   \rb"));
    // A run of 20 from column 215: 5 kept, 8 dropped, 7 kept, so column 227.
    QByteArray runHead = QByteArray(209, 'p') + bytes({255, 20, 'R'}) + "S";
    t = common::unpackVxbRecord(record(runHead));
    EXPECT_EQ(t.mid(215, 13), QByteArray(12, 'R') + "S");
    // Phase 2 runs too, with CR in a run becoming a blank.
    t = common::unpackVxbRecord(record(QByteArray(300, 'p') + bytes({255, 4, 13}) + "E"));
    EXPECT_EQ(t.mid(298 - 2, 7), QByteArray("pp    E"));
    EXPECT_TRUE(t.endsWith(bytes({255, 170, 26})));
}

TEST(Vx200Conversion, ShortRecordsGetNoZerosThatAreNotInTheFile)
{
    const QByteArray t = common::unpackVxbRecord(QByteArray(300, 'a'));
    // 214 read to column 220 (+6 inserted), 8 dropped, 1 more, then 224..295.
    EXPECT_EQ(t.size(), 293 + 3);
    EXPECT_FALSE(t.contains('\0'));
}

TEST(Vx200Conversion, ConvertsFilesUnderTemporaryNamesAndCountsFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in")),
                  out = dir.filePath(QStringLiteral("out/lower"));
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    const QByteArray packed = record(QByteArray(40, 'e') + bytes({255, 30, '7'}));
    ASSERT_TRUE(platform::fs::writeFileAtomic(in + QStringLiteral("/b.vxb"), packed));
    ASSERT_TRUE(platform::fs::writeFileAtomic(in + QStringLiteral("/A.VXB"), packed));
    // A record that lost one byte on the line is not converted.
    ASSERT_TRUE(platform::fs::writeFileAtomic(in + QStringLiteral("/short.vxb"),
                                              packed.left(packed.size() - 1)));

    const browse::vx200::ConversionCounts counts =
        browse::vx200::convertPackedFiles(in,
                                          {QStringLiteral("b.vxb"), QStringLiteral("gone.vxb"),
                                           QStringLiteral("A.VXB"), QStringLiteral("short.vxb")},
                                          out);
    EXPECT_EQ(counts.converted, 2);
    EXPECT_EQ(counts.failed, 2);
    EXPECT_EQ(counts.failedNames,
              (QStringList{QStringLiteral("gone.vxb"), QStringLiteral("short.vxb")}));
    EXPECT_FALSE(QFile::exists(in + QStringLiteral("/gone.vxb"))); // never created
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{QStringLiteral("EVENTA.ETB"), QStringLiteral("EVENTB.ETB")}));

    QFile f(out + QStringLiteral("/EVENTB.ETB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.endsWith(bytes({255, 170, 26, 13, 10})));
    EXPECT_EQ(text, common::unpackVxbRecord(packed) + "\r\n");

    // A destination that cannot be written.
    EXPECT_EQ(browse::vx200::convertPackedFile(in + QStringLiteral("/b.vxb"),
                                               dir.filePath(QStringLiteral("none/X.ETB"))),
              browse::vx200::ConversionStatus::NotWritten);
    const QString report = browse::vx200::conversionReport(counts, QStringLiteral("D:\\OUT"));
    EXPECT_TRUE(report.startsWith(
        QStringLiteral("Completed. Your (EVENT*.ETB) files can be found in D:\\OUT")));
    EXPECT_TRUE(report.contains(QStringLiteral("Files converted: 2")));
    EXPECT_TRUE(report.contains(QStringLiteral("Files not converted: 2\ngone.vxb\nshort.vxb")));
}

} // namespace
