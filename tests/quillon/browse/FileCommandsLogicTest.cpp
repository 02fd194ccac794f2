// The event file commands' rules: the name rule, the rename target, the
// selection mode, the delete questions and reports, and the service mail.
#include "quillon/browse/FileCommands.h"

#include "platform/settings/Settings.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace browse;

namespace {

// A grid of marks and names, rows 1 to n.
struct FakeGrid {
    // Parallel lists: index 0 of both belongs to row 1.
    QStringList marks, names;
    GridFiles files() const
    {
        // Both functions hold the FakeGrid's address, so the result may be used only while that
        // grid lives. Rows count from 1 and lists from 0, hence r - 1; value() gives an empty
        // string for a row outside the list.
        return {QStringLiteral("/ev"), int(marks.size()),
                [this](int r) { return marks.value(r - 1); },
                [this](int r) { return names.value(r - 1); }};
    }
};

// Fixture that fixes the table language to English before and after each test, because the
// expected texts are English and the delete report test ends in German.
class FileCommandsLogic : public ::testing::Test {
protected:
    void SetUp() override { texts::setTableLanguage(texts::Language::English); }
    void TearDown() override { texts::setTableLanguage(texts::Language::English); }
};

TEST_F(FileCommandsLogic, RenameNamesKeepOneComponentBeforeTheFirstDot)
{
    // An empty optional stands for a refused answer. The part before the first dot is kept, so
    // "a.b.c" gives "a". The whole answer is judged, not just the kept part: "a..b" is refused
    // although "a" alone would do, and ".x" leaves nothing before its dot.
    const struct {
        const char *answer;
        std::optional<QString> base;
    } cases[] = {
        {"a.b.c", QStringLiteral("a")},
        {"North 2", QStringLiteral("North 2")},
        {"x.", QStringLiteral("x")},
        {".x", std::nullopt},
        {"../x", std::nullopt},
        {"sub/x", std::nullopt},
        {"sub\\x", std::nullopt},
        {"..", std::nullopt},
        {"a..b", std::nullopt},
        {"a\tb", std::nullopt},
        {"a\nb", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renameBaseName(QString::fromUtf8(c.answer)), c.base) << c.answer;

    // The target takes its extension from the old file, letter case included, so "B.vx4" renamed
    // to "Y" becomes "Y.vx4" and not "Y.VX4". A folder given with a closing slash does not lead to
    // a double one.
    EXPECT_EQ(
        renameTarget(QStringLiteral("/ev"), QStringLiteral("/ev/00012.VXZ"), QStringLiteral("a")),
        QStringLiteral("/ev/a.VXZ"));
    EXPECT_EQ(
        renameTarget(QStringLiteral("/ev/"), QStringLiteral("/ev/B.vx4"), QStringLiteral("Y")),
        QStringLiteral("/ev/Y.vx4"));
}

TEST_F(FileCommandsLogic, ANameMustStayOneEntryOfTheFolder)
{
    // Unlike the rename rule, this one cuts nothing off: "a.b" passes whole. Letters beyond ASCII
    // and even a single blank are accepted.
    for (const char *good : {"Quarry 2024", "a.b", "x-y_z", "Ärger", " "})
        EXPECT_TRUE(isSingleNameComponent(QString::fromUtf8(good))) << good;
    // Refused are the empty name, a leading dot, two dots in a row, both kinds of slash and
    // control characters. U+007F and U+0085 show that the control characters above the printable
    // ASCII range count too.
    const QString bad[] = {QString(),
                           QStringLiteral("."),
                           QStringLiteral(".."),
                           QStringLiteral(".hidden"),
                           QStringLiteral("../x"),
                           QStringLiteral("sub/x"),
                           QStringLiteral("sub\\x"),
                           QStringLiteral("a..b"),
                           QStringLiteral("tab\there"),
                           QStringLiteral("line\nbreak"),
                           QString(QChar(0x7F)),
                           QString(QChar(0x85))};
    for (const QString &name : bad)
        EXPECT_FALSE(isSingleNameComponent(name)) << name.toStdString();
}

TEST_F(FileCommandsLogic, MoreThanOneMarkActsOnTheMarks)
{
    // Only a capital "X" is a mark; an empty cell, a blank and a small "x" are not. Grid two
    // therefore has three marks, in rows 1, 3 and 4.
    const FakeGrid none{{"", " ", ""}, {"a", "b", "c"}};
    const FakeGrid one{{"", "X", " "}, {"a", "b", "c"}};
    const FakeGrid two{{"X", "x", "X", "X"}, {"a", "b", "c", "d"}};
    EXPECT_EQ(countMarked(none.files(), 2), 0);
    EXPECT_EQ(countMarked(one.files(), 2), 1);
    EXPECT_EQ(countMarked(two.files(), 2), 2);                         // no further than asked
    EXPECT_EQ(markedNames(two.files()), QStringList({"a", "c", "d"})); // "x" is no mark

    // The choice turns between one and two marks: none and one both act on a single event, while
    // two and seven act alike on the marked ones. That is why counting up to 2 is enough to
    // choose.
    const struct {
        int marks;
        const char *mode;
        int details, del;
    } cases[] = {
        {0, "SS", 1015, 1017}, {1, "SS", 1015, 1017}, {2, "SM", 1016, 1018}, {7, "SM", 1016, 1018}};
    for (const auto &c : cases) {
        const SelectionChoice s = selectionChoice(c.marks);
        EXPECT_EQ(s.mode, QString::fromLatin1(c.mode)) << c.marks;
        EXPECT_EQ(s.detailsCaption, c.details);
        EXPECT_EQ(s.deleteCaption, c.del);
    }
}

// The closing report stands only when every file went; otherwise the marked
// events get the count and the one event nothing more.
TEST_F(FileCommandsLogic, DeleteReportsSayHowManyWent)
{
    using V = DeleteVariant;
    // An empty optional means that no closing report is shown. With everything deleted, the
    // variant and the mode decide the text. With less, the mode alone does: "SM" with 1 of 2 gives
    // "Deleted: 1 / 2", while "SS" with 0 of 1 gives nothing.
    const struct {
        V variant;
        const char *mode;
        int deleted, attempted;
        std::optional<std::pair<const char *, const char *>> report;
    } cases[] = {
        {V::PopupVX300, "SS", 1, 1, std::pair{"Deleted", "Done"}},
        {V::PopupVX200, "SS", 1, 1, std::pair{"Deleted", ""}},
        {V::Browser, "SS", 1, 1, std::pair{"Deleted", "Done"}},
        {V::PopupVX300, "SM", 3, 3, std::pair{"Multiple files deleted!", ""}},
        {V::PopupVX200, "SM", 3, 3, std::pair{"Deleted", ""}},
        {V::Browser, "SM", 2, 2, std::pair{"Multiple files deleted!", ""}},
        {V::PopupVX300, "SS", 0, 1, std::nullopt},
        {V::Browser, "SS", 0, 1, std::nullopt},
        {V::PopupVX300, "SM", 1, 2, std::pair{"Deleted: 1 / 2", ""}},
        {V::PopupVX200, "SM", 0, 3, std::pair{"Deleted: 0 / 3", ""}},
        {V::Browser, "SM", 4, 5, std::pair{"Deleted: 4 / 5", ""}},
    };
    for (const auto &c : cases) {
        const auto report =
            deleteReport(c.variant, QString::fromLatin1(c.mode), c.deleted, c.attempted);
        // This has to stop the test on a mismatch, since the lines below read through both
        // optionals and may do so only when both hold a value.
        ASSERT_EQ(report.has_value(), c.report.has_value())
            << int(c.variant) << c.mode << c.deleted;
        if (!report)
            continue;
        EXPECT_EQ(report->text, QString::fromUtf8(c.report->first));
        EXPECT_EQ(report->title, QString::fromUtf8(c.report->second));
    }
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(deleteReport(V::Browser, OneEvent, 1, 1)->title, QStringLiteral("Fertig"));
    EXPECT_EQ(deleteReport(V::Browser, MarkedEvents, 1, 2)->text,
              QStringLiteral("Gelöscht: 1 / 2"));
    // The questions come back in the order they are put. For one event the second question carries
    // the file's path, so the user sees what is about to go.
    const auto german = deleteQuestions(V::PopupVX300, OneEvent, QStringLiteral("/ev/1.VXZ"));
    EXPECT_EQ(german[0].text, QStringLiteral("Sind Sie sicher?"));
    EXPECT_EQ(german[0].title, QStringLiteral("Bestätigen"));
    EXPECT_EQ(german[1].text, QStringLiteral("Wirklich? /ev/1.VXZ"));
    EXPECT_EQ(german[1].title, QStringLiteral("Letzte Rückfrage"));
}

TEST_F(FileCommandsLogic, ServiceMailCarriesThePathTheNotesAndTheStoredRecipient)
{
    // The settings are pointed at an empty temporary folder, so the test neither reads nor changes
    // those of the user running it. The old value is taken before it is overwritten, and the
    // folder lives until the test ends.
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString app = QStringLiteral("Quillon"), section = QStringLiteral("Startup");
    const QString file = QStringLiteral("/ev/00012.VXZ");

    // Nothing is stored yet: the recipient stays empty, while subject, body and attachment are
    // already complete.
    platform::shell::MailMessage m = serviceMail(file, QStringLiteral("wall crack"));
    EXPECT_TRUE(m.recipientName.isEmpty());
    EXPECT_TRUE(m.recipientAddress.isEmpty());
    EXPECT_EQ(m.subject, QStringLiteral("Please investigate the attached event"));
    EXPECT_EQ(
        m.body,
        QStringLiteral("Attached file: /ev/00012.VXZ\r\n\r\nAdditional Notes:\r\n\r\nwall crack"));
    EXPECT_EQ(m.attachment, file);

    platform::settings::SaveSetting(app, section, QStringLiteral("ServiceName"),
                                    QStringLiteral("Service Desk"));
    platform::settings::SaveSetting(app, section, QStringLiteral("ServiceAddress"),
                                    QStringLiteral("svc@example.org"));
    // The recipient is read from the settings at each call, so the values saved just above show
    // without any reset.
    m = serviceMail(file, QStringLiteral("n"));
    EXPECT_EQ(m.recipientName, QStringLiteral("Service Desk"));
    EXPECT_EQ(m.recipientAddress, QStringLiteral("svc@example.org"));
    // A null array means the variable was not set at all, which differs from being set to an empty
    // value; unsetting it restores that state exactly.
    if (before.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
