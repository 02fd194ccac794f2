// The address book window on a real KRPCONFIG.mdb: its texts in two
// languages, the two lists, the sort by heading clicks, the highlight, the
// right-click menu, the tool tips, the connect action's guards, the entries
// of both kinds with scripted boxes, refused answers and saves, the close and
// how the window is drawn.

#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/KRPQNConfig.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbColor.h"
#include "support/QtTestSupport.h"
#include "support/ScriptedPopup.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "tests/quillon/startup/StartupFixture.h"
#include "texts/Texts.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using startuptest::scalar;
using startuptest::sql;
using texts::Language;
using texts::LoadResString;

// Drives the address book window as a user would, with clicks on its grid and buttons, and checks
// the grid, the tables and the boxes shown. Rows are put into the database by SQL before the
// window loads or rebuilds its list, and the answers to boxes are queued before the command that
// asks for them. PassVar and Selected_Phone choose between the dial list and one network list, and
// Start_Session rebuilds the grid from them. These values, like the row counters, are shared by
// the whole program and can outlive a window, so the fixture resets the counters and many cases
// put PassVar back to empty.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// The colour of a selected row, checked both as the grid's cell property and, in the drawing test,
// as a painted pixel.
constexpr ui::ColorNumber Highlight = 0xFFC0C0;

// The window is one shared instance reached through Forms, so the cases differ only in the
// database and the shared state that SetUp prepares.
class AddressBookWindow : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captions and messages are compared as English texts, and some cases switch to German.
        texts::setTableLanguage(Language::English);
        common::Settings_Cache = common::SettingsCache{};
        common::Settings_Cache.comType = QStringLiteral("Serial");
        startuptest::emptyFolder(
            platform::fs::Paths::programFolder()); // a case may set up more than once
        QDir().mkpath(platform::fs::Paths::programFolder());
        QString error;
        // The folder has just been emptied, so Check_DB builds a new database holding only its
        // seed row.
        ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
        comms::Selected_Phone.clear();
        comms::Grid_Row_Count = 0;
        common::Current_Row = 0;
    }

    // Writes straight to the table, past the store's checks, and stores the mark as given. The
    // first row put into the empty table gets rowid 1, the next 2, which several cases rely on.
    static void dialRow(const char *company, const char *location, const char *phone,
                        bool gateway = false)
    {
        sql(q("INSERT INTO \"KRP AddressBook\" (Company, Location, PhoneNumber, GraphNet) VALUES "
              "(?, ?, ?, ?)"),
            {q(company), q(location), q(phone), gateway});
    }
    // Adds the row only. Unlike an entry made through the window, it does not mark the dial row of
    // the same number as a gateway.
    static void netRow(const char *key, const char *serial, const char *address, const char *unlock,
                       const char *location = "Bench")
    {
        sql(q("INSERT INTO Network (NKeyPhone, NSerial, NLocation, NCallAddress, NUnlock, NEscape) "
              "VALUES (?, ?, ?, ?, ?, '###')"),
            {q(key), q(serial), q(location), q(address), q(unlock)});
    }

    // The first call loads the window, and loading reads the dial list, so a case inserts its rows
    // before this call. The window is shown at a fixed size because clicks need cells that are
    // laid out.
    static KRPAddressBook &shownBook()
    {
        KRPAddressBook &book = Forms::KRPAddressBook();
        book.resize(900, 400);
        book.Show();
        return book;
    }

    // The book on the network list of key, as the pop-up menu opens it.
    static KRPAddressBook &netBook(const char *key)
    {
        KRPAddressBook &book = shownBook();
        // The key has to be set before Start_Session, which reads the list for it; setting PassVar
        // comes first for the same reason.
        comms::Selected_Phone = q(key);
        book.setPassVar(QStringLiteral("Net"));
        book.Start_Session();
        return book;
    }

    // The texts of one column from row 1 down, leaving out the heading row.
    static QStringList column(const KRPAddressBook &book, int c)
    {
        QStringList texts;
        for (int r = 1; r < book.KRPVXData->Rows(); ++r)
            texts << book.KRPVXData->TextMatrix(r, c);
        return texts;
    }

    // Includes the hidden column 0, so an expected row begins with an empty text.
    static QStringList rowOf(const KRPAddressBook &book, int r)
    {
        QStringList texts;
        for (int c = 0; c < book.KRPVXData->Cols(); ++c)
            texts << book.KRPVXData->TextMatrix(r, c);
        return texts;
    }

    // Queues the answers of the prompts: a text, or null for a cancelled box.
    static void answers(std::initializer_list<const char *> texts)
    {
        for (const char *t : texts)
            t ? testsupport::answerText(q(t)) : testsupport::answerCancel();
    }

    static int count(const char *statement) { return scalar(q(statement)).toInt(); }

    // Input boxes only, without the confirmations and reports between them. The pointers refer to
    // entries of the message log itself, so use them before another command adds to the log or it
    // is cleared. The log keeps growing until it is cleared, so an index counts the prompts of
    // earlier commands too.
    static std::vector<const platform::dialogs::DialogRecord *> prompts()
    {
        std::vector<const platform::dialogs::DialogRecord *> found;
        for (const platform::dialogs::DialogRecord &r : testsupport::messages())
            if (r.kind == platform::dialogs::DialogRecord::Kind::InputBox)
                found.push_back(&r);
        return found;
    }
};

TEST_F(AddressBookWindow, CaptionsToolTipsAndHeadingsFollowTheLanguage)
{
    struct Case {
        Language language;
        const char *caption, *add, *edit, *remove, *dial, *contact, *company, *location;
    };
    const Case cases[] = {
        {Language::English, "Quillon - Remote Addressbook", "Addressbook - Add",
         "Addressbook - Edit", "Addressbook - Delete", "Modem Dial", "Contact Graph", "Company",
         "Location"},
        {Language::German, "Quillon - Fern-Adressbuch", "Adressbuch - Hinzufügen",
         "Adressbuch - Bearbeiten", "Adressbuch - Löschen", "Modem-Wahl", "Gerät kontaktieren",
         "Firma", "Standort"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(texts::languageCode(c.language).toStdString());
        texts::setTableLanguage(c.language);
        // The caption, the tool tips and the headings are checked on a window loaded after the
        // language was set, so the one from the round before has to go first.
        ui::unload<KRPAddressBook>();
        KRPAddressBook &book = Forms::KRPAddressBook();
        EXPECT_EQ(book.Caption(), q(c.caption));
        // Buttons 0 to 2 work on a network list and 4 to 6 on the dial list, with the same three
        // tool tips. Button 3 serves both lists and changes its tool tip with them.
        for (int i : {0, 4})
            EXPECT_EQ(book.Command2[i]->toolTip(), q(c.add));
        for (int i : {2, 6})
            EXPECT_EQ(book.Command2[i]->toolTip(), q(c.edit));
        for (int i : {1, 5})
            EXPECT_EQ(book.Command2[i]->toolTip(), q(c.remove));
        EXPECT_EQ(book.Command2[3]->toolTip(), q(c.dial));
        EXPECT_EQ(rowOf(book, 0),
                  (QStringList{"", "Net", q(c.company), q(c.location), LoadResString(1091)}));
        EXPECT_EQ(book.Text1->text(), "Remote Dial / IP Call");
        EXPECT_EQ(ui::backColor(book.Text1), ui::vbWhite);
        // Only the three entry buttons of the list on show are enabled, so a command cannot write
        // to the other table.
        for (int i : {0, 1, 2})
            EXPECT_FALSE(book.Command2[i]->isEnabled());
        for (int i : {4, 5, 6})
            EXPECT_TRUE(book.Command2[i]->isEnabled());
        EXPECT_TRUE(book.KRPVXData->font().bold());
        EXPECT_EQ(book.KRPVXData->ColWidth(0), 0);

        comms::Selected_Phone = QStringLiteral("5551234");
        book.setPassVar(QStringLiteral("Net"));
        book.Start_Session();
        EXPECT_EQ(book.Command2[3]->toolTip(), q(c.contact));
        // Apart from the location, the headings of the network list are the same in both
        // languages.
        EXPECT_EQ(rowOf(book, 0), (QStringList{"", "Graph Serial", q(c.location), "Call Address",
                                               "Unlock Code", "ESC"}));
        EXPECT_EQ(book.Text1->text(), "Networked Graphs at: 5551234");
        EXPECT_EQ(ui::backColor(book.Text1), 0x97D0C8);
        for (int i : {0, 1, 2})
            EXPECT_TRUE(book.Command2[i]->isEnabled());
        for (int i : {4, 5, 6})
            EXPECT_FALSE(book.Command2[i]->isEnabled());
        EXPECT_FALSE(book.Command2[3]->isEnabled()); // no call holds the carrier
        // PassVar outlives the unloading of the window. Left at "Net", the next round would open
        // on the network list and fail its dial checks.
        book.setPassVar(QString());
    }
}

TEST_F(AddressBookWindow, ListsShowTheirRowsWithRowidsAndMaskedCodes)
{
    KRPAddressBook &book = Forms::KRPAddressBook();
    EXPECT_EQ(book.KRPVXData->Rows(), 1); // the heading row only
    EXPECT_EQ(comms::Grid_Row_Count, 0);
    // The current row is 1 even with no data rows, so it can point at a row the grid does not
    // have.
    EXPECT_EQ(common::Current_Row, 1);
    EXPECT_EQ(book.txtChanges->text(), "No");
    EXPECT_EQ(book.GridSortUD->text(), "2"); // sorted by company at the start

    dialRow("Quarry B", "South", "5559876", true);
    dialRow("Quarry A", "North", "5551234");
    // The rows were added after the window had loaded, so they appear only when the list is built
    // again.
    book.Start_Session();
    EXPECT_EQ(column(book, 2), (QStringList{"Quarry A", "Quarry B"}));
    EXPECT_EQ(column(book, 1), (QStringList{"N", "Y"}));
    EXPECT_EQ(comms::Grid_Row_Count, 2);
    // Quarry A was stored second and sorts first. The rowid has to move with its row, or an edit
    // of the first line would change Quarry B.
    EXPECT_EQ(book.rowidOf(1), 2);
    EXPECT_EQ(book.rowidOf(2), 1);

    // The seed row belongs to "NONE" alone; keys match in any case, any letter.
    netRow("gw-münchen", "S2", "12", "99");
    netRow("GW-MÜNCHEN", "S1", "123", "123456");
    netRow("gw-munchen", "S9", "7", "7");
    comms::Selected_Phone = q("Gw-MüNCHEN");
    book.setPassVar(QStringLiteral("Net"));
    book.Start_Session();
    // A network list opens sorted by serial, column 1, which puts S1 before S2 although S2 was
    // stored first.
    EXPECT_EQ(book.GridSortUD->text(), "1");
    EXPECT_EQ(column(book, 1), (QStringList{"S1", "S2"}));
    EXPECT_EQ(column(book, 4), (QStringList{"****", "****"})); // whatever the code's length
    // The mask is only the text of the cell. The real code is kept beside the row and moves with
    // it when the list is sorted.
    EXPECT_EQ(book.unlockCodeOf(1), "123456");
    EXPECT_EQ(book.unlockCodeOf(2), "99");
    EXPECT_EQ(column(book, 5), (QStringList{"###", "###"}));
    comms::Selected_Phone = q("none");
    book.Start_Session();
    EXPECT_EQ(column(book, 1), (QStringList{"NONE"}));
    book.setPassVar(QString());
}

TEST_F(AddressBookWindow, AListThatCannotBeReadIsReportedOnce)
{
    struct Case {
        const char *what;
        const char *statement; // how the file is spoilt; null: not a database at all
        bool networkList;
    };
    const Case cases[] = {
        {"not a database", nullptr, false},
        {"no address book table", "DROP TABLE \"KRP AddressBook\"", false},
        {"no network table", "DROP TABLE Network", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ruins the database, so each one starts by building a new one.
        SetUp();
        // A row that would show if the list could be read, so a grid with only its heading proves
        // that nothing was left over.
        dialRow("Quarry", "Pit", "5551234");
        if (c.statement) {
            sql(q(c.statement));
        } else {
            QFile file(startup::configDatabasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, 'x'));
        }
        testsupport::clearMessages();
        // One answer for one box: the list is reported when it fails and not again while the
        // window settles.
        testsupport::answerButton(platform::dialogs::vbOK);
        comms::Selected_Phone = q("5551234");
        KRPAddressBook &book = Forms::KRPAddressBook(); // the dial list is built at the load
        if (c.networkList) {
            book.setPassVar(q("Net"));
            // The dial list has loaded without trouble by now. The failed network list must
            // replace its row with an empty grid, not leave it standing under the new title.
            book.Start_Session();
        }
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_TRUE(testsupport::messages()[0].text.contains(q("KRPCONFIG.mdb")))
            << testsupport::messages()[0].text.toStdString();
        EXPECT_EQ(book.KRPVXData->Rows(), 1);
        EXPECT_EQ(comms::Grid_Row_Count, 0);
        EXPECT_EQ(common::Current_Row, 1);
        book.setPassVar(QString());
        book.DLorRCorFU->clear();
        // The dial list is read at loading, so the next case needs a window that loads again.
        ui::Forms::destroyAll();
    }
}

TEST_F(AddressBookWindow, HeadingClicksSortAndTheRowDataMovesWithTheRows)
{
    // The digits of serial, address and code belong together, S2 with 20 and 2222, so a cell or
    // code left behind by the sort is seen at once.
    netRow("LOCAL", "S3", "30", "3333", "beta");
    netRow("LOCAL", "S1", "10", "1111", "Gamma");
    netRow("LOCAL", "S2", "20", "2222", "alpha");
    KRPAddressBook &book = netBook("LOCAL");
    ui::FlexGrid &grid = *book.KRPVXData;
    EXPECT_EQ(column(book, 1), (QStringList{"S1", "S2", "S3"}));

    // A row highlighted stays highlighted by number while its text moves.
    ASSERT_TRUE(testsupport::clickCell(grid, 2, 2));
    EXPECT_EQ(common::Current_Row, 2);

    struct Step {
        const char *memory;
        QStringList locations;
    };
    // The list opens with memory "1", so the first click on column 2 ascends and leaves "2". The
    // second finds its own number, descends and leaves 2 - 10 = -8. The third finds no match and
    // ascends again.
    const Step steps[] = {
        {"2", {"alpha", "beta", "Gamma"}}, // letter case ignored
        {"-8", {"Gamma", "beta", "alpha"}},
        {"2", {"alpha", "beta", "Gamma"}},
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(testsupport::clickCell(grid, 0, 2));
        EXPECT_EQ(book.GridSortUD->text(), q(s.memory));
        EXPECT_EQ(column(book, 2), s.locations);
        for (int r = 1; r <= 3; ++r) {
            const QString serial = grid.TextMatrix(r, 1);
            // The expected code is the last digit of the serial four times over, and the expected
            // address is that digit followed by 0.
            EXPECT_EQ(book.unlockCodeOf(r), QString(4, serial.back())); // S2 carries 2222
            EXPECT_EQ(grid.TextMatrix(r, 3), serial.right(1) + q("0"));
            // Row 2 stays the highlighted one whatever entry the sort puts there.
            EXPECT_EQ(grid.cellBackColorAt(r, 1) == Highlight, r == 2) << r;
        }
    }
    const qint64 rowidOfS1 =
        scalar(q("SELECT rowid FROM Network WHERE NSerial = 'S1'")).toLongLong();
    // The index counts data rows from 0, so 1 is added for the heading row. S1 has location Gamma
    // and stands in row 3 after the last sort. Its rowid is asked from the table, because the seed
    // row was stored before it.
    EXPECT_EQ(book.rowidOf(int(column(book, 1).indexOf(q("S1"))) + 1), rowidOfS1);
    EXPECT_TRUE(grid.isVisible());
}

TEST_F(AddressBookWindow, DialListSortMemoryAlternatesOnTheLocationHeading)
{
    dialRow("B", "north", "2");
    dialRow("A", "South", "10");
    dialRow("C", "east", "9");
    KRPAddressBook &book = shownBook();
    EXPECT_EQ(column(book, 2), (QStringList{"A", "B", "C"}));
    // The list opens sorted by company with memory "2", so the first click on column 3 ascends.
    // The descending step stores 3 - 10 = -7.
    const std::pair<const char *, QStringList> steps[] = {{"3", {"east", "north", "South"}},
                                                          {"-7", {"South", "north", "east"}},
                                                          {"3", {"east", "north", "South"}}};
    for (const auto &[memory, locations] : steps) {
        ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 0, 3));
        EXPECT_EQ(book.GridSortUD->text(), q(memory));
        EXPECT_EQ(column(book, 3), locations);
    }
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 0, 4));
    // As numbers the order would be 2, 9, 10; as texts "10" is first because "1" is below "2".
    EXPECT_EQ(column(book, 4), (QStringList{"10", "2", "9"})); // texts, not numbers
}

TEST_F(AddressBookWindow, HighlightToleratesACurrentRowThisGridLacks)
{
    dialRow("A", "Pit", "1");
    dialRow("B", "Pit", "2");
    dialRow("C", "Pit", "3");
    KRPAddressBook &book = shownBook();
    ui::FlexGrid &grid = *book.KRPVXData;
    // The second click has to turn row 1 white again before row 3 is coloured. Current_Row is what
    // tells the window which row to clear.
    ASSERT_TRUE(testsupport::clickCell(grid, 1, 3));
    ASSERT_TRUE(testsupport::clickCell(grid, 3, 2));
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(grid.cellBackColorAt(1, c), ui::vbWhite);
        EXPECT_EQ(grid.cellBackColorAt(3, c), Highlight);
    }
    // The click was on column 2, but after the colouring the current column is 1.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(common::Current_Row, 3);

    // The grid has four rows, so row 57 cannot be cleared and that step has to be passed over
    // without an error. The window clears the row Current_Row names, not the one that happens to
    // be coloured, so row 3 keeps its colour.
    common::Current_Row = 57; // an event browser's row
    ASSERT_TRUE(testsupport::clickCell(grid, 2, 2));
    EXPECT_EQ(common::Current_Row, 2);
    EXPECT_EQ(grid.cellBackColorAt(2, 4), Highlight);
    EXPECT_EQ(grid.cellBackColorAt(3, 4), Highlight); // the browser's row was another
}

TEST_F(AddressBookWindow, RightClickMenuOnlyOverTheDialListWhileNoGatewayIsCalled)
{
    dialRow("A", "Pit", "5551111");
    dialRow("B", "Pit", "5552222");
    KRPAddressBook &book = shownBook();
    // Queues one pop-up that closes with nothing chosen, so the first right click shows the menu
    // and leaves the dial list in place.
    testsupport::dismissPopup();
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 2, 2, Qt::RightButton));
    KRPPopupMenu &menus = Forms::KRPPopupMenu();
    EXPECT_FALSE(menus.isVisible()); // the window holding the menus stays hidden
    EXPECT_EQ(testsupport::popupsShown(), std::vector<QString>{"addbkpop"});
    EXPECT_EQ(menus.editnet->text(), "Add/Edit network at this remote modem");
    // A right click makes the row under the pointer the current one before the menu opens, so the
    // menu's item acts on that row.
    EXPECT_EQ(book.KRPVXData->Row(), 2);
    EXPECT_EQ(book.KRPVXData->cellBackColorAt(2, 3), Highlight);

    // The item opens the network list of the row under the pointer.
    testsupport::choosePopupAction("editnet");
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 2, 2, Qt::RightButton));
    EXPECT_EQ(comms::Selected_Phone, "5552222");
    EXPECT_EQ(book.PassVar(), "Net");
    EXPECT_EQ(book.Text1->text(), "Networked Graphs at: 5552222");

    // No menu over a network list, nor while a gateway's network is the
    // target (a popup would fail the test: none is queued).
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 0, 1, Qt::RightButton));
    book.setPassVar(QString());
    book.Start_Session();
    book.Network_Entry = true;
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 1, 2, Qt::RightButton));
    // Still the two pop-ups from above: neither the click on the network list nor the one with
    // Network_Entry set added a third. The last click does highlight its row.
    EXPECT_EQ(testsupport::popupsShown().size(), 2u);
    EXPECT_EQ(book.KRPVXData->cellBackColorAt(1, 2), Highlight);
    // The flag is not cleared by leaving the list, and closing the window with it set would act on
    // the link window.
    book.Network_Entry = false;
}

TEST_F(AddressBookWindow, ConnectActionHonoursTheButtonTheHeadingRowAndTheNetworkList)
{
    dialRow("A", "Pit", "5551111", true);
    KRPAddressBook &book = shownBook();
    ui::FlexGrid &grid = *book.KRPVXData;

    // The action can also be started from the grid, so it has to ask whether its button is
    // enabled. No number is taken over while the button is off.
    book.Command2[3]->setEnabled(false);
    ASSERT_TRUE(testsupport::clickCell(grid, 1, 2, Qt::LeftButton, true));
    EXPECT_TRUE(comms::Selected_Phone.isEmpty());
    EXPECT_FALSE(book.Network_Entry);

    book.Command2[3]->setEnabled(true);
    // Calling the button's handler directly tests the row guard, apart from the way through a grid
    // click.
    grid.setRow(0);
    book.Command2_Click(3);
    EXPECT_TRUE(comms::Selected_Phone.isEmpty()); // the heading row is no entry

    ASSERT_TRUE(testsupport::clickCell(grid, 1, 2, Qt::LeftButton, true));
    EXPECT_EQ(comms::Selected_Phone, "5551111");
    EXPECT_TRUE(book.Network_Entry); // a gateway; without a carrier its list is not shown
    EXPECT_EQ(book.Text1->text(), "Remote Dial / IP Call");
    // Put back so that the checks on the local list below see only what that call sets.
    book.Network_Entry = false;

    // The local network's list is reached through the radio network, never
    // through the dial branch, which would read the unlock code as a number.
    netRow("LOCAL", "S1", "10", "4711");
    netBook("LOCAL");
    EXPECT_TRUE(book.Command2[3]->isEnabled());
    grid.setRow(1);
    testsupport::answerButton(platform::dialogs::vbOK); // no port here: the connection ends at once
    // Going through the dial branch would have replaced Selected_Phone with column 4 of this list.
    // It still reads "LOCAL" after the attempt, and no gateway is set as the target.
    book.Command2_Click(3);
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1303));
    EXPECT_EQ(comms::Selected_Phone, "LOCAL");
    EXPECT_FALSE(book.Network_Entry);
}

TEST_F(AddressBookWindow, ToolTipsFollowThePointer)
{
    dialRow("Quarry", "Pit", "5551234");
    dialRow("Zinc", "Mine", "5559999");
    netRow("LOCAL", "S1", "0417", "4711");
    KRPAddressBook &book = Forms::KRPAddressBook();
    struct Case {
        bool network;
        float x, y;
        const char *tip;
    };
    // The rows are 240 units high, so y from 240 to 479 is row 1 and 480 to 719 is row 2. That
    // makes 719 the last position with a tip for two entries. 479.6 becomes 480 and so falls in
    // row 2, not row 1. The code column of the network list gives its mask as the tip, not the
    // code.
    const Case cases[] = {
        {false, 1000, 300, "Quarry"},  {false, 3000, 300, "Pit"},  {false, 6999, 719, "5559999"},
        {false, 300, 300, ""},         // the gateway mark
        {false, 1000, 200, ""},        // the heading row
        {false, 1000, 720, ""},        // below the last row
        {false, 7000, 300, ""},        // beyond the last column
        {false, 1000, 479.6F, "Zinc"}, // the position is made a whole number first
        {true, 0, 240, "S1"},          {true, 5300, 300, "****"},  {true, 6799, 300, "****"},
        {true, 7299, 300, "###"},      {true, 3799, 300, "Bench"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.network << " " << c.x << " " << c.y);
        book.setPassVar(c.network ? q("Net") : QString());
        comms::Selected_Phone = q("LOCAL");
        book.Start_Session();
        // With an old text in place, an expected empty tip proves that the move cleared it and did
        // not just leave it unset.
        book.KRPVXData->setToolTipText(q("stale"));
        book.KRPVXData_MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(book.KRPVXData->ToolTipText(), q(c.tip));
        // Filling the list leaves the current cell on its last row. Finding the cell under the
        // pointer must not move it, since edit and delete act on the current row.
        EXPECT_EQ(book.KRPVXData->Row(), comms::Grid_Row_Count); // the current cell stays
    }
    book.setPassVar(QString());
}

TEST_F(AddressBookWindow, DialEntriesRoundTrip)
{
    // S1 and S2 hang on this number in different letter case, and S3 on another number, so the
    // re-keying further down must move exactly two of the three rows.
    dialRow("Quarry", "Pit", "555ABC", true);
    netRow("555abc", "S1", "1", "1");
    netRow("555ABC", "S2", "2", "2");
    netRow("555ABD", "S3", "3", "3");
    KRPAddressBook &book = shownBook();
    const QStringList before = column(book, 2);

    // No to "Add this entry?" leaves the grid and the table as they were.
    answers({"New", "Hill", "5550000"});
    testsupport::answerButton(platform::dialogs::vbNo);
    book.Command2_Click(4);
    // The heading and the one entry from before, so the row proposed for the new entry is gone
    // again.
    EXPECT_EQ(book.KRPVXData->Rows(), 2);
    EXPECT_EQ(column(book, 2), before);
    EXPECT_EQ(comms::Grid_Row_Count, 1);
    EXPECT_EQ(count("SELECT count(*) FROM \"KRP AddressBook\""), 1);
    const auto asked = prompts();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0]->text, "add new: Company");
    EXPECT_EQ(asked[1]->text, "add new: Location");
    EXPECT_EQ(asked[2]->text, "add new: Telephone");
    EXPECT_EQ(asked[2]->title, "adding to addressbook");
    EXPECT_EQ(testsupport::messages().back().text, "Add this entry?");
    EXPECT_EQ(testsupport::messages().back().title, "Confirm!");
    // The low three bits of a message box style choose its buttons; the rest carry the icon and
    // other settings and are left out of the check.
    EXPECT_EQ(testsupport::messages().back().style & 7, platform::dialogs::vbYesNo);

    // Yes: the cancelled answers are stored as "N/A"; nothing is re-keyed.
    testsupport::clearMessages();
    answers({nullptr, "Hill", nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(4);
    EXPECT_EQ(comms::Grid_Row_Count, 2);
    // The new row stands at the end, although N/A would sort before Quarry; an add does not sort
    // the list again.
    EXPECT_EQ(rowOf(book, 2), (QStringList{"", "N", "N/A", "Hill", "N/A"}));
    EXPECT_EQ(
        scalar(q("SELECT Company FROM \"KRP AddressBook\" WHERE rowid = ?"), {book.rowidOf(2)})
            .toString(),
        "N/A");
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = 'N/A'"), 0);

    // Edit: the proposed answers are the cells; a new number takes the
    // gateway's network rows along.
    testsupport::clearMessages();
    book.KRPVXData->setRow(1);
    // A cancelled prompt in an edit keeps the cell's text, so the company stays Quarry. In an add
    // there is no old text, and the cancel becomes "N/A".
    answers({nullptr, "Ridge", "555XYZ"});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(6);
    EXPECT_EQ(prompts()[1]->text, "Edit: Location");
    EXPECT_EQ(prompts()[1]->title, "Addressbook");
    EXPECT_EQ(prompts()[1]->defaultText, "Pit");
    EXPECT_EQ(testsupport::messages().back().text, "Make these changes permanent?");
    EXPECT_EQ(rowOf(book, 1), (QStringList{"", "Y", "Quarry", "Ridge", "555XYZ"}));
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = '555XYZ'"), 2); // in any case
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = '555ABD'"), 1);

    // No to an edit puts the row back as it was.
    answers({"Other", "Place", "5557777"});
    testsupport::answerButton(platform::dialogs::vbNo);
    book.Command2_Click(6);
    EXPECT_EQ(rowOf(book, 1), (QStringList{"", "Y", "Quarry", "Ridge", "555XYZ"}));
    EXPECT_EQ(count("SELECT count(*) FROM \"KRP AddressBook\" WHERE Company = 'Other'"), 0);

    // Delete asks, tells and lists again; the network rows stay.
    testsupport::clearMessages();
    // The Yes answers the question and the OK closes the report that follows, so they have to be
    // queued in this order.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(5);
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text, "Delete");
    EXPECT_EQ(testsupport::messages()[1].text, "Deleted");
    EXPECT_EQ(testsupport::messages()[1].title, "Success");
    EXPECT_EQ(column(book, 4), (QStringList{"N/A"}));
    // The two rows still carry the number of the deleted entry.
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = '555XYZ'"), 2);

    // Edit and delete need a data row.
    book.KRPVXData->setRow(0);
    book.Command2_Click(6);
    book.Command2_Click(5);
    // No box was added by the two commands, so with the heading row current they stop before
    // asking anything.
    EXPECT_EQ(testsupport::messages().size(), 2u);
}

TEST_F(AddressBookWindow, NetworkEntriesRoundTripAndKeepTheGatewayMark)
{
    const char *code = "8642";
    dialRow("Gateway", "Hill", "5551234");
    KRPAddressBook &book = shownBook();
    book.KRPVXData->setRow(1);
    // Calls the menu item's action directly. It takes the telephone number of the current row as
    // the key, so the row has to be set first.
    book.Pop_EditNet();
    ASSERT_EQ(book.Text1->text(), "Networked Graphs at: 5551234");
    EXPECT_EQ(comms::Grid_Row_Count, 0);

    // Add: the code is typed masked with no proposed answer.
    answers({"SN1", nullptr, "0417", code, "###"});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(0);
    const auto asked = prompts();
    ASSERT_EQ(asked.size(), 5u);
    const char *labels[] = {"add new: Serial", "add new: Location", "add new: Call Address?",
                            "add new: Unlock code", "add new: Escape Sequence?"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(asked[std::size_t(i)]->text, q(labels[i]));
    // Only the fourth prompt, the unlock code, hides what is typed.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(asked[std::size_t(i)]->masked, i == 3);
    EXPECT_EQ(rowOf(book, 1), (QStringList{"", "SN1", "", "0417", "****", "###"}));
    EXPECT_EQ(book.unlockCodeOf(1), code);
    EXPECT_EQ(scalar(q("SELECT NUnlock FROM Network WHERE NSerial = 'SN1'")).toString(), code);
    EXPECT_EQ(scalar(q("SELECT NKeyPhone FROM Network WHERE NSerial = 'SN1'")).toString(),
              "5551234");
    // The dial row was stored without the mark, so adding its first network row has set it.
    EXPECT_TRUE(scalar(q("SELECT GraphNet FROM \"KRP AddressBook\"")).toBool());

    // Edit: the code prompt proposes nothing, and a cancel keeps the code.
    answers({nullptr, "Bench 2", nullptr, nullptr, nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(2);
    // The log was not cleared after the add, whose five prompts are 0 to 4. The edit's prompts are
    // therefore 5 to 9, with the call address at 7 and the code at 8.
    EXPECT_EQ(prompts()[8]->text, "Edit: Unlock code");
    EXPECT_TRUE(prompts()[8]->defaultText.isEmpty());
    EXPECT_EQ(prompts()[7]->defaultText, "0417");
    EXPECT_EQ(scalar(q("SELECT NUnlock FROM Network WHERE NSerial = 'SN1'")).toString(), code);
    EXPECT_EQ(scalar(q("SELECT NLocation FROM Network WHERE NSerial = 'SN1'")).toString(),
              "Bench 2");

    // The unlock code is cancelled in this add and the entry is stored all the same. A code may be
    // missing, while the store refuses an empty serial, call address or escape.
    answers({"SN2", nullptr, "0418", nullptr, "###"});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(0);
    // Goes through every box shown so far, since the code must appear neither in a message nor as
    // a proposed answer.
    for (const platform::dialogs::DialogRecord &r : testsupport::messages()) {
        EXPECT_FALSE(r.text.contains(q(code)));
        EXPECT_FALSE(r.defaultText.contains(q(code)));
    }

    // One of two deleted: the list stays; the last deleted: back to the dial list.
    for (int left : {1, 0}) {
        book.KRPVXData->setRow(1);
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbOK);
        book.Command2_Click(1);
        // The last box is the report of the delete, so the question is the one before it.
        EXPECT_EQ(testsupport::messages()[testsupport::messages().size() - 2].text, "Delete?");
        EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = '5551234'"), left);
    }
    // The window left the empty network list by itself, and the dial list shows the mark as "N"
    // again.
    EXPECT_EQ(book.PassVar(), "");
    EXPECT_EQ(book.Text1->text(), "Remote Dial / IP Call");
    EXPECT_EQ(rowOf(book, 1), (QStringList{"", "N", "Gateway", "Hill", "5551234"}));
}

TEST_F(AddressBookWindow, EditAndDeleteActOnTheChosenOfTwoRowsWithOneKey)
{
    dialRow("First", "Pit", "5551234");
    dialRow("Second", "Pit", "5551234");
    KRPAddressBook &book = shownBook();
    ASSERT_EQ(column(book, 2), (QStringList{"First", "Second"}));
    // Both entries have the same number and location, so only the rowid kept with row 2 says which
    // one is meant.
    book.KRPVXData->setRow(2);
    answers({"Renamed", nullptr, nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    book.Command2_Click(6);
    EXPECT_EQ(scalar(q("SELECT Company FROM \"KRP AddressBook\" WHERE rowid = 1")).toString(),
              "First");
    EXPECT_EQ(scalar(q("SELECT Company FROM \"KRP AddressBook\" WHERE rowid = 2")).toString(),
              "Renamed");

    book.KRPVXData->setRow(2);
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(5);
    EXPECT_EQ(column(book, 2), (QStringList{"First"}));

    // A record gone meanwhile is not found; nothing else is deleted.
    dialRow("Other", "Pit", "5551234");
    sql(q("DELETE FROM \"KRP AddressBook\" WHERE Company = 'First'"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    book.KRPVXData->setRow(1);
    book.Command2_Click(5);
    EXPECT_EQ(testsupport::messages().back().text, "Record not found.");
    EXPECT_EQ(count("SELECT count(*) FROM \"KRP AddressBook\""), 1);
}

TEST_F(AddressBookWindow, RefusedAnswersAreToldAndAskedAgain)
{
    struct Case {
        const char *what;
        bool network;
        int asked; // the index of the refused prompt
        QString bad;
    };
    const Case cases[] = {
        {"a second command after the number", false, 2, q("5551234;ATH")},
        {"an unprintable number", false, 2, q("555\r1234")},
        {"a company longer than its field", false, 0, QString(101, QLatin1Char('x'))},
        {"a blank in the call address", true, 2, q("04 17")},
        {"an escape of two characters", true, 4, q("##")},
        {"an unlock code longer than its field", true, 3, QString(26, QLatin1Char('9'))},
    };
    // A complete set of valid answers for each list, in the order of its prompts.
    const std::vector<const char *> good[] = {{"Quarry", "Pit", "5551234"},
                                              {"SN1", "Bench", "0417", "1234", "###"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::clearMessages();
        KRPAddressBook &book = c.network ? netBook("LOCAL") : shownBook();
        const std::vector<const char *> &answersOfRow = good[c.network ? 1 : 0];
        for (int i = 0; i < int(answersOfRow.size()); ++i) {
            // The refused answer is followed by the OK for the report, and then the valid answer
            // meets the repeated prompt.
            if (i == c.asked) {
                testsupport::answerText(c.bad);
                testsupport::answerButton(platform::dialogs::vbOK);
            }
            testsupport::answerText(q(answersOfRow[std::size_t(i)]));
        }
        // No to the confirmation, so no case leaves a row behind for the next one.
        testsupport::answerButton(platform::dialogs::vbNo);
        book.Command2_Click(c.network ? 0 : 4);
        const auto &m = testsupport::messages();
        // One box for each prompt, plus the report, the repeated prompt and the confirmation. For
        // the telephone number, prompt 2 is box 2, the report is box 3, the repeat is box 4 and
        // the confirmation is box 5, six in all.
        ASSERT_EQ(m.size(), answersOfRow.size() + 3);
        const platform::dialogs::DialogRecord &told = m[std::size_t(c.asked) + 1];
        EXPECT_EQ(told.text, LoadResString(1410));
        EXPECT_EQ(told.title, LoadResString(1263));
        EXPECT_EQ(m[std::size_t(c.asked) + 2].text, m[std::size_t(c.asked)].text); // asked again
        // The repeated prompt for the unlock code has to be masked like the first one.
        EXPECT_EQ(m[std::size_t(c.asked) + 2].masked, m[std::size_t(c.asked)].masked);
        book.setPassVar(QString());
        ui::unload<KRPAddressBook>();
    }
}

TEST_F(AddressBookWindow, ARefusedSaveIsToldOnceAndLeavesTheGridAsItWas)
{
    dialRow("Quarry", "Pit", "5551234");
    // The entry above is stored before the triggers exist. From here on the table can be read but
    // refuses changes and new rows.
    sql(q("CREATE TRIGGER no_edit BEFORE UPDATE ON \"KRP AddressBook\" BEGIN SELECT RAISE(ABORT, "
          "'locked'); END"));
    sql(q("CREATE TRIGGER no_add BEFORE INSERT ON \"KRP AddressBook\" BEGIN SELECT RAISE(ABORT, "
          "'locked'); END"));
    KRPAddressBook &book = shownBook();
    const QStringList row = rowOf(book, 1);

    book.KRPVXData->setRow(1);
    answers({"Renamed", nullptr, nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    // The Yes agrees to the save, and the OK closes the report of its failure.
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(6);
    const platform::dialogs::DialogRecord &told = testsupport::messages().back();
    EXPECT_TRUE(told.text.contains(q("KRPCONFIG.mdb"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(q("locked")));
    // The edited texts were in the grid's row when the save failed, so they have to be put back
    // from what it held before.
    EXPECT_EQ(rowOf(book, 1), row);

    answers({"New", nullptr, nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(4);
    // The row added for the new entry is taken out again, and Grid_Row_Count agrees with the
    // table.
    EXPECT_EQ(book.KRPVXData->Rows(), 2);
    EXPECT_EQ(comms::Grid_Row_Count, 1);
    EXPECT_EQ(count("SELECT count(*) FROM \"KRP AddressBook\""), 1);

    // German: the reason's frame is translated.
    texts::setTableLanguage(Language::German);
    answers({"New", nullptr, nullptr});
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(4);
    EXPECT_TRUE(testsupport::messages().back().text.startsWith(
        q("Der Adressbucheintrag kann nicht gespeichert werden")));

    // A file that cannot be opened is told before anything is asked.
    QFile::remove(startup::configDatabasePath());
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    book.Command2_Click(4);
    // A single box and no prompts: the user is not made to type an entry that cannot be stored.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_TRUE(testsupport::messages()[0].text.contains(q("KRPCONFIG.mdb")));
}

TEST_F(AddressBookWindow, ClosingLeavesAGatewayListButKeepsTheLocalOne)
{
    dialRow("Gateway", "Hill", "5551234", true);
    netRow("LOCAL", "S1", "10", "1");
    KRPAddressBook &book = netBook("5551234");
    ASSERT_TRUE(book.Unload());
    // Asking Forms for the window after the unload loads a new one, and its title shows which list
    // was remembered.
    EXPECT_EQ(Forms::KRPAddressBook().Text1->text(), "Remote Dial / IP Call");

    netBook("LOCAL");
    ASSERT_TRUE(book.Unload());
    // The local list is not tied to a call, so it is still the current list when the window is
    // opened again.
    EXPECT_EQ(Forms::KRPAddressBook().Text1->text(), "Networked Graphs at: LOCAL");
    book.setPassVar(QString());
    book.Start_Session();

    // With no carrier, the window that waited for the call goes too; a
    // gateway called last is hung up and the link window hidden.
    struct Case {
        const char *purpose;
        bool downloadWindowStays, configWindowStays; // each of the two takes the other along
    };
    const Case cases[] = {{"DL", false, false}, {"RC", false, false}, {"FU", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.purpose);
        // Both windows are loaded anew for each case, because a close for "DL" or "RC" takes both
        // away.
        Forms::KRPPresentVX300Data();
        Forms::KRPQNConfig();
        Forms::KRPDialog().Show();
        KRPAddressBook &b = Forms::KRPAddressBook();
        b.DLorRCorFU->setText(q(c.purpose));
        // Stands for a gateway having been called, without which the close has no call to end.
        b.Network_Entry = true;
        ASSERT_TRUE(b.Unload());
        EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300Data>() != nullptr, c.downloadWindowStays);
        EXPECT_EQ(ui::formIfLoaded<KRPQNConfig>() != nullptr, c.configWindowStays);
        EXPECT_FALSE(Forms::KRPDialog().Visible());
        ui::unload<KRPPresentVX300Data>();
        ui::unload<KRPQNConfig>();
    }
    // The last window was closed with the flag set to true, so a false here comes from the
    // loading.
    EXPECT_FALSE(Forms::KRPAddressBook().Network_Entry); // cleared at every load
}

TEST_F(AddressBookWindow, WindowIsDrawnWithItsList)
{
    dialRow("Quarry North", "Bench 3", "5551234", true);
    dialRow("Quarry South", "Pit", "5559876");
    KRPAddressBook &book = shownBook();
    ASSERT_TRUE(testsupport::clickCell(*book.KRPVXData, 1, 2));
    const QImage shot = book.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(
        QDir(QStringLiteral(ADDRESS_BOOK_SCREENSHOT_DIR)).filePath(q("KRPAddressBook.png"))));
    // Positions of widgets are in logical units and the picture is in device pixels, so each
    // position is multiplied by this ratio.
    const qreal scale = shot.devicePixelRatio();
    for (QWidget *control :
         std::initializer_list<QWidget *>{book.KRPVXData, book.Text1, book.Command2[3]}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        const QRect at(control->mapTo(&book, QPoint(0, 0)), control->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), book.size()).contains(at));
        // Samples every second pixel in both directions. More than two colours means the control
        // has drawn some content, since a blank or missing control would give a plain area.
        QSet<QRgb> colours;
        for (int y = at.top(); y <= at.bottom(); y += 2)
            for (int x = at.left(); x <= at.right(); x += 2)
                colours.insert(shot.pixel(int(x * scale), int(y * scale)));
        EXPECT_GT(colours.size(), 2);
    }
    // These three boxes hold the window's working state as text and must not show.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{book.GridSortUD, book.DLorRCorFU, book.txtChanges})
        EXPECT_FALSE(hidden->isVisible());
    // The highlighted row is drawn in its colour.
    QRect cell;
    // The rectangle comes back in the coordinates of the returned widget, which is why that widget
    // is grabbed and not the window.
    QWidget *surface = book.KRPVXData->cellSurface(1, 3, &cell);
    ASSERT_NE(surface, nullptr);
    const QImage drawn = surface->grab().toImage();
    // A point near the top left corner, to meet the cell's background and not its text.
    const QColor painted = drawn.pixelColor(int((cell.left() + 3) * drawn.devicePixelRatio()),
                                            int((cell.top() + 2) * drawn.devicePixelRatio()));
    EXPECT_EQ(ui::fromQColor(painted), Highlight);
}

// The wait between redials: ended by the link window's Abort (Redial_Wait
// false) at once, otherwise the seconds asked, also across midnight.
TEST_F(AddressBookWindow, TheRedialWaitRunsItsSecondsAcrossMidnightUnlessAborted)
{
    KRPAddressBook &book = shownBook();
    // The wait reads this clock, so ten seconds pass without the test taking that long.
    platform::clock::VirtualClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 55)));
    platform::clock::ScopedClock use(clock);
    struct Case {
        bool redialWait;
        double seconds;
        qint64 waitedMs;
    };
    // The second case asks for no seconds and the third has the wait switched off, so both must
    // return at once, for different reasons.
    for (const Case &c : {Case{true, 10, 10000}, Case{true, 0, 0}, Case{false, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.redialWait << " " << c.seconds);
        const QDateTime before(QDate(2024, 3, 9), QTime(23, 59, 55));
        // Each case starts again five seconds before midnight. A wait that counted the seconds of
        // the day would see 86395 drop to 5 and not find its end.
        clock.set(before);
        comms::Redial_Wait = c.redialWait;
        double seconds = c.seconds;
        book.DelayTimer(seconds);
        // Ten seconds from 23:59:55 end at 00:00:05 of the next day.
        EXPECT_NEAR(double(before.msecsTo(clock.now())), double(c.waitedMs), 20.0);
    }
    comms::Redial_Wait = false;
}

// The alert's pause does not hang on Redial_Wait: after an Abort cleared it,
// the tone is still asked for every 2 s, and the alert ends with its box.
TEST_F(AddressBookWindow, TheAlertRingsEveryTwoSecondsWithoutRedialWait)
{
    platform::clock::VirtualClock clock;
    platform::clock::ScopedClock use(clock);
    KRPAddressBook &book = shownBook();
    book.DLorRCorFU->setText(q("DL"));
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    w.Show();
    // Pointer moves go to an empty recorder, so the alert cannot move the real pointer.
    ui::Screen::setAbsoluteMoveRecorder([](int, int) {});
    std::vector<qint64> plays;
    bool stopped = false;
    // An empty path is the call that stops the sound; any other path is a request to play it,
    // noted with the time of the virtual clock.
    platform::sound::setRecorder([&](const QString &path, bool loop) {
        if (path.isEmpty()) {
            stopped = true;
            return;
        }
        EXPECT_TRUE(loop);
        plays.push_back(clock.steadyMs());
        // Hiding this box ends the alert. It is done at the third request, which gives two pauses
        // to measure.
        if (plays.size() == 3)
            w.txtDing->hide(); // the pointer moved over the window
    });
    comms::Redial_Wait = false;
    common::Abort_Flag = q("No");
    book.Ready_Alert();
    // The recorder refers to local variables of this test, so it must be removed before they go
    // out of scope.
    platform::sound::setRecorder({});
    ui::Screen::setAbsoluteMoveRecorder({});
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(double(plays[1] - plays[0]), 2000.0, 50.0);
    EXPECT_NEAR(double(plays[2] - plays[1]), 2000.0, 50.0);
    EXPECT_TRUE(stopped);
}

} // namespace
