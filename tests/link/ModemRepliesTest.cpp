// The modem's replies to a dial, the texts of a failed dial, and the numbers
// that may be dialled.
#include "link/modem/ModemReplies.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

using namespace vxlink;

namespace {

// What the port delivers after "ATDT": the modem's echo of the command, then
// its verbal result between CR LF pairs. The "OK" of "AT" may still be
// waiting in front of it.
QString replies(const char *result, bool withOkOfAt = false)
{
    QString text = withOkOfAt ? QStringLiteral("\r\nOK\r\n") : QString();
    text += QStringLiteral("ATDT0123456789\r");
    // An empty result adds no line ends either, so replies("") is the bare echo of a modem that
    // has not answered yet.
    if (*result)
        text += QStringLiteral("\r\n") + QLatin1String(result) + QStringLiteral("\r\n");
    return text;
}

} // namespace

// Each row is one moment of a dial: the whole text received so far, echo included, and the elapsed
// seconds. RING settles nothing and leaves the dial pending. Without a result word only the time
// decides: 90 is still Pending, 90.01 is Timeout.
TEST(ModemReplies, EachReplyWordGivesItsOutcome)
{
    struct Case {
        QString replies;
        double elapsed;
        DialOutcome outcome;
    } cases[] = {
        {replies("CONNECT 9600"), 12, DialOutcome::Connected},
        {replies("CONNECT"), 12, DialOutcome::Connected},
        {replies("CONNECT 9600", true), 12, DialOutcome::Connected},
        {replies("NO DIAL TONE"), 2, DialOutcome::NoDialTone},
        {replies("NO DIALTONE"), 2, DialOutcome::NoDialTone},
        {replies("NO CARRIER"), 40, DialOutcome::NoCarrier},
        {replies("NO ANSWER"), 60, DialOutcome::NoAnswer},
        {replies("BUSY"), 20, DialOutcome::Busy},
        {replies("ERROR"), 0.5, DialOutcome::ModemError},
        {replies("RING"), 5, DialOutcome::Pending},
        {replies("", true), 1, DialOutcome::Pending}, // only the echo and the "OK" of "AT"
        {QString(), 0, DialOutcome::Pending},
        {replies(""), 90, DialOutcome::Pending}, // the bound is "more than 90 s"
        {replies(""), 90.01, DialOutcome::Timeout},
        {QString(), DialLoopSeconds, DialOutcome::Timeout}, // a loop that runs out has failed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies.toStdString() + " after " + std::to_string(c.elapsed) + " s");
        EXPECT_EQ(classifyDialReplies(c.replies, c.elapsed), c.outcome);
    }
}

// The outcomes come back in a fixed order, not in the order of arrival: BUSY, NO CARRIER, CONNECT
// gives NoCarrier, Busy, Connected. An outcome is listed once even when both of its spellings
// occur.
TEST(ModemReplies, RepliesFoundInTheTablesOrder)
{
    using O = DialOutcome;
    struct Case {
        const char *replies;
        std::vector<DialOutcome> found;
    } cases[] = {
        // The automatic caller's results, in the order it reads them.
        {"NO DIALTONE", {O::NoDialTone}},
        {"NO DIAL TONE", {O::NoDialTone}},
        {"NO CARRIER", {O::NoCarrier}},
        {"BUSY", {O::Busy}},
        {"CONNECT 9600", {O::Connected}},
        {"RING", {}},
        {"NO DIAL TONE\r\nNO DIALTONE", {O::NoDialTone}},
        {"BUSY\r\nNO CARRIER\r\nCONNECT", {O::NoCarrier, O::Busy, O::Connected}},
        {"ERROR\r\nNO ANSWER", {O::NoAnswer, O::ModemError}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies);
        // The helper adds the echo and the outer CR LF pairs; rows with several words carry the
        // line ends between them.
        EXPECT_EQ(dialRepliesFound(replies(c.replies)), c.found);
    }
}

// Later means later in the table's order, not in the text: BUSY followed by NO CARRIER is still
// Busy, because Busy stands after NoCarrier there. A failure word beats CONNECT even when CONNECT
// came first, and past the 90 s bound neither counts: BUSY and CONNECT 9600 at 91 s both give
// Timeout.
TEST(ModemReplies, LaterWordsOverrideEarlierOnesAndFailuresOutweighConnect)
{
    struct Case {
        const char *replies;
        double elapsed;
        DialOutcome outcome;
    } cases[] = {
        {"NO DIAL TONE\r\nBUSY", 1, DialOutcome::Busy},
        {"BUSY\r\nNO CARRIER", 1, DialOutcome::Busy},
        {"NO ANSWER\r\nERROR", 1, DialOutcome::ModemError},
        {"BUSY", 91, DialOutcome::Timeout},
        {"CONNECT 9600\r\nNO CARRIER", 30, DialOutcome::NoCarrier},
        {"CONNECT 9600", 91, DialOutcome::Timeout},
        {"RING\r\nRING\r\nCONNECT 2400", 30, DialOutcome::Connected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies);
        // The text goes in without the echo here, so the outcome must not depend on finding ATDT
        // in front.
        EXPECT_EQ(classifyDialReplies(QLatin1String(c.replies), c.elapsed), c.outcome);
    }
}

TEST(ModemReplies, FailureTextsInTwoLanguages)
{
    struct Case {
        DialOutcome outcome;
        QString text;
    };
    const auto check = [](texts::Language language, std::initializer_list<Case> cases) {
        // dialResultText takes no language argument and follows the table in force, so the
        // language has to be set before the lookups.
        texts::setTableLanguage(language);
        for (const Case &c : cases) {
            SCOPED_TRACE(int(c.outcome));
            EXPECT_EQ(dialResultText(c.outcome), c.text);
        }
    };
    // Pending and Connected are not failures, so their text is empty.
    check(texts::Language::English,
          {{DialOutcome::NoDialTone, QStringLiteral("NO DIAL TONE! Please re-check connections!")},
           {DialOutcome::NoCarrier, QStringLiteral("No Carrier")},
           {DialOutcome::NoAnswer, QStringLiteral("No Answer")},
           {DialOutcome::Busy, QStringLiteral("That number is BUSY! Please try again later.")},
           {DialOutcome::ModemError, QStringLiteral("Modem Error")},
           {DialOutcome::Timeout, QStringLiteral("Timeout:")},
           {DialOutcome::Pending, QString()},
           {DialOutcome::Connected, QString()}});
    check(texts::Language::German,
          {{DialOutcome::ModemError, QStringLiteral("Modem Fehler")},
           {DialOutcome::Busy,
            QString::fromUtf8("Die Nummer ist BESETZT! Bitte später erneut versuchen.")},
           {DialOutcome::Timeout, QString::fromUtf8("Zeitüberschreitung:")},
           {DialOutcome::NoCarrier, QStringLiteral("No Carrier")}});
    // The table language outlives this test, so English is put back for tests that run later in
    // the same process.
    texts::setTableLanguage(texts::Language::English);
}

// The number becomes part of a modem command line, where CR ends a command: "0123\rATH" would dial
// and then send a hang-up. A semicolon is refused even as the last character. Spaces and the usual
// dial punctuation pass, but a number of blanks alone does not, and the N/A placeholder is refused
// in either letter case.
TEST(ModemReplies, OnlyPlainNumbersAreDialled)
{
    struct Case {
        QString number;
        bool dialable;
    } cases[] = {
        {QStringLiteral("0123 456789"), true},
        {QStringLiteral("+44 (0)1234-567,,890"), true},
        {QStringLiteral("*70W0123#"), true},
        {QStringLiteral("192.168.0.10:2101"), true}, // an IP call string
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("N/A"), false}, // what an empty entry is stored as
        {QStringLiteral("n/a"), false},
        {QStringLiteral("0123;ATZ"), false},
        {QStringLiteral("0123;"), false},
        {QStringLiteral("0123\rATH"), false},
        {QStringLiteral("0123\n"), false},
        {QStringLiteral("0123\t4"), false},
        {QString::fromUtf8("0123\u00e9"), false}, // no single byte on the line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        EXPECT_EQ(isDialableNumber(c.number), c.dialable);
    }
}
