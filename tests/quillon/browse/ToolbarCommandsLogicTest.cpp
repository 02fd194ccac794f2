// The toolbar's and the View menu's tables, the combined-recording message,
// the new folder's name rule and path, the Change Event File submenu and the
// manual's messages, without a window.
#include "quillon/browse/ToolbarCommands.h"

#include "platform/dialogs/Dialogs.h"
#include "texts/Texts.h"

#include <map>

#include <gtest/gtest.h>

#include <ostream>

namespace browse {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandMessage. A failed comparison then prints the text, title and style in readable form.
void PrintTo(const CommandMessage &m, std::ostream *os)
{
    *os << '"' << m.text.toStdString() << "\" / \"" << m.title.toStdString() << "\" / " << m.style;
}
} // namespace browse

using namespace browse;
using texts::Language;

namespace {

using A = CommandAction;

// The events a command can meet: a waveform, a pulse waveform, a bar graph
// shown, and none shown (the type left in memory is a waveform's).
struct EventCase {
    // The type counts only while shown is true. NoneShown keeps "0A", so a command that looked at
    // the type alone would act on it and fail here.
    const char *name;
    bool shown;
    const char *type;
};
constexpr EventCase Wave{"0A", true, "0A"}, Pulse{"0D", true, "0D"}, Bar{"0B", true, "0B"},
    NoneShown{"none shown", false, "0A"};
// The order is that of the columns wave, pulse, bar and none in the button table below, which are
// matched by index.
constexpr EventCase Events[] = {Wave, Pulse, Bar, NoneShown};

const QString MessageA = QStringLiteral("There is no *valid* event showing!");

class ToolbarLogic : public ::testing::Test {
protected:
    // The table language is shared by the whole process. Setting it before and after each test
    // keeps the German one from changing the texts the others compare with.
    void SetUp() override { texts::setTableLanguage(Language::English); }
    void TearDown() override { texts::setTableLanguage(Language::English); }
    static QString text(int n) { return texts::LoadResString(n); }
    // A refusal with just an OK button. The request to reselect has the information style instead,
    // so it is built by hand.
    static CommandMessage ok(const QString &t, const QString &title)
    {
        return {t, title, platform::dialogs::vbOKOnly};
    }
};

// After a listing the buttons that act on the event only ask to reselect it;
// sensitivity, contact and configuration act on none and work.
TEST_F(ToolbarLogic, AfterAListingTheEventButtonsOnlyAskToReselectTheEvent)
{
    const CommandMessage reselect{QStringLiteral("Please re-select the event you wish to view."),
                                  QStringLiteral("Empty Data"), platform::dialogs::vbInformation};
    const std::map<int, A> withoutEvent{
        {9, A::Sensitivity}, {10, A::Contact}, {13, A::Configuration}};
    for (int button = 1; button <= 15; ++button)
        for (const EventCase &e : Events) {
            // The second argument, true here, stands for the state after a listing. It outranks
            // the event: even a shown waveform gets the request to reselect, and so do buttons
            // such as 11, 12 and 15, which otherwise work with no event shown.
            const CommandOutcome o =
                toolbarCommand(button, true, e.shown, QString::fromLatin1(e.type));
            if (const auto w = withoutEvent.find(button); w != withoutEvent.end()) {
                EXPECT_EQ(o.action, w->second) << button << " " << e.name;
                continue;
            }
            EXPECT_EQ(o.action, A::ShowMessage) << button << " " << e.name;
            EXPECT_EQ(o.message, reselect) << button << " " << e.name;
        }
}

TEST_F(ToolbarLogic, EachButtonOnEachKindOfEvent)
{
    // Text 1285 is the title of the first message but the body of the second, so the two are
    // easily swapped.
    const CommandOutcome messageA{A::ShowMessage, ok(MessageA, text(1285))};
    const CommandOutcome messageB{A::ShowMessage, ok(text(1285), text(1340))};
    // An empty message goes with each action, so the comparison also fails when a command that
    // acts brings a message along.
    const auto act = [](A a) { return CommandOutcome{a, {}}; };
    struct Row {
        int button;
        CommandOutcome wave, pulse, bar, none;
    };
    // A pulse waveform can be analysed and its details shown, but the chart, the spectrum and the
    // filter take only "0A" and refuse it like a bar graph. With no event shown, buttons 1 and 5
    // do nothing and say nothing, while 2 to 4 give their message. From 6 on the four columns are
    // alike.
    const Row rows[] = {
        {1, act(A::Analyze), act(A::Analyze), act(A::Analyze), act(A::Nothing)},
        {2, act(A::FrequencyChartInside), messageA, messageA, messageA},
        {3, act(A::Spectrum), messageA, messageA, messageA},
        {4, act(A::Filter), messageB, messageB, messageB},
        {5, act(A::EventInfo), act(A::EventInfo), act(A::EventInfo), act(A::Nothing)},
        {6, act(A::Print), act(A::Print), act(A::Print), act(A::Print)},
        {7, act(A::Print), act(A::Print), act(A::Print), act(A::Print)},
        {8, act(A::Print), act(A::Print), act(A::Print), act(A::Print)},
        {9, act(A::Sensitivity), act(A::Sensitivity), act(A::Sensitivity), act(A::Sensitivity)},
        {10, act(A::Contact), act(A::Contact), act(A::Contact), act(A::Contact)},
        {11, act(A::ExcelExport), act(A::ExcelExport), act(A::ExcelExport), act(A::ExcelExport)},
        {12, act(A::Summary), act(A::Summary), act(A::Summary), act(A::Summary)},
        {13, act(A::Configuration), act(A::Configuration), act(A::Configuration),
         act(A::Configuration)},
        {14, act(A::ComboMessage), act(A::ComboMessage), act(A::ComboMessage),
         act(A::ComboMessage)},
        {15, act(A::RegressionGrid), act(A::RegressionGrid), act(A::RegressionGrid),
         act(A::RegressionGrid)},
    };
    for (const Row &r : rows) {
        const CommandOutcome expected[] = {r.wave, r.pulse, r.bar, r.none};
        for (std::size_t i = 0; i < std::size(Events); ++i) {
            const EventCase &e = Events[i];
            const CommandOutcome o =
                toolbarCommand(r.button, false, e.shown, QString::fromLatin1(e.type));
            EXPECT_EQ(o.action, expected[i].action) << r.button << " " << e.name;
            EXPECT_EQ(o.message, expected[i].message) << r.button << " " << e.name;
        }
    }
    // Buttons 1 to 5 are just the rows above whose outcome changes when no event is shown.
    for (int button = 1; button <= 15; ++button)
        EXPECT_EQ(toolbarUsesShownEvent(button), button <= 5) << button;
}

TEST_F(ToolbarLogic, ViewMenuEntriesNeedAShownEventAndTheChartsAWaveform)
{
    struct Row {
        ViewEntry entry;
        A action;
        // True for entries that accept "0A" alone, which shuts out the pulse waveform too. The
        // refusal is the same for a wrong type as for no event.
        bool waveformOnly;
        CommandMessage refusal;
    };
    const Row rows[] = {
        {ViewEntry::Analysis, A::Analyze, false, ok(text(1339), text(1340))},
        {ViewEntry::FrequencyPlot, A::StandardsChartWindow, true, ok(text(1339), text(1285))},
        {ViewEntry::Fft, A::Spectrum, true, ok(text(1339), text(1285))},
        {ViewEntry::Filtering, A::Filter, true, ok(MessageA, text(1285))},
        {ViewEntry::Details, A::EventInfo, false, ok(text(1339), text(1349))},
        {ViewEntry::Displacement, A::DisplacementGraph, true, ok(text(1339), text(1340))},
        {ViewEntry::Acceleration, A::AccelerationGraph, true, ok(text(1339), text(1340))},
    };
    for (const Row &r : rows)
        for (const EventCase &e : Events) {
            const CommandOutcome o = viewMenuCommand(r.entry, e.shown, QString::fromLatin1(e.type));
            // For example, the frequency plot on a shown "0D" is refused, while the analysis entry
            // acts on a shown "0B".
            const bool acts =
                e.shown && (!r.waveformOnly || QLatin1String(e.type) == QLatin1String("0A"));
            EXPECT_EQ(o.action, acts ? r.action : A::ShowMessage) << int(r.entry) << " " << e.name;
            EXPECT_EQ(o.message, acts ? CommandMessage{} : r.refusal)
                << int(r.entry) << " " << e.name;
        }
}

TEST_F(ToolbarLogic, RefusalsUseTheLanguageTable)
{
    texts::setTableLanguage(Language::German);
    const QString de1339 = texts::tableText(Language::German, 1339);
    // If both languages had the same text, the checks below would pass without the German table
    // being used.
    ASSERT_NE(de1339, texts::tableText(Language::English, 1339));
    EXPECT_EQ(viewMenuCommand(ViewEntry::Details, false, {}).message,
              ok(de1339, texts::tableText(Language::German, 1349)));
    EXPECT_EQ(
        toolbarCommand(4, false, true, QStringLiteral("0B")).message,
        ok(texts::tableText(Language::German, 1285), texts::tableText(Language::German, 1340)));
    // The toolbar's own texts are not in the table.
    EXPECT_EQ(toolbarCommand(2, false, true, QStringLiteral("0B")).message.text, MessageA);
}

TEST_F(ToolbarLogic, CombinedRecordingMessages)
{
    // A waveform names only its bar event, the fourth argument; the count and the last number do
    // not appear. A bar graph uses all three: the count in the title, the first and last waveform
    // in the text. Other types, and an empty one, give no message.
    EXPECT_EQ(comboMessage(QStringLiteral("0A"), QStringLiteral("41"), 3, 40, 44),
              ok(QStringLiteral("Wave Event #: 41\r\n\r\nAssociated Bar Event #: 40"),
                 QStringLiteral("Wave ---> Bar")));
    EXPECT_EQ(comboMessage(QStringLiteral("0B"), QStringLiteral("40"), 3, 41, 43),
              ok(QStringLiteral(
                     "Bar Event #: 40\r\n\r\nStarting Wave Event #: 41\r\nEnding Wave Event #: 43"),
                 QStringLiteral("Bar ---> Wave Count: 3")));
    EXPECT_FALSE(comboMessage(QStringLiteral("0D"), QStringLiteral("42"), 3, 40, 44));
    EXPECT_FALSE(comboMessage(QString(), QString(), 0, 0, 0));
}

TEST_F(ToolbarLogic, NewFolderPathHasOneSeparatorAlsoAtTheRoot)
{
    // The separator is added only where the parent does not already end in one, as the root does.
    EXPECT_EQ(newFolderPath(QStringLiteral("/"), QStringLiteral("New")), QStringLiteral("/New"));
    EXPECT_EQ(newFolderPath(QStringLiteral("/data/events"), QStringLiteral("New")),
              QStringLiteral("/data/events/New"));
    EXPECT_EQ(newFolderPath(QStringLiteral("/data/events/"), QStringLiteral("New")),
              QStringLiteral("/data/events/New"));
}

TEST_F(ToolbarLogic, ManualMessagesByOpenerResult)
{
    // The folder comes with its closing separator and the file name is simply appended.
    const QString manual = manualPath(QStringLiteral("/opt/quillon/"));
    EXPECT_EQ(manual, QStringLiteral("/opt/quillon/VANTAMAN.pdf"));
    // Result 2 puts the manual's path into the text, 31 has a text of its own without the path,
    // and 33 gives no message at all.
    EXPECT_EQ(manualMessage(2, manual),
              ok(text(1352) + QStringLiteral(": /opt/quillon/VANTAMAN.pdf"), text(1353)));
    EXPECT_EQ(manualMessage(31, manual), ok(text(1350), text(1351)));
    EXPECT_FALSE(manualMessage(33, manual));
}

} // namespace
