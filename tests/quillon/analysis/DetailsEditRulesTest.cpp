// The event-details editor's rules and its writes into real event files of
// each kind: the hex header checked character range by range, CRCs, the
// backup copy, and files that must stay as they were.
#include "quillon/analysis/DetailsEditRules.h"

#include "tests/quillon/browse/EventFolderFixture.h"

#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QFile>

using namespace browsetest;
using analysis::EditedValue;

namespace {

using testbytes::fileBytes;

// Hex of a text field: each Latin-1 byte as two digits, "00" past its end.
QByteArray hexField(const QByteArray &text, int length)
{
    // "Pit 3" in a field of 30 gives 10 digits and 50 zeros, 60 in all. A longer text is cut to
    // the field first, so the padding count never goes below zero.
    return text.left(length).toHex().toUpper() +
           QByteArray(2 * (length - std::min<int>(length, int(text.size()))), '0');
}

// The CRC-32 at the end of a hex frame matches the decoded bytes before it.
bool hexFrameCrcHolds(const QByteArray &line)
{
    // The scan stops at the first character that is no hex digit, so the line end stays out of the
    // decoding. The cast is needed because isxdigit is undefined for negative char values.
    qsizetype digits = 0;
    while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    const QByteArray frame = QByteArray::fromHex(line.left(digits));
    const auto *p = reinterpret_cast<const std::uint8_t *>(frame.constData());
    const fx::Bytes bytes(p, p + frame.size());
    // The last four bytes are the CRC itself, high byte first, and are left out of the sum. The
    // line therefore has to decode to at least four bytes.
    const std::size_t crcAt = bytes.size() - 4;
    return fx::be32(bytes, crcAt) == fx::crc32(bytes.data(), crcAt);
}

// Adds a folder for backup copies to the event folder of the base class, and the typed values that
// the writing tests share.
class DetailsEdit : public EventFolder {
protected:
    void SetUp() override
    {
        // The base has to run first, because temp is built from its folder.
        EventFolder::SetUp();
        temp = dir.path() + QStringLiteral("/temp");
        QDir().mkpath(temp);
    }
    void TearDown() override
    {
        // The table language outlives a test, so a test that switched to German would otherwise
        // pass it on to the next one.
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    common::EditorDetails typed() const
    {
        // These values exercise the limits of the fields: a company one character too long, a
        // letter outside Latin-1 and notes with a line break. Distance and weight carry no unit;
        // the settings decide how a writer reads them, so tests that expect metric input set "MM"
        // first.
        common::EditorDetails e;
        e.company = QStringLiteral("A company name of 31 character"); // 30 + the one cut below
        e.company += QLatin1Char('s');
        e.location = QStringLiteral("Pit 3");
        e.operatorName = QStringLiteral("B. Op\u0141"); // no one-byte code: "?"
        e.notes = analysis::joinedNotes(QStringLiteral("first line\nsecond line"));
        e.distance = QStringLiteral("305");
        e.weight = QStringLiteral("50");
        return e;
    }
    QString temp;
};

} // namespace

TEST_F(DetailsEdit, CaptionsQuestionsAndUnitsInEnglishAndGerman)
{
    // "SS" edits one file and names it in the window title, while "SM" edits several and leaves
    // the path out.
    const analysis::EditorCaptions one =
        analysis::editorCaptions(QStringLiteral("SS"), QStringLiteral("/e/1.VXH"));
    EXPECT_EQ(one.window, QStringLiteral("Modify this Event's Details -----> /e/1.VXH"));
    EXPECT_EQ(one.labels[0], QStringLiteral("Company Name"));
    EXPECT_EQ(one.labels[4], QStringLiteral("Distance-Source"));
    EXPECT_EQ(one.labels[5], QStringLiteral("Wgt. Per Delay"));
    EXPECT_EQ(one.submit, QStringLiteral("Change"));
    EXPECT_EQ(analysis::editorCaptions(QStringLiteral("SM"), QString()).window,
              QStringLiteral("Modify these Event's Details"));

    texts::setTableLanguage(texts::Language::German);
    const analysis::EditorCaptions german =
        analysis::editorCaptions(QStringLiteral("SM"), QString());
    EXPECT_EQ(german.window, texts::LoadResString(1016));
    // Guards against a German table that falls back to the English text, which the comparison with
    // LoadResString alone would let pass.
    EXPECT_NE(german.window, QStringLiteral("Modify these Event's Details"));
    EXPECT_EQ(german.labels[1], texts::LoadResString(1137));
    EXPECT_EQ(german.pleaseWait, texts::LoadResString(1261));

    struct Case {
        const char *mode;
        int confirmTitle, finalPrompt;
    };
    // The two questions vary in opposite parts: the first keeps its prompt and changes its title
    // with the mode, the second keeps its title and changes its prompt.
    for (const Case c : {Case{"SS", 1224, 1359}, Case{"SM", 1360, 1361}}) {
        const QString mode = QString::fromLatin1(c.mode);
        EXPECT_EQ(analysis::confirmQuestion(mode).prompt, 1358) << c.mode;
        EXPECT_EQ(analysis::confirmQuestion(mode).title, c.confirmTitle) << c.mode;
        EXPECT_EQ(analysis::finalQuestion(mode).prompt, c.finalPrompt) << c.mode;
        EXPECT_EQ(analysis::finalQuestion(mode).title, 1338) << c.mode;
    }
    EXPECT_EQ(analysis::unitLabels(QStringLiteral("IN")).distance, QStringLiteral("feet"));
    EXPECT_EQ(analysis::unitLabels(QStringLiteral("IN")).weight, QStringLiteral("lbs."));
    EXPECT_EQ(analysis::unitLabels(QStringLiteral("MM")).distance, QStringLiteral("meters"));
    EXPECT_EQ(analysis::unitLabels(QStringLiteral("MM")).weight, QStringLiteral("kilograms"));
}

TEST_F(DetailsEdit, NumbersAreShownMetricWholeAndAnUnchangedBoxHandsOverNothing)
{
    struct Case {
        const char *stored;
        EditedValue which;
        const char *units, *shown;
    };
    // Stored numbers are in feet and pounds, and the metric view rounds to whole units: 1000 ft *
    // 0.3048 = 304.8 shows as 305. A stored 0 shows as an empty box.
    const Case cases[] = {
        {"1000", EditedValue::Distance, "IN", "1000"},
        {"1000", EditedValue::Distance, "MM", "305"}, // 304.8 m
        {"100", EditedValue::Charge, "MM", "45"},     // 45.359 kg
        {"0", EditedValue::Distance, "MM", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(analysis::shownDetailNumber(QString::fromLatin1(c.stored), c.which,
                                              QString::fromLatin1(c.units)),
                  QString::fromLatin1(c.shown))
            << c.stored << ' ' << c.units;

    const QString mm = QStringLiteral("MM");
    // An unchanged box has to give an empty result, since the shown number is already rounded:
    // writing 305 m back would turn a stored 1000 ft into 1000.66 ft.
    EXPECT_EQ(analysis::numberToWrite(QStringLiteral("305"), QStringLiteral("305"),
                                      EditedValue::Distance, mm),
              QString());
    // an empty box for 0 that leaving turned into "0" is still unchanged
    EXPECT_EQ(analysis::numberToWrite(QStringLiteral("0"), QString(), EditedValue::Distance, mm),
              QString());
    // A changed number is handed over as typed, still in metres; the conversion to feet is left to
    // the writer.
    EXPECT_EQ(analysis::numberToWrite(QStringLiteral("306"), QStringLiteral("305"),
                                      EditedValue::Distance, mm),
              QStringLiteral("306"));
    EXPECT_EQ(analysis::joinedNotes(QStringLiteral("a\r\nb\nc")), QStringLiteral("abc"));
}

TEST_F(DetailsEdit, EachFileKindTakesItsWriter)
{
    struct Case {
        const char *path;
        analysis::DetailsWriter writer;
    };
    // The extension decides, in either case of letters. A file merely named VXH has no extension
    // and gets no writer.
    const Case cases[] = {
        {"/e/00012.VXH", analysis::DetailsWriter::Hex},
        {"/e/00012.vxh", analysis::DetailsWriter::Hex},
        {"/e/00012.VXC", analysis::DetailsWriter::Library},
        {"/e/00012.VXZ", analysis::DetailsWriter::Library},
        {"/e/00012.vx4", analysis::DetailsWriter::Library},
        {"/e/00012.DAT", analysis::DetailsWriter::None},
        {"/e/VXH", analysis::DetailsWriter::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(analysis::writerFor(QString::fromLatin1(c.path)), c.writer) << c.path;
    EXPECT_EQ(analysis::markedFilePath(QStringLiteral("/e/site"), QStringLiteral("1.VXZ")),
              QStringLiteral("/e/site/1.VXZ"));
}

// The header of a hex file, character range by character range (positions
// counted from 1), with everything outside the patched ranges kept.
TEST_F(DetailsEdit, AHexFileIsPatchedInPlaceOfItsHeaderAndBackedUpFirst)
{
    // Metric has to be set before the write, because the typed 305 and 50 are read as metres and
    // kilograms only under this setting.
    settings(QStringLiteral("MM"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    const QString path = write(QStringLiteral("00012.VXH"), waveformEvent(), fx::Kind::Vxh);
    const QByteArray before = fileBytes(path);

    const analysis::WriteResult r = analysis::writeHexDetails(path, typed(), temp);
    ASSERT_TRUE(r.written()) << r.code;
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // Turns a range counted from 1, both ends included, into an offset and a length: chars(293,
    // 300) is mid(292, 8).
    auto chars = [&after](int from, int to) { return after.mid(from - 1, to - from + 1); };
    // Numbers are stored in hundredths as eight hex digits: 305 / 0.3048 = 1000.656, times 100 and
    // rounded is 100066, or 186E2 in hex.
    EXPECT_EQ(chars(293, 300), QByteArray("000186E2")); // 305 m = 1000.656 ft -> 100066
    EXPECT_EQ(chars(301, 308), QByteArray("00002B0F")); // 50 kg = 110.231 lb -> 11023
    EXPECT_EQ(chars(441, 500), hexField("A company name of 31 characters", 30));
    // The operator comes before the location in the file, though the editor's labels and fields
    // need not follow that order.
    EXPECT_EQ(chars(505, 564), hexField("B. Op?", 30));
    EXPECT_EQ(chars(569, 628), hexField("Pit 3", 30));
    EXPECT_EQ(chars(633, 832), hexField("first linesecond line", 100));
    // Each text field is followed by the two bytes 00 FF, so the next field starts four characters
    // after the last one ends. The notes field has 100 bytes, hence 200 digits before its mark at
    // 833.
    for (int at : {501, 565, 629, 833})
        EXPECT_EQ(chars(at, at + 3), QByteArray("00FF")) << at;
    // the frame's CRC (8 digits before the line end) follows the new header
    const int crcFrom = int(before.size()) - 3 - 8 + 1;
    for (int i = 0; i < int(before.size()); ++i) {
        const int position = i + 1;
        // Only the two numbers, the stretch of text fields with their marks, and the CRC may
        // differ. The sizes were found equal above, so one index serves both copies.
        const bool patched = (position >= 293 && position <= 308) ||
                             (position >= 441 && position <= 836) ||
                             (position >= crcFrom && position < crcFrom + 8);
        if (!patched && after[i] != before[i]) {
            ADD_FAILURE() << "character " << position << " changed";
            // One shifted byte would make nearly all later ones differ, so the first difference is
            // enough to report.
            break;
        }
    }
    EXPECT_TRUE(after.endsWith("\r\r\n"));
    EXPECT_TRUE(hexFrameCrcHolds(after));
    // The backup carries the same file name and the bytes from before the change, so it must have
    // been taken before the file was written.
    EXPECT_EQ(fileBytes(temp + QStringLiteral("/00012.VXH")), before);

    ASSERT_EQ(read(path, true), common::ReadOk);
    EXPECT_EQ(common::Event_Details.Company,
              QStringLiteral("A company name of 31 characters").left(30));
    // Reading rounds the stored 1000.66 ft to whole feet.
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("1001"));
}

TEST_F(DetailsEdit, AnEmptyTextIsWrittenAsZerosAndAnUntypedNumberKeepsTheStoredOne)
{
    const QString path = write(QStringLiteral("00012.VXH"), waveformEvent(), fx::Kind::Vxh);
    const QByteArray before = fileBytes(path);
    common::EditorDetails e; // every text empty, neither number typed
    ASSERT_TRUE(analysis::writeHexDetails(path, e, temp).written());
    const QByteArray after = fileBytes(path);
    // Offset 440 is character 441: the company's 60 digits and its mark, which is written even
    // when the text is empty.
    EXPECT_EQ(after.mid(440, 64), QByteArray(60, '0') + "00FF");
    // An empty number means "not typed", which is also what numberToWrite gives for an unchanged
    // box, so both stored numbers keep their digits.
    EXPECT_EQ(after.mid(292, 16), before.mid(292, 16));
}

TEST_F(DetailsEdit, EveryOtherKindIsRewrittenWithItsCrcAndReadsBack)
{
    settings(QStringLiteral("MM"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    struct Case {
        const char *name;
        fx::Event event;
        fx::Kind kind;
    };
    // The three names go through the same writer; the .VX4 one differs in the event it holds.
    const Case cases[] = {
        {"00012.VXC", waveformEvent(), fx::Kind::Vxc},
        {"00012.VXZ", waveformEvent(), fx::Kind::Vxz},
        {"00013.VX4", vx400Event(), fx::Kind::Vxz},
    };
    for (const Case &c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.event, c.kind);
        const QByteArray before = fileBytes(path);
        const analysis::WriteResult r = analysis::writeLibraryDetails(path, typed());
        ASSERT_TRUE(r.written()) << c.name << ' ' << r.code;
        const QByteArray after = fileBytes(path);
        // The byte-level checks apply to the VXC file, whose frame ends in a plain CRC and line
        // end. The other two are checked by reading them back.
        if (c.kind == fx::Kind::Vxc) {
            const auto *p = reinterpret_cast<const std::uint8_t *>(after.constData());
            const fx::Bytes bytes(p, p + after.size() - 3); // less CR CR LF
            EXPECT_EQ(fx::be32(bytes, bytes.size() - 4), fx::crc32(bytes.data(), bytes.size() - 4));
            EXPECT_EQ(after.size(), before.size());
            // The header takes 418 bytes, which matches the 836 digits of the hex form. What
            // remains, less 4 bytes of CRC and 3 of line end, is the event.
            const qsizetype event = after.size() - 418 - 4 - 3; // up to the CRC and the line end
            EXPECT_EQ(after.mid(418, event), before.mid(418, event))
                << "the event after the header is kept";
            EXPECT_EQ(after.right(3), QByteArray("\r\r\n"));
        }
        ASSERT_EQ(read(path, false), common::ReadOk) << c.name;
        EXPECT_EQ(common::Event_Details.Location, QStringLiteral("Pit 3")) << c.name;
        EXPECT_EQ(common::Event_Details.Operator, QStringLiteral("B. Op?")) << c.name;
        EXPECT_EQ(common::Event_Details.Notes, QStringLiteral("first linesecond line")) << c.name;
        // The same conversions as in the hex file, read back whole: 1000.66 ft gives 1001 and
        // 110.231 lb gives 110.
        EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("1001")) << c.name;
        EXPECT_EQ(common::Event_Details.Charge_Weight, QStringLiteral("110")) << c.name;
    }
}

// A hex file whose header cannot be patched is refused and left byte for byte.
TEST_F(DetailsEdit, ADamagedHexFileIsRefusedAndKept)
{
    const QByteArray good =
        fileBytes(write(QStringLiteral("good.VXH"), waveformEvent(), fx::Kind::Vxh));
    struct Case {
        const char *name;
        QByteArray content;
    };
    QByteArray nonHex = good;
    // Offset 600 lies inside the location field, where "G" is no hex digit. Writing to the copy
    // leaves good intact, since a QByteArray detaches from shared data when it is changed.
    nonHex[600] = 'G';
    QByteArray noMarker = good;
    // Eight digits are replaced by eight others, so length and hex form still hold and only the
    // marker can cause the refusal.
    noMarker.replace(76, 8, "AABBBBAB");
    const Case cases[] = {
        {"short.VXH", good.left(800) + "\r\r\n" + good.mid(800)},
        {"nonhex.VXH", nonHex},
        {"nomarker.VXH", noMarker},
    };
    for (const Case &c : cases) {
        const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes the content to disk before the writer opens the same path.
        f.close();
        const analysis::WriteResult r = analysis::writeHexDetails(path, typed(), temp);
        EXPECT_EQ(r.failure, analysis::WriteFailure::Refused) << c.name;
        EXPECT_EQ(fileBytes(path), c.content) << c.name;
    }
}

// No backup place: the user is told the place is locked and the file stays.
TEST_F(DetailsEdit, AFileWithoutABackupPlaceIsNotWrittenAndIsReported)
{
    const QString path = write(QStringLiteral("00012.VXH"), waveformEvent(), fx::Kind::Vxh);
    const QByteArray before = fileBytes(path);
    // The answer has to be in place before the write, which raises the message during its run.
    testsupport::answerButton(platform::dialogs::vbOK);
    // SetUp made temp but not this folder below it, so the backup copy has nowhere to go.
    const analysis::WriteResult r =
        analysis::writeHexDetails(path, typed(), temp + QStringLiteral("/missing"));
    EXPECT_EQ(r.failure, analysis::WriteFailure::Locked);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_TRUE(testsupport::messages()[0].text.endsWith(
        QStringLiteral(" is locked out. PLEASE CONTACT SERVICE.")));
    EXPECT_EQ(fileBytes(path), before);

    // Each failure takes one line with its path and reason, and a refusal adds its code. Lines are
    // joined by breaks with none after the last.
    const QString report = analysis::failureReport(
        {r, {QStringLiteral("/e/2.VXZ"), analysis::WriteFailure::Refused, 4}});
    EXPECT_EQ(
        report,
        QStringLiteral("These files could not be written:\n") + path +
            QStringLiteral(
                " -----> the file is locked\n/e/2.VXZ -----> the event file was refused, code 4"));
    texts::setTableLanguage(texts::Language::German);
    EXPECT_TRUE(analysis::failureReport({r}).startsWith(
        QStringLiteral("Diese Dateien konnten nicht geschrieben werden:")));
}
