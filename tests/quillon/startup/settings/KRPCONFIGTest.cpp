// The settings window: loading, OK, Cancel, the checks and the option handlers.

#include "quillon/startup/KRPCONFIG.h"

#include "../StartupFixture.h"
#include "platform/ui/FolderLists.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/ConfigFields.h"
#include "quillon/startup/StandardsPage.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include "common/SettingsCache.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/FlexGrid.h"
#include "quillon/startup/PortChoice.h"
#include "tests/platform/serial/PtyPair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>

using startuptest::scalar;
using startuptest::setting;
using startuptest::sql;
using testsupport::answerButton;
using testsupport::messages;

namespace {

// Every stored field of the row, as text, DDD left out (OK writes the folder).
std::map<QString, QString> storedRow()
{
    // Comparing two of these maps shows whether opening and OK changed the row. Both sides take
    // the same way through readConfigRow and configWriteList, and as texts, so a difference in
    // column type does not count.
    startup::ConfigRow row;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a map.
    EXPECT_TRUE(startup::readConfigRow(row));
    std::map<QString, QString> out;
    for (const auto &[field, value] : startup::configWriteList(row))
        if (field != QLatin1String("DDD"))
            out[field] = value.toString();
    return out;
}

// Gives every test a new configuration database with English stored, a port list of 1 and 3, and a
// settings cache filled from the row. Tests change the row with SQL before the window loads, press
// its buttons directly and then compare row, cache and settings store, which are three separate
// places: option handlers may change the cache at once while the row waits for OK.
class KRPCONFIGTest : protected testsupport::WithProgramLink, public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The database file is made in the program folder, which has to exist first.
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath()));
        sql("UPDATE Configuration SET DLang = 'English'");
        // A fixed scan keeps the port list independent of the machine. It is process-wide, so
        // TearDown takes it out again.
        startup::setPortScanner([] { return std::vector<int>{1, 3}; });
        ASSERT_TRUE(startup::readConfigRow(row_));
        // The window's handlers work on the cache, so it has to agree with the row before a test
        // begins.
        startup::cacheConfigRow(row_);
    }
    void TearDown() override { startup::setPortScanner({}); }

    // The row as created, kept to prove later that a refused or failed save left it alone.
    startup::ConfigRow row_;
};

TEST_F(KRPCONFIGTest, EveryStoredValueSurvivesOpeningAndOk)
{
    // A stored row far from the defaults, for a VX200 user with a fast link.
    sql("UPDATE Configuration SET comType = 'Modem', comPort = '3', comSpeed = '19200', "
        "TDelay = '30', CDelay = '.25', RedialNum = '7', RedialMin = '12', "
        "\"Customer Name\" = 'Quarry Ltd', \"Customer Phone\" = '0123', \"Print Mode\" = "
        "'Landscape', "
        "Color = 'N', Print_VS = 'Y', Graphs = 'SNS', Units = 'MM', FilePath = 'YN', "
        "DisplayTime = 1, VXType = 'VX200', Terminal = 'ON', DLang = 'French', FreqPlot = 'DIN "
        "4150-3'");
    // These two live in the settings store and not in the row, so storedRow() does not cover them
    // and they are checked on their own below.
    startuptest::saveSetting("ReportDA", "1");
    startuptest::saveSetting("psimb", "1");
    const auto before = storedRow();

    KRPCONFIG &w = Forms::KRPCONFIG();
    // Choosing VX200 by a click sets 9600, so 19200 surviving shows that loading a stored VX200
    // does not have that effect.
    EXPECT_EQ(w.comspeed->currentText(), "19200"); // the VX200 speed does not replace it
    EXPECT_TRUE(w.comModem->isChecked());
    EXPECT_TRUE(w.RedialNum->isEnabled());
    EXPECT_TRUE(w.Landscape->isChecked());
    EXPECT_FALSE(w.Command2->isVisible());
    w.Command1->click();

    EXPECT_EQ(storedRow(), before);
    EXPECT_EQ(setting("ReportDA"), "1");
    EXPECT_EQ(setting("psimb"), "1");
    // OK ends in two steps: the window unloads and the main window of the stored model opens.
    EXPECT_FALSE(w.isLoaded());
    ASSERT_NE(ui::formIfLoaded<KRPPresentVX200>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPPresentVX200>()->isVisible());
}

TEST_F(KRPCONFIGTest, StoredValuesOfEveryKindRoundTrip)
{
    struct Case {
        const char *sqlSet;
    };
    // Each value through opening and OK unchanged, one at a time.
    const Case cases[] = {
        {"Graphs = 'NSN'"},
        {"Graphs = 'SSS'"},
        {"FilePath = 'NN'"},
        {"FilePath = 'YY'"},
        {"Color = 'Y', Print_VS = 'N'"},
        {"Units = 'IN'"},
        {"Terminal = 'OFF'"},
        {"DLang = 'Spanish'"},
        {"DLang = 'German'"},
        {"VXType = 'VX230'"},
        {"comType = 'Auto', comPort = '255', comSpeed = '255'"},
        {"DisplayTime = 0, VXType = 'VX300'"},
    };
    // The cases build on one another, since each statement changes just the columns it names. That
    // is why the row is read afresh before every round. Port 255 passes OK here because comType is
    // 'Auto'; with the 'Serial' of a new row it is refused.
    for (const Case &c : cases) {
        sql(QStringLiteral("UPDATE Configuration SET ") + c.sqlSet);
        const auto before = storedRow();
        Forms::KRPCONFIG().Command1->click();
        EXPECT_EQ(storedRow(), before) << c.sqlSet;
        ui::unload<KRPCONFIG>();
    }
}

TEST_F(KRPCONFIGTest, LoadingStoresNothingAndShowsStoredState)
{
    // Besides ticking Check8, this makes sure the store file exists, so that its bytes can be
    // compared.
    startuptest::saveSetting("aWeighting", "1");
    const QString store = platform::settings::storeFile("Quillon");
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray storeBefore = f.readAll();
    f.close();
    // A marker: handlers such as the one for the units write -1 here, so a 5 that survives shows
    // that filling the controls did not set them off.
    Forms::KRPPresentVX300().LROW->setText("5");

    KRPCONFIG &w = Forms::KRPCONFIG();
    EXPECT_TRUE(w.Check8->isChecked());
    EXPECT_TRUE(w.Check9->isChecked());   // ReportCD defaults to 1
    EXPECT_FALSE(w.Check10->isChecked()); // psimb defaults to 0, though ticked at design
    EXPECT_EQ(w.comport->count(), 2);
    EXPECT_EQ(w.comport->currentText(), "1");
    // Opening the file again reads it from its start, and any write during loading would show as a
    // difference in bytes.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), storeBefore);
    EXPECT_EQ(Forms::KRPPresentVX300().LROW->text(), "5");
}

TEST_F(KRPCONFIGTest, PleaseChooseAndZeroPortsAreRefusedAndTheWindowStays)
{
    // 255 stands for no port chosen and is shown as words. The type is still 'Serial', which needs
    // a real port.
    sql("UPDATE Configuration SET comPort = '255'");
    KRPCONFIG &w = Forms::KRPCONFIG();
    EXPECT_EQ(w.comport->currentText(), "Please Choose");
    // An edit that must stay in the window after the refusal yet not reach the row.
    w.CustName->setText("Edited");
    answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "Your parameters are invalid and these settings cannot be saved.");
    EXPECT_EQ(messages()[0].title, "Error!");
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.CustName->text(), "Edited");
    EXPECT_NE(scalar("SELECT \"Customer Name\" FROM Configuration").toString(), "Edited");

    // The second refused value. The message list is not cleared in between, hence the count of 2
    // below.
    w.comport->setCurrentText("0");
    answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(scalar("SELECT comPort FROM Configuration").toString(), "255");
}

TEST_F(KRPCONFIGTest, TimingValuesThatAreNoNumbersAreRefusedNamingTheField)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    struct Case {
        QComboBox *box;
        const char *text, *label;
    };
    // "0" is a number, so the last case shows that the value's range is checked too and not just
    // its form.
    const Case cases[] = {{w.TDelayE, "soon", "Timeout:"},
                          {w.CDelayE, "x", "Delay: "},
                          {w.RedialNum, "many", "Dial Retries:"},
                          {w.RedialMin, "0", "Redial Minutes:"}};
    for (const Case &c : cases) {
        // Put back at the end of the round, so that one field at a time is wrong and the message
        // can name no other.
        const QString keep = c.box->currentText();
        c.box->setCurrentText(c.text);
        testsupport::clearMessages();
        answerButton(platform::dialogs::vbOK);
        w.Command1->click();
        ASSERT_EQ(messages().size(), 1u) << c.label;
        EXPECT_TRUE(messages()[0].text.startsWith("Your parameters are invalid"));
        // Label and typed text are expected one space apart, as in "Timeout: soon". "Delay: "
        // brings its own space, so none is added and "Delay: x" is looked for.
        EXPECT_TRUE(messages()[0].text.contains(
            QString::fromUtf8(c.label) + (c.label[strlen(c.label) - 1] == ' ' ? "" : " ") + c.text))
            << messages()[0].text.toStdString();
        EXPECT_TRUE(w.isLoaded());
        c.box->setCurrentText(keep);
    }
    EXPECT_EQ(scalar("SELECT TDelay FROM Configuration").toString(), row_.TDelay);
}

// Under a decimal-comma locale the delay is typed "0,25" or "0.25"; both are stored as the
// period form every reader of the settings takes.
TEST_F(KRPCONFIGTest, TimingsTypedWithTheUsersCommaAreStoredWithThePeriod)
{
    // Changes how typed numbers are read for the whole process, so it is reset at the end of the
    // test.
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const char *typed : {"0,25", "0.25"}) {
        KRPCONFIG &w = Forms::KRPCONFIG();
        w.CDelayE->setCurrentText(QString::fromLatin1(typed));
        w.Command1->click();
        EXPECT_FALSE(w.isLoaded()) << typed;
        // Both spellings have to end as the same text. Taking the period for a German thousands
        // mark would make 25 of "0.25".
        EXPECT_EQ(scalar("SELECT CDelay FROM Configuration").toString(), "0.25") << typed;
        ui::unload<KRPCONFIG>();
    }
    vb::resetShownNumberLocale();
}

TEST_F(KRPCONFIGTest, CancelShowsTheStoredValuesAgain)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    ASSERT_TRUE(w.OptionColor->isChecked()); // stored "Y"
    // Changed behind the open window's back: the box ends up cleared only if Cancel reads the row
    // again instead of going back to what it loaded.
    sql("UPDATE Configuration SET Color = 'N'");
    w.OptionVS->setChecked(false);
    w.CustName->setText("Not saved");
    w.Check10->click(); // stored at once: stays after Cancel
    // Also enables the redial fields, so Cancel has to bring back their disabled state together
    // with the serial option.
    w.comModem->click();
    answerButton(platform::dialogs::vbOK);
    w.cmdCancel->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Restored");
    EXPECT_EQ(messages()[0].title, "Quillon Configuration");
    EXPECT_FALSE(w.OptionColor->isChecked());
    EXPECT_TRUE(w.OptionVS->isChecked());
    EXPECT_EQ(w.CustName->text(), row_.Customer_Name);
    // Cancel fills the controls a second time, which must not append ports 1 and 3 to the list
    // again.
    EXPECT_EQ(w.comport->count(), 2); // the port list is not doubled
    EXPECT_TRUE(w.comSerial->isChecked());
    EXPECT_FALSE(w.RedialNum->isEnabled());
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(setting("psimb"), "1");
}

TEST_F(KRPCONFIGTest, OptionHandlersActAtOnce)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    // A marker that the units handler is expected to overwrite with -1 in the browser.
    Forms::KRPPresentVX300().LROW->setText("4");
    w.comModem->click();
    EXPECT_EQ(common::Settings_Cache.comType, "Modem");
    EXPECT_TRUE(w.RedialMin->isEnabled());
    w.MM->click();
    EXPECT_EQ(common::Settings_Cache.Units, "MM");
    EXPECT_EQ(Forms::KRPPresentVX300().LROW->text(), "-1");
    w.VX200->click();
    EXPECT_EQ(w.comspeed->currentText(), "9600");
    // The settings window itself is not shown in this test. isVisibleTo(&w) tells whether the
    // button would be visible if the window were.
    EXPECT_FALSE(w.Command4->isVisible() || w.Command2->isVisibleTo(&w));
    EXPECT_FALSE(w.Check6->isEnabled());
    w.VX300->click();
    EXPECT_EQ(w.comspeed->currentText(), "38400");
    w.Check4->click(); // cleared: Check5 cleared and disabled
    EXPECT_FALSE(w.Check5->isChecked());
    EXPECT_FALSE(w.Check5->isEnabled());
    for (auto [box, key] :
         {std::pair{w.Check8.data(), "aWeighting"}, std::pair{w.Check9.data(), "ReportCD"}}) {
        // The test asks for a change and not for a fixed value, so the default does not matter. A
        // key never stored reads as an empty text here.
        const QString before = setting(key);
        box->click();
        EXPECT_NE(setting(key), before) << key;
    }
    // The stored row is unchanged by any of it.
    EXPECT_EQ(scalar("SELECT comType FROM Configuration").toString(), "Serial");
}

TEST_F(KRPCONFIGTest, UnitsWithTheVX200ModelDoNotMarkTheVX300Browser)
{
    sql("UPDATE Configuration SET VXType = 'VX200'");
    // The fixture filled the cache before the UPDATE above, so the model has to be set in both
    // places.
    common::Settings_Cache.VXType = "VX200";
    KRPCONFIG &w = Forms::KRPCONFIG();
    Forms::KRPPresentVX300().LROW->setText("4");
    w.MM->click();
    EXPECT_EQ(common::Settings_Cache.Units, "MM");
    // The marker stays at 4, whereas the same click with a VX300 turns it into -1.
    EXPECT_EQ(Forms::KRPPresentVX300().LROW->text(), "4");
}

TEST_F(KRPCONFIGTest, DecompressButtonByModel)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    // Set after the window has loaded: the button goes by the cached model at the time of the
    // click.
    common::Settings_Cache.VXType = "VX300";
    answerButton(platform::dialogs::vbCancel);
    w.Command9->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Only VX200.");
    EXPECT_EQ(messages()[0].title, "Our Apologies!");
    common::Settings_Cache.VXType = "VX230";
    w.Command9->click();
    // VX230 gets no refusal either. The count is still that of the first click.
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(KRPCONFIGTest, AnotherWindowTakingTheActivationClosesUnsaved)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    w.Show();
    // The window has to be active first, since it is losing the activation that closes it.
    ui::Forms::activate(&w);
    w.CustName->setText("Lost");
    ui::Forms::activate(&Forms::KRPPresentVX300());
    // Lets queued events run before the window is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_NE(scalar("SELECT \"Customer Name\" FROM Configuration").toString(), "Lost");
}

TEST_F(KRPCONFIGTest, EveryChangeOfTabShowsItsPage)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    w.Show();
    // As the keyboard or the wheel changes it: no click on the tab strip.
    w.TabStrip1->setCurrentIndex(1);
    // Checks all four pages, so a page left visible beside the chosen one would be noticed as
    // well.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.MainFrame[i]->isVisible(), i == 1) << "page " << i;
    w.TabStrip1->setCurrentIndex(3);
    EXPECT_TRUE(w.MainFrame[3]->isVisible());
    EXPECT_FALSE(w.MainFrame[1]->isVisible());
    // The heading takes row 0, so two rows mean at least one standard.
    EXPECT_GE(w.StandardsPage->KRPBOMGrid->Rows(), 2); // the standards are listed
}

TEST_F(KRPCONFIGTest, StandardsPageChoosesTheStandardOkStores)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    w.TabStrip1->setCurrentIndex(3);
    w.TabStrip1_Click();
    ui::FlexGrid *grid = w.StandardsPage->KRPBOMGrid;
    // Heading plus two standards, as row 2 is chosen below.
    ASSERT_GE(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), "Standard");
    EXPECT_EQ(grid->TextMatrix(1, 1), "USBM RI 8507");
    // This colour marks the chosen standard, which is the first row in a new configuration.
    EXPECT_EQ(grid->cellBackColorAt(1, 1), ui::RGB(192, 192, 255));
    // The click handler works from the grid's current row, so the row is set before the handler is
    // called directly.
    grid->setRow(2);
    w.StandardsPage->KRPBOMGrid_Click();
    EXPECT_EQ(grid->cellBackColorAt(1, 1), ui::vbWhite);
    const QString chosen = grid->TextMatrix(2, 1);
    EXPECT_EQ(common::Settings_Cache.FreqPlot, chosen);
    w.Command1->click();
    EXPECT_EQ(scalar("SELECT FreqPlot FROM Configuration").toString(), chosen);
}

} // namespace

namespace {

TEST_F(KRPCONFIGTest, AFailedSaveWritesNothingAndKeepsTheWindowOpen)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    sql("ALTER TABLE Configuration DROP COLUMN DDD"); // the last field OK writes
    // This field comes before the failing one in the save. Finding its old value in the row
    // afterwards shows that the fields are stored together or not at all.
    w.CustName->setText("Half saved?");
    w.Check7->setChecked(true);
    answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(platform::dialogs::iconOf(messages()[0].style), platform::dialogs::vbCritical);
    EXPECT_TRUE(messages()[0].text.contains("KRPCONFIG.mdb", Qt::CaseInsensitive))
        << messages()[0].text.toStdString();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(scalar("SELECT \"Customer Name\" FROM Configuration").toString(), row_.Customer_Name);
    // The settings store must not be written either when the row cannot be saved. The default of
    // "0" covers a key that was never stored.
    EXPECT_EQ(setting("ReportDA", "0"), "0");
}

} // namespace

#include "platform/ui/VbColor.h"
#include "quillon/instrument/KRPQNConfig.h"

namespace {

TEST_F(KRPCONFIGTest, DriveWithoutItsFolderAsksRetryOrCancel)
{
    KRPCONFIG &w = Forms::KRPCONFIG();
    const QString before = w.lstfolders->Path();
    const QString folder = ui::DriveListBox::driveFolder("x:");
    // The drive letter is mapped to a folder, and removing that folder makes the drive
    // inaccessible.
    QDir(folder).removeRecursively();
    // Cancel: the drive list goes on showing the drive, the folder list keeps its folder.
    answerButton(platform::dialogs::vbCancel);
    w.lstdrives->setDrive("x:");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "x: is not accessible ");
    EXPECT_EQ(platform::dialogs::buttonSet(messages()[0].style), platform::dialogs::vbRetryCancel);
    EXPECT_EQ(platform::dialogs::iconOf(messages()[0].style), platform::dialogs::vbCritical);
    EXPECT_EQ(w.lstfolders->Path(), before);
    EXPECT_EQ(w.lstdrives->Drive(), "x:");
    // With its folder there, the folder list moves to the drive.
    QDir().mkpath(folder);
    // The list still shows x: after the refusal, so it goes to another drive first to make x: a
    // change again.
    w.lstdrives->setDrive("c:");
    w.lstdrives->setDrive("x:");
    // Still the one message from before: neither of the two changes asked anything.
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(folder));
}

TEST_F(KRPCONFIGTest, LeavingTheFolderListSetsTheCachedFolderForTheVX300)
{
    // The handler under test depends on the cached model, so it is named here and not left to the
    // default.
    common::Settings_Cache.VXType = "VX300";
    KRPCONFIG &w = Forms::KRPCONFIG();
    const QString folder = platform::fs::Paths::join(platform::fs::Paths::root(), "Events");
    QDir().mkpath(folder);
    ASSERT_TRUE(w.lstfolders->setPath(folder));
    // Called directly in place of moving the keyboard focus away. It updates the cache and resets
    // the browser's row and column fields to -1 and 1.
    w.lstfolders_LostFocus();
    EXPECT_EQ(common::Settings_Cache.Folder, folder);
    EXPECT_EQ(Forms::KRPPresentVX300().LROW->text(), "-1");
    EXPECT_EQ(Forms::KRPPresentVX300().CROW->text(), "1");
}

// The configuration window opens with its status yellow and, once active,
// tries the configured port: here there is none, so 1303 and red.
TEST_F(KRPCONFIGTest, ConfigurationButtonShowsTheConfigurationWindowWhichTriesThePort)
{
    serial::CommPort::setDeviceResolver([](int) { return QStringLiteral("/nonexistent/tty"); });
    // A guard, because a failed ASSERT returns early and the resolver would otherwise stay in
    // force for later tests.
    const auto restore = qScopeGuard([] { serial::CommPort::setDeviceResolver({}); });
    KRPCONFIG &w = Forms::KRPCONFIG();
    w.Show();
    ui::Forms::activate(&w);
    // Needed before the click, as the failed attempt on the port opens a modal message.
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Command2->click();
    // The port is tried once the new window becomes active, so pending events are run before the
    // results are read.
    QCoreApplication::processEvents();
    ASSERT_NE(ui::formIfLoaded<KRPQNConfig>(), nullptr);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1303));
    EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1254));
    EXPECT_EQ(ui::backColor(Forms::KRPQNConfig().text5), ui::vbRed);
    EXPECT_TRUE(Forms::KRPQNConfig().isVisible());
    // The settings window may have been unloaded or merely hidden; either satisfies this check.
    EXPECT_FALSE(w.isLoaded() && w.isVisible());
}

} // namespace

namespace {

TEST_F(KRPCONFIGTest, ChangingTheModelHandsOverToItsMainWindow)
{
    // The old model's window has to be showing, or its being hidden after OK would prove nothing.
    Forms::KRPPresentVX300().Show();
    KRPCONFIG &w = Forms::KRPCONFIG();
    // The click also sets the speed, which is why 9600 is expected in the row without having been
    // chosen.
    w.VX200->click();
    w.comport->setCurrentText("3");
    w.Command1->click();
    EXPECT_EQ(scalar("SELECT VXType FROM Configuration").toString(), "VX200");
    EXPECT_EQ(scalar("SELECT comSpeed FROM Configuration").toString(), "9600");
    EXPECT_EQ(scalar("SELECT comPort FROM Configuration").toString(), "3");
    EXPECT_EQ(common::Settings_Cache.VXType, "VX200");
    EXPECT_FALSE(Forms::KRPPresentVX300().isVisible());
    EXPECT_TRUE(Forms::KRPPresentVX200().isVisible());
}

TEST_F(KRPCONFIGTest, PortListShowsThePluggedInAdapterOnceWithItsDevice)
{
    // A USB adapter (a pseudo-terminal here) seen as ttyUSB0 and under its
    // by-id name, and an on-board port that is no terminal.
    serialtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir dev;
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    ASSERT_TRUE(QFile::link(pty.slave(), dev.filePath(QStringLiteral("ttyUSB0"))));
    const QString byId = dev.filePath(QStringLiteral("serial/by-id/usb-Maker_Adapter-if00-port0"));
    // The relative target climbs from serial/by-id to the device folder and leads to ttyUSB0, so
    // both names end at the same terminal.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"), byId));
    QFile onBoard(dev.filePath(QStringLiteral("ttyS0")));
    ASSERT_TRUE(onBoard.open(QIODevice::WriteOnly));
    // Makes the temporary folder stand in for /dev.
    serial::CommPort::setDeviceRoot(dev.path());
    startup::setPortScanner({}); // the link's own scan

    KRPCONFIG &w = Forms::KRPCONFIG();
    // Three entries give one port: the two links are the same device, and ttyS0 is a plain file
    // here.
    ASSERT_EQ(w.comport->count(), 1);
    EXPECT_EQ(w.comport->itemText(0), "1");
    EXPECT_EQ(w.comport->itemData(0, startup::PortDeviceDelegate::DeviceRole).toString(), byId);
    // The delegate shows the number, three spaces and the device. The path is kept as item data,
    // so the combo's own text remains the bare number that gets stored.
    EXPECT_EQ(startup::PortDeviceDelegate::shownText(w.comport->model()->index(0, 0)),
              "1   " + byId);
    EXPECT_EQ(w.comport->currentText(), "1"); // the stored value is still the number
    ui::unload<KRPCONFIG>();
    // The device root is process-wide, so the usual one is put back for later tests.
    serial::CommPort::setDeviceRoot(QStringLiteral("/dev"));
}

} // namespace
