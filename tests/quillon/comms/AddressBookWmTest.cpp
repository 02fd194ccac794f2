// The address book on a real display, closed as a user closes it (the window
// manager's close), while the download window that asked for the call stays:
// the book must come back whenever that window asks for the call again.

#include "tests/quillon/comms/AddressBookCallSim.h"

#include "quillon/comms/AddressBookStore.h"

#include "support/QtTestSupport.h"

namespace {

using namespace callsim;

class AddressBookWm : public AddressBookCall {
protected:
    // The book on screen: shown, mapped by the window manager and exposed.
    static bool bookOnScreen()
    {
        const auto shown = [] {
            auto *book = ui::formIfLoaded<KRPAddressBook>();
            return book && book->isVisible();
        };
        return testsupport::waitFor("the address book shown", shown) &&
               testsupport::waitForExposed(Forms::KRPAddressBook());
    }

    // The window manager's close on window w (Alt+F4 on the focused window).
    static bool closeByWindowManager(QWidget &w)
    {
        return testsupport::xdotool({"windowactivate", "--sync", QString::number(w.winId())}) &&
               testsupport::xdotool({"key", "alt+F4"});
    }
};

TEST_F(AddressBookWm, ClosedOnAGatewaysNetworkItComesBackOnTheDialList)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    start([](vxsim::HayesModem &) {});
    comms::addressbook::DialRow gateway{0, false, QStringLiteral("Gateway Co"),
                                        QStringLiteral("Ridge"), QStringLiteral("5550000")};
    ASSERT_TRUE(comms::addressbook::addDial(gateway).ok());
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.Show();
    browser.Toolbar1_ButtonClick(10); // contact: the download window asks for the call
    ASSERT_TRUE(bookOnScreen());
    KRPAddressBook &book = Forms::KRPAddressBook();
    book.KRPVXData->setRow(1);
    book.Pop_EditNet();
    ASSERT_TRUE(book.networkView());

    // Closed on the network list: the download window, active again, asks
    // for the call at once, and the book is back on its dial list.
    ASSERT_TRUE(closeByWindowManager(book));
    ASSERT_TRUE(testsupport::waitFor("the close to reach the book, back on its dial list",
                                     [&book] { return !book.networkView(); }));
    ASSERT_TRUE(bookOnScreen());
    EXPECT_EQ(book.Text1->text().toStdString(), "Remote Dial / IP Call");
    EXPECT_EQ(book.KRPVXData->TextMatrix(1, 4).toStdString(), "5550000");

    // Closed on the dial list it takes the download window along; the
    // contact command opens both again.
    ASSERT_TRUE(closeByWindowManager(book));
    ASSERT_TRUE(testsupport::waitFor("the download window to go with the book",
                                     [] { return !ui::formIfLoaded<KRPPresentVX300Data>(); }));
    EXPECT_FALSE(book.isVisible());
    browser.Toolbar1_ButtonClick(10);
    EXPECT_TRUE(bookOnScreen());

    // All on the download window, with no call held, asks for the call too.
    book.Hide();
    ASSERT_TRUE(testsupport::waitFor("the book hidden", [&book] { return !book.isVisible(); }));
    Forms::KRPPresentVX300Data().DLAll_Click();
    EXPECT_TRUE(bookOnScreen());
}

} // namespace
