// The alarm of a new event: the decision as one table, the texts, and the alarms of real
// sweeps against the test SMTP server on loopback (messages, refusals, recipients,
// text-message files, events stored twice, reports deleted by hand).
#include "tests/marrowby/SweepFixture.h"

#include "platform/fs/Files.h"

#include "marrowby/Alarms.h"
#include "marrowby/BackgroundEvent.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/SweepState.h"

#include "support/SmtpTestServer.h"

#include <QProcess>
#include <QRegularExpression>

namespace marrowby::test {
namespace {

// Reads a fixture waveform event as the sweep reads a new one.
void readFixtureEvent(const QString &folder)
{
    // The read fills the global Event_Record, which alarmDecided, shortText and emailBody work
    // from, so a test calls this first and then overwrites single fields.
    writeWaveform(folder, QStringLiteral("7.VXZ"), 7);
    Current_File = folder + QStringLiteral("/7.VXZ");
    Summary_Only = QStringLiteral("Yes");
    Read_VX300_Event();
    // A fatal assertion in a helper leaves the helper alone; the calling test runs on with
    // whatever Event_Record holds.
    ASSERT_EQ(Event_Record.Event_Type, QStringLiteral("0A"));
}

// The alarm cases of a sweep, a suite apart from the sweep's own.
using AlarmCase = SweepCase;

// An alarm needs a kind that asks for one, a reached ground or air level and at least one address.
// The rows change one of these at a time around a case that alarms, so a failing row points at the
// rule that moved.
TEST_F(AlarmCase, TheAlarmDecisionFollowsKindLevelsUnitsCalibrationAndAddresses)
{
    readFixtureEvent(makeFolder(QStringLiteral("Decide")));
    // Three address slots, as in the customer record; an empty slot counts as no address, and the
    // last row shows that the third slot alone is enough.
    const QStringList one{QStringLiteral("A@X.COM"), QString(), QString()};
    const QStringList none{QString(), QString(), QString()};
    // peakMax is the velocity before conversion: it is multiplied by velFactor and then compared
    // with ppv, so the level is in the customer's units. The air level is compared with airDb as
    // it stands. A kind of "NONE" with a level of "0" does alarm, because the last letter decides
    // and it is an "E"; "W" does not alarm but "WE" does.
    struct Row {
        const char *notifications, *ppv, *air;
        bool notifyCal;
        const char *type;
        double peakMax, velFactor;
        const char *airDb;
        QStringList addresses;
        bool alarm;
    } rows[] = {
        {"E", "0.5", "NONE", true, "0A", 0.02, 25.4, "100", one, true},   // 0.508 >= 0.5
        {"E", "0.5", "NONE", true, "0A", 0.019, 25.4, "100", one, false}, // 0.4826 < 0.5
        {"E", "0.25", "NONE", true, "0A", 0.25, 1, "100", one, true},     // equal: alarm
        {"E", "NONE", "120", true, "0A", 0, 1, "120", one, true},         // air level reached
        {"E", "NONE", "121", true, "0A", 0, 1, "120", one, false},
        {"E", "none", "None", true, "0A", 0.5, 1, "140", one, false},  // no level in any case
        {"E", "", "", true, "0A", 0.5, 1, "140", one, false},          // empty: no level
        {"E", "abc", "x1", true, "0A", 0.5, 1, "140", one, false},     // no leading number
        {"E", "0.1 in/s", "NONE", true, "0A", 0.2, 1, "0", one, true}, // the leading number counts
        {"S", "0", "NONE", true, "0A", 0, 1, "0", one, true},
        {"e", "0", "NONE", true, "0A", 0, 1, "0", one, true},
        {"WE", "0", "NONE", true, "0A", 0, 1, "0", one, true},
        {"W", "0", "NONE", true, "0A", 0, 1, "0", one, false},
        {"w", "0", "NONE", true, "0A", 0, 1, "0", one, false},
        {"NONE", "NONE", "NONE", true, "0A", 9, 1, "200", one, false}, // the database default
        {"NONE", "0", "NONE", true, "0A", 9, 1, "200", one, true},     // ends in "E"
        {"E", "0", "NONE", false, "0D", 1, 1, "0", one, false},        // NotifyCAL 0
        {"E", "0", "NONE", true, "0D", 1, 1, "0", one, true},
        {"E", "0", "NONE", false, "0A", 1, 1, "0", one, true},
        {"E", "0", "NONE", true, "0A", 1, 1, "0", none, false}, // no address
        {"E",
         "0",
         "NONE",
         true,
         "0A",
         1,
         1,
         "0",
         {QString(), QString(), QStringLiteral("C@X.COM")},
         true},
    };
    // The rows share one Event_Record. The loop sets the same fields for each row, so no row
    // depends on the one before it.
    for (const Row &r : rows) {
        // The trace leaves out the peak, the factor and the addresses, so rows that differ in
        // those alone, such as the first two, print the same text; the expected value in the
        // failure tells them apart.
        SCOPED_TRACE(std::string(r.notifications) + " ppv " + r.ppv + " air " + r.air + " " +
                     r.type);
        Event_Record.Event_Type = QString::fromLatin1(r.type);
        Event_Record.Peak_Max = r.peakMax;
        Event_Record.Air_dB = QString::fromLatin1(r.airDb);
        Vel_Factor = r.velFactor;
        const AlarmLevels levels{QString::fromLatin1(r.notifications), QString::fromLatin1(r.ppv),
                                 QString::fromLatin1(r.air), r.notifyCal, r.addresses};
        EXPECT_EQ(alarmDecided(levels), r.alarm);
    }
}

TEST_F(AlarmCase, TheTextsCarryVelocitiesInTheLocationsUnitsAndTheVectorSumLineOnlyWhenSet)
{
    readFixtureEvent(makeFolder(QStringLiteral("Texts")));
    // A round peak makes the conversion easy to check: 0.1 x 25.4 gives "2.540 mm/s", and a factor
    // of 1 leaves "0.100 in/s".
    Event_Record.Peak_R = 0.1;
    // The second member holds the whole expected text, number and unit together. The unit is
    // chosen from Vel_Factor, with 1 meaning inches and 25.4 millimetres.
    for (const auto &[factor, unit] :
         {std::pair{25.4, "2.540 mm/s"}, std::pair{1.0, "0.100 in/s"}}) {
        Vel_Factor = factor;
        const QStringList lines = shortText().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 8);
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("R:") + QString::fromLatin1(unit) +
                                        QStringLiteral(" @ ")));
        EXPECT_TRUE(lines[6].startsWith(QStringLiteral("VS:")));
        EXPECT_TRUE(emailBody(QStringLiteral("Acme"), QStringLiteral("p.pdf"))
                        .contains(QStringLiteral("\r\nRadial: ") + QString::fromLatin1(unit) +
                                  QStringLiteral(" @ ")));
    }
    // The loop above needs the vector sum switched on, so this change has to come after it.
    Settings_Cache.Print_VS = QStringLiteral("N");
    // Leaving the sum out removes its whole line, 8 becoming 7, and leaves no empty line in its
    // place.
    EXPECT_EQ(shortText().split(QStringLiteral("\r\n")).size(), 7);
    EXPECT_FALSE(shortText().contains(QStringLiteral("VS:")));
    EXPECT_FALSE(emailBody({}, {}).contains(QStringLiteral("Vector Sum")));
    // The short text has no final line end of its own; the mail and the text-message file each add
    // one. The e-mail body does end its last line, even when the report's path is empty.
    EXPECT_FALSE(shortText().endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(emailBody({}, {}).endsWith(QStringLiteral("\r\nAttached: \r\n")));
}

// A sweep's alarms against the test server.
class AlarmSweep : public SweepCase {
public:
    // Null until startServer runs. Each call replaces the server, so the messages and connections
    // counted afterwards are those of the new one.
    std::unique_ptr<testsupport::SmtpTestServer> server;
    QString folder;

    void startServer(const testsupport::SmtpServerOptions &options = {})
    {
        // The new server is built before the old one is destroyed, so it can have another address.
        // That is why the stored logon is written again on each call.
        server = std::make_unique<testsupport::SmtpTestServer>(options);
        ASSERT_TRUE(server->running());
        // The sweep finds its mail server through the stored logon, which takes the address in
        // Base64; the other two values stay empty.
        ASSERT_TRUE(
            Scramble_Logon(MWFunctions::Base64Encode(server->address()), QString(), QString()));
        saveStartupSetting(QStringLiteral("Mail Name"), QStringLiteral("Site Alarms"));
        saveStartupSetting(QStringLiteral("Mail Reply"), QStringLiteral("alarms@site.test"));
    }
    // One location of kind `kind` whose every event alarms, with three addresses.
    void useLocation(const QString &kind, const Customer &customer = {
                                              QStringLiteral("ACME"), QStringLiteral("Acme Quarry"),
                                              QStringLiteral("Ann.One@a.test"), QString(),
                                              QStringLiteral("three@A.Test")})
    {
        folder = makeFolder(QStringLiteral("Alarm"));
        // The folder is stored in its Windows form, and that is the form the mail's "Attached:"
        // line must show. The velocity level "0" is reached by any peak, so the location's kind
        // and the customer's addresses decide the rest.
        writeDatabase({location(windowsFolder(QStringLiteral("Alarm")), customer.code, kind,
                                QStringLiteral("0"))},
                      {customer});
    }
    // Creates the folder as well as naming it, so a call before the sweep also makes sure that the
    // folder exists.
    QString smsFolder()
    {
        const QString sms = platform::fs::Paths::root() + QStringLiteral("/SMS");
        QDir().mkpath(sms);
        return sms;
    }
    static QString header(const QByteArray &message, const char *name)
    {
        // The name must follow a line end. The server's record starts with the envelope and a
        // blank line, so even the first header has one before it, and "MAIL FROM:" is not taken
        // for "From". A missing header gives an empty string, the same as an empty one.
        const QRegularExpression re(
            QStringLiteral("\r\n%1: ([^\r\n]*)\r\n").arg(QString::fromLatin1(name)));
        return re.match(QString::fromUtf8(message)).captured(1);
    }
    int summaryRows() const
    {
        // Three of the file's line ends do not belong to events: a summary of two events has five,
        // and 5 - 3 = 2.
        return int(fileBytes(folder + QStringLiteral("/WWW/QLNSummary.CSV")).count("\r\n")) - 3;
    }
    QStringList messageIds() const
    {
        // One entry per message in the server's order. A message without the header adds an empty
        // string, so two such messages would show up as duplicates.
        QStringList ids;
        for (const QByteArray &m : server->messages())
            ids << header(m, "Message-ID");
        return ids;
    }
};

QByteArray attachmentOf(const QByteArray &message)
{
    // The message must have an attachment. Its data starts after the first blank line behind this
    // header, four bytes past the match, and ends at the next boundary; Base64 has no hyphen, so
    // "\r\n--" cannot occur inside the data. The decoder skips the line breaks.
    const qsizetype start = message.indexOf("Content-Disposition: attachment");
    const qsizetype data = message.indexOf("\r\n\r\n", start) + 4;
    const qsizetype end = message.indexOf("\r\n--", data);
    return QByteArray::fromBase64(message.mid(data, end - data));
}

TEST_F(AlarmSweep, TheEmailCarriesItsSenderRecipientsSubjectBodyAndTheReport)
{
    startServer();
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    sweep();

    ASSERT_EQ(server->messages().size(), 1);
    const QByteArray m = server->messages().first();
    const QString pdf = folder + QStringLiteral("/WWW/12.pdf");
    // The server's record puts the envelope before the message. The blank line straight after the
    // second RCPT shows that the empty middle address led to no third recipient.
    EXPECT_TRUE(m.startsWith("MAIL FROM:<alarms@site.test>\r\nRCPT TO:<Ann.One@a.test>\r\nRCPT "
                             "TO:<three@A.Test>\r\n\r\n"))
        << "only the addresses that are not empty, each as typed";
    EXPECT_EQ(header(m, "From"), QStringLiteral("Site Alarms <alarms@site.test>"));
    EXPECT_EQ(header(m, "To"), QStringLiteral("<Ann.One@a.test>, <three@A.Test>"));
    // The event is read again because the date and time expected below come from Event_Record, not
    // from constants.
    Current_File = folder + QStringLiteral("/12.VXZ");
    Summary_Only = QStringLiteral("Yes");
    Read_VX300_Event();
    const BackgroundEvent &e = Event_Record;
    EXPECT_EQ(header(m, "Subject"), QStringLiteral("Event Notification: ") + e.Event_Date +
                                        QStringLiteral(" @ ") + e.Event_Time);
    const QString body = QStringLiteral("Graph: VX3-10421\r\nTo: Acme Quarry\r\nOccurred at: ") +
                         e.Event_Date + ' ' + e.Event_Time +
                         QStringLiteral("\r\n\r\nEvent Number: 12\r\nRadial: ");
    EXPECT_TRUE(m.contains(body.toUtf8())) << m.left(1500).toStdString();
    // The report as the location stores it, as in the summary: no path of this machine.
    EXPECT_TRUE(m.contains("\r\nAttached: C:\\SITES\\Alarm\\WWW\\12.pdf\r\n"))
        << m.left(1500).toStdString();
    EXPECT_FALSE(m.contains(platform::fs::Paths::root().toUtf8()));
    EXPECT_TRUE(m.contains("\r\nSample Rate: 1024\r\nDuration: "));
    // Comparing with the file on disk after the sweep also shows that the report was not written
    // again once it had been mailed.
    EXPECT_EQ(attachmentOf(m), fileBytes(pdf)) << "the report itself";
    // The view gets one entry per alarm: whether it was sent, and the text shown for it.
    ASSERT_EQ(view.alarms.size(), 1u);
    EXPECT_EQ(view.alarms[0], std::make_pair(true, EmailSentText));

    // The report now exists and the event file is unchanged, so a second sweep must find nothing
    // new.
    sweep();
    EXPECT_EQ(server->messages().size(), 1) << "not sent again";
}

// The plain text of a message as sent (its 7-bit text part).
QByteArray textPartOf(const QByteArray &message)
{
    // The blank line is part of the search, so this header must be the last one of its part.
    const QByteArray start = "Content-Transfer-Encoding: 7bit\r\n\r\n";
    const qsizetype from = message.indexOf(start) + start.size();
    const qsizetype end = message.indexOf("\r\n--", from);
    // Without a boundary after the text, a length of -1 takes everything to the end of the
    // message.
    return message.mid(from, end < 0 ? -1 : end - from);
}

// The texts of the event in memory as the alarms must carry them, built here from the
// event's values: V(x) x Vel_Factor with three decimals, F(x) with two.
struct ExpectedTexts {
    // Chosen when the object is made, while v() reads the factor at each call. Vel_Factor must
    // therefore be set before construction and left alone while the object is in use, or number
    // and unit disagree.
    QString unit = Vel_Factor == 1 ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
    static QString f(double x) { return QString::number(x, 'f', 2); }
    QString v(double x) const { return QString::number(x * Vel_Factor, 'f', 3); }
    // The label brings its own spacing, so "R:" in the short text and "Radial: " in the e-mail
    // share this code. The frequency is not scaled by the unit factor.
    QString peak(const char *label, double p, const HeldValue &fr) const
    {
        return QString::fromLatin1(label) + v(p) + unit + " @ " + f(fr.toNumber()) + " Hz";
    }
    QString shortText() const
    {
        const BackgroundEvent &e = Event_Record;
        // Joined without a line end after the last line; the callers add the one that the mail and
        // the file have.
        return QStringList{e.Event_Date + ' ' + e.Event_Time,
                           "SN:" + e.Serial_Text,
                           "E:" + e.Event_Number.toText(),
                           peak("R:", e.Peak_R, e.Freq_R),
                           peak("T:", e.Peak_T, e.Freq_T),
                           peak("V:", e.Peak_V, e.Freq_V),
                           "VS:" + v(e.Vector_Sum) + unit,
                           "A:" + e.Air_dB.toText() + " dB @ " + f(e.Air_Freq.toNumber()) + " Hz"}
            .join(QStringLiteral("\r\n"));
    }
    QString email(const QString &customer, const QString &pdf) const
    {
        const BackgroundEvent &e = Event_Record;
        // Sample rate, duration, trigger and battery use QString::number's default format, which
        // drops trailing zeros, so two seconds read "2s" and not "2.00s". The seismic trigger is
        // converted like the peaks but does not get their three decimals. The duration leaves out
        // the time covered by Extra_Samples.
        return QStringList{
                   "Graph: " + e.Serial_Text,
                   "To: " + customer,
                   "Occurred at: " + e.Event_Date + ' ' + e.Event_Time,
                   QString(),
                   "Event Number: " + e.Event_Number.toText(),
                   peak("Radial: ", e.Peak_R, e.Freq_R),
                   peak("Transverse: ", e.Peak_T, e.Freq_T),
                   peak("Vertical: ", e.Peak_V, e.Freq_V),
                   "Vector Sum: " + v(e.Vector_Sum) + unit,
                   "Air: " + e.Air_dB.toText() + " dB @ " + f(e.Air_Freq.toNumber()) + " Hz",
                   "Sample Rate: " + QString::number(e.Sample_Rate),
                   "Duration: " + QString::number(e.Record_Time - e.Extra_Samples / e.Sample_Rate) +
                       "s",
                   "Air Trigger: " + e.Air_Trigger.toText() + " dB",
                   "Seismic Trigger: " + QString::number(e.Seismic_Trigger * Vel_Factor) + unit,
                   "Battery: " + QString::number(e.Battery_Level) + " volts",
                   QString(),
                   "Attached: " + pdf}
                   .join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n");
    }
};

// Both kinds of alarm of a millimetre customer, byte for byte: the e-mail's body, the
// short text mailed and the one in its text-message file.
TEST_F(AlarmSweep, TheTextsOfBothKindsArriveByteForByte)
{
    startServer();
    // The first address is empty and the second is set, so the alarm and the envelope both have to
    // look past the first slot.
    Customer mm{QStringLiteral("MET"), QStringLiteral("Metric Quarry"), QString(),
                QStringLiteral("Two@m.test")};
    mm.units = QStringLiteral("MM");
    const QString mail = makeFolder(QStringLiteral("Mail")),
                  text = makeFolder(QStringLiteral("Text"));
    // Two locations of one customer, one of each kind, so a single sweep sends both alarms. The
    // checks below rely on the messages arriving in this order, the e-mail first.
    writeDatabase({location(windowsFolder(QStringLiteral("Mail")), mm.code, QStringLiteral("E"),
                            QStringLiteral("0")),
                   location(text, mm.code, QStringLiteral("S"), QStringLiteral("0"))},
                  {mm});
    writeWaveform(mail, QStringLiteral("12.VXZ"), 12);
    writeWaveform(text, QStringLiteral("13.VXZ"), 13);
    SMSPath = QStringLiteral("C:\\SMS\\");
    // Called for its side effect: the folder exists before the sweep drops its file there.
    smsFolder();
    sweep();
    ASSERT_EQ(server->messages().size(), 2);

    // Set by hand because ExpectedTexts takes both factor and unit from it. It is what "MM" must
    // have meant to the sweep for the texts to agree.
    Vel_Factor = 25.4;
    Current_File = mail + QStringLiteral("/12.VXZ");
    Summary_Only = QStringLiteral("Yes");
    Read_VX300_Event();
    const QByteArray email = server->messages()[0];
    EXPECT_EQ(QString::fromUtf8(textPartOf(email)),
              ExpectedTexts().email(QStringLiteral("Metric Quarry"),
                                    QStringLiteral("C:\\SITES\\Mail\\WWW\\12.pdf")));
    EXPECT_EQ(header(email, "Subject"),
              "Event Notification: " + Event_Record.Event_Date + " @ " + Event_Record.Event_Time)
        << "no CR LF in the header";
    EXPECT_TRUE(email.startsWith("MAIL FROM:<alarms@site.test>\r\nRCPT TO:<Two@m.test>\r\n\r\n"));

    // This overwrites Event_Record, so everything expected of the first mail has to be checked
    // before it.
    Current_File = text + QStringLiteral("/13.VXZ");
    Read_VX300_Event();
    const QString shortText = ExpectedTexts().shortText();
    EXPECT_TRUE(shortText.contains(QStringLiteral(" mm/s @ ")));
    EXPECT_EQ(QString::fromUtf8(textPartOf(server->messages()[1])),
              shortText + QStringLiteral("\r\n"))
        << "the mail's text part ends its last line";
    EXPECT_EQ(QString::fromUtf8(fileBytes(smsFolder() + QStringLiteral("/SMSFILE.TXT"))),
              shortText + QStringLiteral("\r\n"));
}

// One event recorded 2 s after its trigger with 0.25 s before it: its report, its alarm
// mail and its waveform CSV name one record duration, the one the report always named.
TEST_F(AlarmSweep, TheReportTheMailAndTheWaveformCsvNameOneRecordDuration)
{
    startServer();
    useLocation(QStringLiteral("E"));
    // Turns on the waveform export, without which there would be no CSV to compare.
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    fx::WaveformSpec recorded; // 2 s after the trigger, 256 samples at 1024/s before it
    recorded.eventNumber = 12;
    // The durations expected below rest on these defaults of the fixture. If they change, the test
    // stops here and not at a puzzling text further down.
    ASSERT_EQ(recorded.recordSeconds, 2u);
    ASSERT_EQ(recorded.extraSamples, 256);
    ASSERT_TRUE(fx::writeFile((folder + QStringLiteral("/12.VXZ")).toStdString(),
                              fx::encode(fx::makeWaveform(recorded), fx::Kind::Vxz)));
    sweep();

    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_TRUE(server->messages()[0].contains("\r\nDuration: 2s\r\n"));
    EXPECT_TRUE(fileBytes(folder + QStringLiteral("/Waveform/12.CSV"))
                    .contains("\"Record Duration: 2 seconds\""))
        << fileBytes(folder + QStringLiteral("/Waveform/12.CSV")).left(600).toStdString();
    QProcess pdftotext;
    // "-" sends the text to standard output. The tool has to be installed: if it cannot be
    // started, the wait fails too, with the same message as a run that takes over 60 s.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {folder + QStringLiteral("/WWW/12.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext did not end";
    const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QStringLiteral("Record Duration: 2 sec"))) << page.toStdString();
    // 256 samples at 1024 a second are 0.25 s, so a duration that counted them would read 2.25.
    EXPECT_FALSE(page.contains(QStringLiteral("2.25"))) << page.toStdString();
}

TEST_F(AlarmSweep, ThreeRefusalsDeleteTheReportAndTheNextSweepSendsItOnce)
{
    testsupport::SmtpServerOptions o;
    // A sweep tries an alarm three times, so three refusals use up all its attempts and the next
    // connection is accepted.
    o.failNext = 3;
    startServer(o);
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    sweep();
    EXPECT_TRUE(server->messages().isEmpty());
    // With the report gone, the next sweep takes the event for a new one; that is how a failed
    // alarm gets sent later.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/WWW/12.pdf"))) << "the report goes";
    ASSERT_EQ(view.alarms.size(), 1u);
    EXPECT_FALSE(view.alarms[0].first);
    EXPECT_TRUE(view.alarms[0].second.contains(QStringLiteral("451")))
        << view.alarms[0].second.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Alarm not sent, report deleted: ") + folder +
                                   QStringLiteral("/12.VXZ")));

    sweep();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/12.pdf")));
    EXPECT_EQ(server->messages().size(), 1);
    // The view keeps the entries of earlier sweeps, so the newest is the last.
    EXPECT_EQ(view.alarms.back(), std::make_pair(true, EmailSentText));
    sweep();
    EXPECT_EQ(server->messages().size(), 1);
}

TEST_F(AlarmSweep, ASendThatSucceedsAtTheSecondAttemptKeepsTheReport)
{
    testsupport::SmtpServerOptions o;
    // One refusal leaves two attempts in the same sweep. The view must then show a single success
    // and no entry for the attempt that failed.
    o.failNext = 1;
    startServer(o);
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    sweep();
    EXPECT_EQ(server->messages().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/12.pdf")));
    // The extra parentheses are needed because commas inside braces would split the macro's
    // arguments.
    EXPECT_EQ(view.alarms, (std::vector<std::pair<bool, QString>>{{true, EmailSentText}}));
}

TEST_F(AlarmSweep, ARefusedRecipientDoesNotFailTheOthers)
{
    testsupport::SmtpServerOptions o;
    o.refuse = {QStringLiteral("three@A.Test")};
    startServer(o);
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    sweep();
    ASSERT_EQ(server->messages().size(), 1);
    // The refused address is missing from the recorded envelope, and the mail still counts as
    // sent, so its report stays.
    EXPECT_TRUE(server->messages().first().startsWith(
        "MAIL FROM:<alarms@site.test>\r\nRCPT TO:<Ann.One@a.test>\r\n\r\n"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/12.pdf")));
}

TEST_F(AlarmSweep, TextMessagesAreMailedAndDroppedAsNumberedFilesOncePerAlarm)
{
    testsupport::SmtpServerOptions o;
    o.failNext = 3;
    startServer(o);
    useLocation(QStringLiteral("S"));
    SMSPath =
        smsFolder().replace(platform::fs::Paths::root(), QStringLiteral("C:")).replace('/', '\\') +
        '\\';
    // Two-digit names keep the events in number order by name. Eleven are enough to reach a file
    // number of two digits: the first file has no number and the rest run from (1) to (10).
    for (int n = 1; n <= 11; ++n)
        writeWaveform(folder, QStringLiteral("%1.VXZ").arg(n, 2, 10, QLatin1Char('0')), n);
    // what a write stopped by a kill leaves goes; the files themselves are written once
    QDir().mkpath(smsFolder());
    // A leftover that the sweep does not remove would appear in the listing below and break the
    // comparison.
    ASSERT_TRUE(
        platform::fs::writeFileNew(smsFolder() + QStringLiteral("/SMSFILE(4).TXT.part0"), "half"));
    sweep(); // the first alarm fails three times, the others are sent
    sweep(); // the first again

    QStringList expected{QStringLiteral("SMSFILE.TXT")};
    for (int n = 1; n <= 10; ++n)
        expected << QStringLiteral("SMSFILE(%1).TXT").arg(n);
    QStringList found = filesIn(smsFolder());
    // Plain string order puts (10) before (2), so both lists are sorted the same way before they
    // are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected)
        << "one file per alarm, the failed one's written at its first attempt";
    // Ten messages from the first sweep and one from the second. The first event makes four
    // attempts in all but gets one file.
    EXPECT_EQ(server->messages().size(), 11);
    // The first message accepted is not event 1's, which came through in the second sweep.
    // SMSFILE.TXT, on the other hand, does belong to event 1.
    const QByteArray first = server->messages().first();
    EXPECT_TRUE(header(first, "Subject").isEmpty());
    EXPECT_FALSE(first.contains("Content-Disposition: attachment"));
    const QByteArray sms = fileBytes(smsFolder() + QStringLiteral("/SMSFILE.TXT"));
    EXPECT_TRUE(sms.startsWith(Event_Record.Event_Date.toUtf8() + ' ')) << sms.toStdString();
    EXPECT_TRUE(sms.contains("\r\nSN:VX3-10421\r\nE:1\r\nR:"));
    EXPECT_TRUE(sms.endsWith(" Hz\r\n"));
    // Eight lines, the last one ended too.
    EXPECT_EQ(sms.count("\r\n"), 8);
}

TEST_F(AlarmSweep, NoTextMessageFileWithoutAnSmsFolder)
{
    startServer();
    useLocation(QStringLiteral("S"));
    writeWaveform(folder, QStringLiteral("1.VXZ"), 1);
    sweep();
    EXPECT_EQ(server->messages().size(), 1);
    // The call itself makes the folder if it is absent, so the list is empty either way unless the
    // sweep dropped a file.
    EXPECT_EQ(filesIn(smsFolder()), QStringList{});
}

TEST_F(AlarmSweep, AnEventStoredTwiceAlarmsOnceAndAReportDeletedByHandMakesItNewAgain)
{
    startServer();
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    sweep();
    // The same event under another file name. A new name is reason for a report but not for an
    // alarm.
    QFile::copy(folder + QStringLiteral("/12.VXZ"), folder + QStringLiteral("/12(1).VXZ"));
    sweep();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/12(1).pdf")))
        << "the copy gets its report";
    EXPECT_EQ(server->messages().size(), 1) << "but no second alarm";

    // The copy's report stays, and still the event alarms again: losing the report of the first
    // file is enough.
    QFile::remove(folder + QStringLiteral("/WWW/12.pdf"));
    sweep();
    ASSERT_EQ(server->messages().size(), 2) << "a report deleted by hand: the event is new again";
    const QStringList ids = messageIds();
    EXPECT_NE(ids[0], ids[1]) << "the new alarm has its own Message-ID";
    sweep();
    EXPECT_EQ(server->messages().size(), 2);
}

// Another event copied over a reported event file (a hand copy, another download tool):
// reported, exported, summarised and alarmed again as a new event, once; a file that only
// got a new time is not. The same with a state file of the earlier version, which keeps
// no record of what the reports were made from: no event is reported again at the first
// sweep after the update, and a copy over one after it is caught.
TEST_F(AlarmSweep, AnEventFileReplacedAfterItsReportIsReportedAndAlarmedAgainOnce)
{
    for (const bool earlierStateFile : {false, true}) {
        SCOPED_TRACE(earlierStateFile ? "state file of the earlier version" : "state file");
        // A new server for each round, so the message counts start at zero again.
        startServer();
        useLocation(QStringLiteral("E"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The state is a SQLite database, and its -wal and -shm side files must go with it, or the
        // second round could start with traces of the first.
        for (const char *part : {"", "-wal", "-shm"})
            QFile::remove(SweepState::defaultPath() + QLatin1String(part));
        // The log is emptied because the checks at the end count its lines exactly.
        QFile::remove(serviceLogPath());
        saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
        for (int n = 1; n <= 3; ++n)
            writeWaveform(folder, QStringLiteral("E00%1.VXC").arg(n), n, 0x0A, fx::Kind::Vxc);
        sweep();
        ASSERT_EQ(server->messages().size(), 3);
        const QString event = folder + QStringLiteral("/E001.VXC");
        const QString report = folder + QStringLiteral("/WWW/E001.pdf");
        const QString csv = folder + QStringLiteral("/Waveform/E001.CSV");
        // Kept now because the sweep after the replacement writes over both files.
        const QByteArray oldReport = fileBytes(report), oldCsv = fileBytes(csv);

        if (earlierStateFile) {
            platform::db::Database db;
            ASSERT_TRUE(db.open(SweepState::defaultPath(), false));
            ASSERT_TRUE(db.execute(QStringLiteral("DROP TABLE sources")));
            // Closed before the sweep, which opens the state file itself.
            db.close();
            // This sweep has to run before the file is replaced: it finds no record of what the
            // reports were made from, and a replacement can be noticed from then on.
            sweep();
            EXPECT_EQ(server->messages().size(), 3) << "no report made again after the update";
            EXPECT_EQ(fileBytes(report), oldReport);
        }
        QFile touched(folder + QStringLiteral("/E002.VXC"));
        // ReadWrite does not empty the file, and setFileTime needs it open. The contents stay as
        // they were and the time moves back an hour.
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                        QFileDevice::FileModificationTime));
        touched.close();
        // Another instrument's event, as long, renamed over the first.
        writeWaveform(folder, QStringLiteral("incoming"), 1, 0x0A, fx::Kind::Vxc, "VX3-77777");
        // std::rename replaces an existing file, which QFile::rename refuses to do. Name, event
        // number and length all stay the same, so none of them can give the change away; the
        // serial number inside differs.
        ASSERT_EQ(std::rename(QFile::encodeName(folder + QStringLiteral("/incoming")).constData(),
                              QFile::encodeName(event).constData()),
                  0);
        // The first sweep must notice the change and the second must not report it again.
        sweep();
        sweep();

        ASSERT_EQ(server->messages().size(), 4) << "the new event's alarm, once";
        EXPECT_EQ(attachmentOf(server->messages().back()), fileBytes(report))
            << "with the new report";
        EXPECT_NE(fileBytes(report), oldReport);
        EXPECT_NE(fileBytes(csv), oldCsv);
        const QStringList rows =
            QString::fromUtf8(fileBytes(folder + QStringLiteral("/WWW/QLNSummary.CSV")))
                .split(QStringLiteral("\r\n"))
                .filter(QStringLiteral("E001.VXC"));
        // The old row is replaced and not joined by a second one. The count is fatal because
        // rows[0] is read next.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].contains(QStringLiteral("\"VX3-77777\""))) << qPrintable(rows[0]);
        EXPECT_EQ(
            logText().count(
                QStringLiteral("Event file changed after its report, reported again: ") + event),
            1)
            << qPrintable(logText());
        // The line above counts the replaced file; this one counts all files, so it would also
        // catch E002, which was given a new time.
        EXPECT_EQ(logText().count(QStringLiteral("changed after its report")), 1)
            << "a new time alone is no change";
    }
}

TEST_F(AlarmSweep, AReportThatFailsKeepsItsAlarmForTheSweepThatMakesIt)
{
    startServer();
    useLocation(QStringLiteral("E"));
    writeWaveform(folder, QStringLiteral("12.VXZ"), 12);
    writeWaveform(folder, QStringLiteral("13.VXZ"), 13);
    // A file cannot be written where a folder of that name stands, so the report of event 12 fails
    // while event 13 is not affected.
    QDir().mkpath(folder + QStringLiteral("/WWW/12.pdf")); // a folder where the report goes
    sweep();
    EXPECT_TRUE(logText().contains(QStringLiteral("Report of ") + folder +
                                   QStringLiteral("/12.VXZ not written")))
        << logText().toStdString();
    // The single message is event 13's: an alarm waits until its report has been made.
    EXPECT_EQ(server->messages().size(), 1)
        << "the next event is reported and alarmed all the same";
    // The summary lists both events, so a failed report does not cost an event its row.
    EXPECT_EQ(summaryRows(), 2);

    QDir(folder + QStringLiteral("/WWW/12.pdf")).removeRecursively();
    sweep();
    // isFile and not exists, since the folder put there earlier would pass for an existing report.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/WWW/12.pdf")).isFile());
    EXPECT_EQ(server->messages().size(), 2);
    sweep();
    EXPECT_EQ(server->messages().size(), 2);
}

} // namespace
} // namespace marrowby::test

namespace marrowby::test {
namespace {

// A mail server that takes the connection and never answers: the first alarm gives up
// once, at the greeting's time limit, the sweep's other alarms wait for the next sweep
// and every other report is made. A server that answers then gets each alarm once.
TEST_F(AlarmSweep, ASilentMailServerHoldsTheSweepOnceAndTheOtherAlarmsWaitForTheNextSweep)
{
    testsupport::SmtpServerOptions silent;
    silent.silent = true;
    startServer(silent);
    useLocation(QStringLiteral("E"));
    for (const int number : {12, 13, 14})
        writeWaveform(folder, QStringLiteral("%1.VXZ").arg(number), number);
    sweep();
    // A refusal is tried three times, but silence is not: each further attempt would cost the
    // sweep another full wait.
    EXPECT_EQ(server->connections(), 1) << "one attempt, and no other alarm tried";
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/WWW/12.pdf"))) << "its alarm failed";
    // These two keep their reports although their alarms are unsent, so a missing report cannot be
    // what brings them back in the next sweep.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/13.pdf")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/14.pdf")));
    for (const int number : {13, 14})
        EXPECT_TRUE(logText().contains(
            QStringLiteral("Alarm left for the next sweep, the mail server did not answer: ") +
            folder + QStringLiteral("/%1.VXZ").arg(number)))
            << qPrintable(logText());
    // The failed alarm is shown in the view; the two left waiting are only logged.
    ASSERT_EQ(view.alarms.size(), 1u);
    EXPECT_FALSE(view.alarms[0].first);

    // Also stores the new server's address, so the next sweep reaches a server that answers.
    startServer();
    sweep();
    EXPECT_EQ(server->messages().size(), 3);
    // removeDuplicates returns how many entries it removed, so 0 means three different alarms and
    // not one sent three times.
    EXPECT_EQ(messageIds().removeDuplicates(), 0);
    for (const int number : {12, 13, 14})
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/WWW/%1.pdf").arg(number)));
    // A further sweep sends nothing, so the waiting alarms were struck off once they had gone out.
    sweep();
    EXPECT_EQ(server->messages().size(), 3);
}

} // namespace
} // namespace marrowby::test
