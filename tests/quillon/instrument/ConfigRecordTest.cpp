// The configuration records: the hex-text frame view, the CRC rule, the
// decoders of the main, modem and flash records on golden records, single
// field variations, every truncation and header digit flips.

#include "quillon/instrument/ConfigRecord.h"

#include "RecordWriter.h"

#include "common/Crc.h"
#include "link/ReplyFrame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace instrument;
using recordtest::Frame;

TEST(FrameView, AnchorsOnTheHeadersClosingFfAndStopsAtTheTextsEnd)
{
    const QString hex = recordtest::goldenModem().hex();
    const FrameView atStart(hex);
    // The position counts from 1. The closing FF is 4646 in hex and fills the last four of the
    // header's 32 digits, so 28 digits stand before it. Offsets passed to number() are frame
    // bytes: byte 20 starts at digit 40 when nothing precedes the header.
    EXPECT_EQ(atStart.anchorPosition(), 29);
    EXPECT_EQ(atStart.number(20, 2), 7u);

    const QString noisy = QStringLiteral("0D0A3F") + hex; // bytes before the header
    const FrameView shifted(noisy);
    // Three extra bytes are six digits, so the anchor moves from 29 to 35. Callers keep using the
    // same byte offsets, because fields are found relative to the anchor.
    EXPECT_EQ(shifted.anchorPosition(), 35);
    EXPECT_EQ(shifted.number(20, 2), 7u);
    EXPECT_EQ(shifted.digits(16, 4), QStringLiteral("00000001"));

    // The last byte reads; one past it and a field running past it do not.
    EXPECT_EQ(atStart.number(139, 1).has_value(), true);
    // The golden modem frame has 140 bytes, numbered 0 to 139. Four bytes from 138 would need 140
    // and 141, and the whole field is refused instead of being cut short.
    EXPECT_FALSE(atStart.number(140, 1));
    EXPECT_FALSE(atStart.number(138, 4));
    EXPECT_FALSE(FrameView(hex.left(hex.size() - 1)).number(139, 1)) << "half a byte is no byte";
    EXPECT_FALSE(FrameView(QStringLiteral("0102")).number(16, 1)) << "no anchor";
    QString bad = hex;
    // Digit 40 is the first half of byte 20, behind the header, so the anchor is still found and
    // it is the field itself that fails.
    bad[40] = u'G';
    EXPECT_FALSE(FrameView(bad).number(20, 2)) << "a non-hex digit fails its field";
}

TEST(ConfigRecord, RawRepliesBecomeUpperCaseHexWithLeadingZeros)
{
    // Each character stands for one received byte. The zero byte must not end the text, and 0A
    // must keep its leading zero, since every later offset counts two digits to a byte.
    const QString raw = QString(QChar(0x0A)) + QChar(0) + QChar(0xFF) + QChar(u'A');
    EXPECT_EQ(rawToHex(raw).toStdString(), "0A00FF41");
    EXPECT_EQ(rawToHex(QString::fromLatin1("DCMx")), QStringLiteral("44434D78"));
}

TEST(ConfigRecord, CrcHasNoFinalInversionAndChecksEachRecord)
{
    const char *digits = "123456789";
    // The usual CRC-32 of these nine digits is CBF43926. Leaving out the final inversion gives its
    // complement, 340BC6D9.
    EXPECT_EQ(common::frameCrc(reinterpret_cast<const std::uint8_t *>(digits), 9), 0x340BC6D9u);
    struct Case {
        const char *mnemonic;
        QString hex;
    };
    for (const Case &c : {Case{"DCM", recordtest::goldenVx300().hex()},
                          Case{"DMM", recordtest::goldenModem().hex()},
                          Case{"GFS", recordtest::goldenFlash().hex()}}) {
        QString hex = c.hex;
        EXPECT_TRUE(vxlink::checkReply(hex, QLatin1String(c.mnemonic)).passed) << c.mnemonic;
        // Swapping 0 for 1, or any other digit for 0, makes sure the digit really changes. It lies
        // in byte 20, behind the header, so the header stays intact and the CRC has to catch it.
        hex[40] = hex[40] == u'0' ? u'1' : u'0';
        EXPECT_FALSE(vxlink::checkReply(hex, QLatin1String(c.mnemonic)).passed)
            << c.mnemonic << " with one digit changed";
    }
}

TEST(ConfigRecord, Windows1252TextsBothWays)
{
    // 80 and 92 are the euro sign and the right quote in Windows-1252, and E9 is the same as in
    // Latin-1. 81 has no character there, so it passes through as U+0081 and the way back restores
    // the same byte.
    const std::vector<std::uint8_t> bytes{'A', 0x80, 0x92, 0xE9, 0x81};
    const QString text = textFromCp1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("A\u20AC\u2019\u00E9") + QChar(0x81));
    EXPECT_EQ(cp1252FromText(text), bytes);
    // A character that Windows-1252 lacks becomes a question mark, so this direction can lose
    // text.
    EXPECT_EQ(cp1252FromText(QString::fromUtf8("\u4E2D")), std::vector<std::uint8_t>{'?'});
}

TEST(MainRecordDecode, GoldenVx300DecodesEveryField)
{
    const auto m = decodeMain(recordtest::goldenVx300().hex(), Model::Vx300);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mode, 0x0A);
    EXPECT_EQ(m->status, 0x10);
    EXPECT_EQ(m->clock.year, 21);
    EXPECT_EQ(m->clock.month, 3);
    EXPECT_EQ(m->clock.day, 10);
    EXPECT_EQ(m->clock.hour, 14);
    EXPECT_EQ(m->clock.minute, 30);
    EXPECT_EQ(m->clock.second, 5);
    // The nine raw bytes as hex: 15 is year 21, 03 the month, 0A day 10, then two bytes not shown
    // as fields, 0E hour 14, 1E minute 30 and 05 second 5. The hour is therefore the sixth byte,
    // not the fourth.
    EXPECT_EQ(m->clock.digits, QStringLiteral("15030A00000E1E0500"));
    EXPECT_EQ(m->distance, 12345u);
    EXPECT_EQ(m->weight, 5000u);
    EXPECT_EQ(m->sampleRate, 1024u);
    EXPECT_EQ(m->sensorCode, 2048u);
    EXPECT_EQ(m->airSensorType, 2u);
    EXPECT_EQ(m->bits, 16);
    EXPECT_EQ(m->airWeighting, 0) << "the VX300 carries no weighting";
    EXPECT_EQ(m->channels, 4);
    EXPECT_EQ(m->barChannels, 1);
    EXPECT_EQ(m->firmwareMajor, 1);
    EXPECT_EQ(m->firmwareMinor, 64);
    EXPECT_EQ(m->channelTable[3].type, 0x02);
    EXPECT_EQ(m->channelTable[3].number, 0x04);
    EXPECT_EQ(m->channelTable[3].options, 0x01);
    // The four channels fill entries 0 to 3, so entry 4 is the first one beyond them and has type
    // 0.
    EXPECT_EQ(m->channelTable[4].type, 0x00);
    EXPECT_EQ(m->seismicTrigger, 160u);
    EXPECT_EQ(m->airTrigger, 120u);
    EXPECT_EQ(m->recordTime, 3u);
    EXPECT_EQ(m->sensitivity, 1u);
    EXPECT_EQ(m->barScale, 4u);
    EXPECT_EQ(m->barInterval, 10u);
    EXPECT_EQ(m->summaryInterval, 900u);
    EXPECT_EQ(m->company, QStringLiteral("Quarry Works Ltd"));
    EXPECT_EQ(m->operatorName, QStringLiteral("A. Operator"));
    EXPECT_EQ(m->location, QStringLiteral("North Pit"));
    EXPECT_EQ(m->notes, QStringLiteral("Bench 4, face east"));
    EXPECT_EQ(m->temperatureDrift, 0) << "byte 304 is the VX300's pre-trigger";
    EXPECT_EQ(m->preTrigger, 0x02);
    EXPECT_EQ(m->autoMonitor, 3);
    EXPECT_EQ(m->autoCalibration, 24);
    EXPECT_EQ(m->externalTrigger, 1);
    EXPECT_EQ(m->rs232Power, 1);
    EXPECT_EQ(m->printer, 1);
    EXPECT_EQ(m->printLanguage, 5);
    EXPECT_EQ(m->frequencyPlot, 1);
    EXPECT_EQ(m->printedUnits, 1);
    EXPECT_EQ(m->vectorSum, 1);
    EXPECT_EQ(m->plotStandard, 4);
    EXPECT_EQ(m->alarm1Type, 4);
    EXPECT_EQ(m->alarm2Type, 2);
    EXPECT_EQ(m->alarm1Seismic, 320u);
    EXPECT_EQ(m->alarm1Air, 130u);
    // A level that is switched off is held as a code in the level field itself, so it has to be
    // tested with isOffCode() before it is used as a number.
    EXPECT_TRUE(isOffCode(m->alarm2Seismic));
    EXPECT_TRUE(isOffCode(m->alarm2Air));
    EXPECT_EQ(m->alarm1Duration, 150u);
    EXPECT_EQ(m->alarm2Duration, 50u);
    EXPECT_EQ(m->timerMode, 1);
    EXPECT_EQ(m->timerFrequency, 4);
    EXPECT_EQ(m->timerActive, 60u);
    EXPECT_EQ(m->timerStart.month, 4);
    EXPECT_EQ(m->timerStart.minute, 15);
    EXPECT_FALSE(m->timerStart.unset());
    EXPECT_TRUE(m->timerStop.unset());
    EXPECT_EQ(m->flashWrapping, 1);
    EXPECT_EQ(m->buildLetter, 'C');
}

// The values differ from the VX300 record's wherever the two models keep a field in different
// places, so reading the wrong place shows up as a wrong value.
TEST(MainRecordDecode, GoldenVx400ReadsItsOwnPlaces)
{
    const auto m = decodeMain(recordtest::goldenVx400().hex(), Model::Vx400);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mode, 0x0B);
    EXPECT_EQ(m->status, 0x01);
    EXPECT_EQ(m->clock.year, 24);
    EXPECT_EQ(m->clock.second, 58);
    EXPECT_EQ(m->distance, 0u);
    // 123456 does not fit in 16 bits, so this also shows that the weight is read at its full
    // width.
    EXPECT_EQ(m->weight, 123456u);
    EXPECT_EQ(m->sampleRate, 8192u);
    // Above 32767, so a signed 16-bit reading would turn it negative.
    EXPECT_EQ(m->sensorCode, 51200u);
    EXPECT_EQ(m->airSensorType, 2u) << "byte 357, not 44-45";
    EXPECT_EQ(m->bits, 14);
    EXPECT_EQ(m->airWeighting, 1);
    EXPECT_EQ(m->channels, 12);
    EXPECT_EQ(m->barChannels, 2) << "byte 354, not 49";
    EXPECT_EQ(m->firmwareMajor, 2);
    EXPECT_EQ(m->firmwareMinor, 5);
    EXPECT_EQ(m->seismicTrigger, 4000u);
    EXPECT_EQ(m->airTrigger, 4096u);
    EXPECT_EQ(m->sensitivity, 1u) << "byte 356";
    EXPECT_EQ(m->barScale, 8u) << "byte 355";
    EXPECT_EQ(m->summaryInterval, 3600u);
    EXPECT_EQ(m->company, QString(32, u'C')) << "32 non-zero bytes, the next field unaffected";
    EXPECT_EQ(m->operatorName, QStringLiteral("Op"));
    EXPECT_EQ(m->notes, QString(100, u'n'));
    EXPECT_EQ(m->temperatureDrift, 1);
    EXPECT_EQ(m->preTrigger, 0x01) << "byte 305";
    EXPECT_EQ(m->autoMonitor, 0);
    EXPECT_EQ(m->alarm1Type, 1);
    EXPECT_EQ(m->alarm2Type, 3);
    EXPECT_EQ(m->alarm1Seismic, 8000u);
    EXPECT_EQ(m->alarm1Air, 4096u);
    EXPECT_TRUE(isOffCode(m->alarm2Seismic));
    EXPECT_EQ(m->alarm2Air, 2048u);
    EXPECT_EQ(m->alarm1Duration, 1u);
    EXPECT_EQ(m->alarm2Duration, 6000u);
    EXPECT_EQ(m->timerMode, 0);
    EXPECT_TRUE(m->timerStart.unset());
    // unset() and allZero() are separate questions: a time can count as unset while some of its
    // later bytes are not zero, as one of the variations below shows.
    EXPECT_TRUE(m->timerStart.allZero());
    EXPECT_EQ(m->timerStop.day, 31);
    EXPECT_EQ(m->flashWrapping, 0) << "the VX400 carries no flash wrapping";
    EXPECT_EQ(m->buildLetter, 'A');
}

// These three fields lie elsewhere on the VX400, so they tell which model's places were used for
// an unknown model.
TEST(MainRecordDecode, AnUnknownModelReadsTheVx300Places)
{
    const auto m = decodeMain(recordtest::goldenVx300().hex(), Model::Other);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->barChannels, 1);
    EXPECT_EQ(m->preTrigger, 0x02);
    EXPECT_EQ(m->alarm1Type, 4);
}

TEST(MainRecordDecode, SingleFieldVariations)
{
    // set changes a fresh copy of the golden VX300 frame and holds judges the decoded record, so a
    // case names just the bytes it is about.
    struct Case {
        const char *what;
        std::function<void(Frame &)> set;
        std::function<bool(const MainRecord &)> holds;
    };
    const std::vector<Case> cases = {
        {"mode 0D", [](Frame &f) { f.put(16, 1, 0x0D); },
         [](const MainRecord &m) { return m.mode == 0x0D; }},
        {"status 20", [](Frame &f) { f.put(17, 1, 0x20); },
         [](const MainRecord &m) { return m.status == 0x20; }},
        {"all-zero clock", [](Frame &f) { f.put(20, std::vector<std::uint8_t>(9, 0)); },
         [](const MainRecord &m) { return m.clock.allZero(); }},
        {"clock with a non-zero byte 3",
         [](Frame &f) { f.put(20, std::vector<std::uint8_t>(9, 0)).put(23, 1, 1); },
         [](const MainRecord &m) { return !m.clock.allZero(); }},
        {"firmware 0.9", [](Frame &f) { f.put(50, 1, 0).put(51, 1, 9); },
         [](const MainRecord &m) { return m.firmwareMajor == 0 && m.firmwareMinor == 9; }},
        {"summary 60 s", [](Frame &f) { f.put(104, 2, 60); },
         [](const MainRecord &m) { return m.summaryInterval == 60; }},
        {"company of 30 characters",
         [](Frame &f) {
             // The field is cleared first so that the two bytes after the 30 characters are
             // certainly zero and end the text. It covers bytes 106 to 137.
             f.put(106, std::vector<std::uint8_t>(32, 0)).text(106, std::string(30, 'x'));
         },
         [](const MainRecord &m) {
             // The operator name is checked as well, to show that a nearly full company field does
             // not spill into the next text.
             return m.company == QString(30, u'x') &&
                    m.operatorName == QStringLiteral("A. Operator");
         }},
        {"empty notes", [](Frame &f) { f.put(202, std::vector<std::uint8_t>(102, 0)); },
         [](const MainRecord &m) { return m.notes.isEmpty(); }},
        {"timer start 0000",
         [](Frame &f) {
             // Year and month are zero but the day is 5, and the time still counts as unset: the
             // first two bytes decide, not the whole field.
             f.put(408, {0, 0, 5, 0, 0, 1, 1, 0, 0});
         },
         [](const MainRecord &m) { return m.timerStart.unset(); }},
        {"timer start 00 01",
         [](Frame &f) {
             // A month of 1 with year 0 is enough to make the time count as set.
             f.put(408, {0, 1, 5, 0, 0, 1, 1, 0, 0});
         },
         [](const MainRecord &m) { return !m.timerStart.unset(); }},
        {"12 channels", [](Frame &f) { f.put(48, 1, 12); },
         [](const MainRecord &m) { return m.channels == 12; }},
        {"language 6", [](Frame &f) { f.put(349, 1, 6); },
         [](const MainRecord &m) { return m.printLanguage == 6; }},
        {"level at 32768", [](Frame &f) { f.put(84, 4, 32768); },
         [](const MainRecord &m) { return m.seismicTrigger == 32768; }},
        {"level FFFFFFFF", [](Frame &f) { f.put(88, 4, 0xFFFFFFFF); },
         [](const MainRecord &m) { return m.airTrigger == 0xFFFFFFFFu; }},
    };
    for (const Case &c : cases) {
        // A new frame for each case, so no change carries over into the next one.
        Frame f = recordtest::goldenVx300();
        c.set(f);
        const auto m = decodeMain(f.hex(), Model::Vx300);
        ASSERT_TRUE(m) << c.what;
        EXPECT_TRUE(c.holds(*m)) << c.what;
    }
}

TEST(ModemAndFlashRecords, GoldenRecordsAndVariations)
{
    const auto modem = decodeModem(recordtest::goldenModem().hex());
    ASSERT_TRUE(modem);
    EXPECT_EQ(modem->onOff, 1u);
    EXPECT_EQ(modem->unlockCode, 7u);
    EXPECT_EQ(modem->init, QStringLiteral("AT&F&C1&D2"));
    EXPECT_EQ(modem->dial, QStringLiteral("ATDT"));
    EXPECT_EQ(modem->reset, QStringLiteral("ATZ"));
    EXPECT_EQ(modem->attempts, 5);
    EXPECT_EQ(modem->minutes, 10);

    Frame longest = recordtest::goldenModem();
    // Init covers bytes 22 to 85, so 63 characters leave one byte for the closing zero. Dial
    // starts at 86 and gets all of its 32 bytes filled, with no zero at the end.
    longest.put(20, 2, 12345)
        .text(22, std::string(63, 'i'))
        .put(86, std::vector<std::uint8_t>(32, 'd'));
    // Reset takes bytes 118 to 133, followed by attempts at 134 and minutes at 135. Being zero
    // directly behind the full dial field, they also show that the dial text stops at byte 117.
    longest.put(118, std::vector<std::uint8_t>(16, 0)).put(134, 1, 0).put(135, 1, 0);
    const auto l = decodeModem(longest.hex());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->unlockCode, 12345u);
    EXPECT_EQ(l->init, QString(63, u'i'));
    EXPECT_EQ(l->dial, QString(32, u'd')) << "a string without a zero byte ends at its field's end";
    EXPECT_TRUE(l->reset.isEmpty());
    EXPECT_EQ(l->attempts, 0);
    EXPECT_EQ(l->minutes, 0);

    const auto flash = decodeFlash(recordtest::goldenFlash().hex());
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->bytesUsed, 15000000u);
    EXPECT_EQ(flash->bytesFree, 1777216u);
    EXPECT_EQ(flash->waveEventsLeft, 321u);
    EXPECT_EQ(flash->barHoursLeft, 99u);
    EXPECT_EQ(flash->calibrationsLeft, 500u);
    // Used and free add up to 16777216 bytes. 15000000 of them is 89.4 percent and 1777216 is 10.6
    // percent, so 89 and 11 are the nearest whole numbers and still add up to 100.
    EXPECT_EQ(flash->usedPercent, 89);
    EXPECT_EQ(flash->freePercent, 11);
}

// Every prefix of a record: the decoders read nothing past it and decode
// exactly when the text reaches the last field they read.
TEST(ConfigRecord, EveryTruncationFailsCleanlyUntilTheLastFieldIsIn)
{
    struct Case {
        QString hex;
        qsizetype needed; // characters up to the last field read
        std::function<bool(QStringView)> decodes;
    };
    // Each limit is two digits for every byte up to the end of the last field. The modem record
    // decodes from 272 digits although its frame has 280, so decoding does not need the closing
    // CRC; checking the CRC is a separate step, done by checkReply().
    const std::vector<Case> cases = {
        {recordtest::goldenVx300().hex(), 2 * 434,
         [](QStringView t) { return decodeMain(t, Model::Vx300).has_value(); }},
        {recordtest::goldenVx400().hex(), 2 * 434,
         [](QStringView t) { return decodeMain(t, Model::Vx400).has_value(); }},
        {recordtest::goldenModem().hex(), 2 * 136,
         [](QStringView t) { return decodeModem(t).has_value(); }},
        {recordtest::goldenFlash().hex(), 2 * 32,
         [](QStringView t) { return decodeFlash(t).has_value(); }},
    };
    for (const Case &c : cases) {
        // The loop includes the empty text and the full record. For the main record 867 digits
        // must fail, because the last byte needed has just one of its two digits, and 868 must
        // decode.
        for (qsizetype n = 0; n <= c.hex.size(); ++n) {
            // A copy of exactly n characters, so a read past it would leave the allocation.
            const QString cut(c.hex.constData(), n);
            ASSERT_EQ(c.decodes(cut), n >= c.needed) << n << " of " << c.hex.size();
        }
    }
}

TEST(ConfigRecord, HeaderDigitFlipsNeverReadOutsideTheText)
{
    const QString hex = recordtest::goldenVx300().hex();
    // 32 digits are the 16 bytes of the header.
    for (qsizetype i = 0; i < 32; ++i) {
        // 4 and 6 are the digits the anchor 4646 is made of, so they can form a new one in a
        // shifted place; 0 and F mostly just break what is there.
        for (QChar digit : {u'0', u'4', u'6', u'F'}) {
            QString flipped(hex.constData(), hex.size());
            if (flipped[i] == digit)
                continue;
            flipped[i] = digit;
            // A VX300 record is read at the VX400's places. No field value is checked, so the
            // mismatch does not matter; what counts is that the reads stay inside the text.
            const auto m = decodeMain(flipped, Model::Vx400);
            // A flip that moves the anchor shifts the fields; one inside the
            // first 28 digits leaves them where they were.
            if (m && i >= 28) {
                EXPECT_NE(FrameView(flipped).anchorPosition(), 29) << i;
            }
            // decodeMain() may still return a record from a damaged header, so a caller cannot
            // take a decoded record as proof of a good reply. checkReply() has to refuse every
            // such flip.
            EXPECT_FALSE(vxlink::checkReply(flipped, QStringLiteral("DCM")).passed)
                << "digit " << i << " flipped to " << digit.toLatin1();
        }
    }
}

TEST(ConfigRecord, LayoutTablesHoldEachFieldOncePerModel)
{
    for (Model model : {Model::Vx300, Model::Vx400}) {
        // One entry for each frame byte, holding the field that reads it, or -1 while no field
        // does.
        std::vector<int> owner(MainFrameBytes, -1);
        for (const FieldSpec &s : MainLayout) {
            // models is a set of bits, so a row shared by both models is visited once for each of
            // them.
            if (!(s.models & std::uint8_t(model)))
                continue;
            // The pointer must be to this very row. If a field had two rows for one model, the
            // lookup could return just one of them and the other would fail here.
            EXPECT_EQ(fieldSpec(s.field, model), &s);
            for (std::size_t b = s.offset; b < s.offset + s.width; ++b) {
                // Keeps fields out of the CRC at the end of the frame. It has to stop the test at
                // once, because b is used as an index into owner on the next lines.
                ASSERT_LT(b, MainFrameBytes - CrcBytes);
                EXPECT_EQ(owner[b], -1) << "frame byte " << b << " read twice";
                owner[b] = int(s.field);
            }
        }
    }
    // A field the model lacks has no row, which goes with decodeMain() giving 0 for the VX400's
    // flash wrapping.
    EXPECT_EQ(fieldSpec(Field::FlashWrapping, Model::Vx400), nullptr);
    // fieldSpec() finds modem fields too. Byte 135 is the last one the modem decoder reads, which
    // is why that record needs 136 bytes.
    EXPECT_EQ(fieldSpec(Field::DialMinutes, Model::Vx400)->offset, 135);
}

} // namespace
