#pragma once
// KRPAddressBook: the address book. The user picks a remote instrument from
// the dial list (table "KRP AddressBook") or from a gateway's network list
// (table "Network") and connects to it: a modem call with redial, or a radio
// network connection. The windows that need a call write its purpose into
// the hidden box DLorRCorFU ("DL" download, "RC" configuration, "FU"
// firmware) and show this window.
//
// Split by concern:
//   KRPAddressBook.cpp          the window, the two list builds, the start
//                               routine, the button dispatch and the close
//   KRPAddressBook_Grid.cpp     captions, highlight, sort, tool tips, the
//                               connect action
//   KRPAddressBook_Call.cpp     the alert, the redial wait, the modem call,
//                               the radio network connection
//   KRPAddressBook_Entries.cpp  add, edit and delete of both kinds of row
//
// Each grid row carries its record's rowid and, in the network view, its
// unlock code; both are held outside the cells and move with the row in a
// sort. The unlock cell and its tool tip show only a mask.

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "quillon/comms/AddressBookStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <functional>
#include <utility>
#include <vector>

// The height of the address book's grid rows, twips.
inline constexpr int AddressRowTwips = 240;

class KRPAddressBook : public ui::Form {
    Q_OBJECT
public:
    KRPAddressBook() : Form(QStringLiteral("KRPAddressBook")) {}

    // Command2(0..6): 0 add, 1 delete, 2 edit a network row; 3 connect;
    // 4 add, 5 delete, 6 edit a dial row.
    std::array<QPointer<QPushButton>, 7> Command2;
    QPointer<QLineEdit> Text1;      // heading above the list
    QPointer<QLineEdit> text5;      // link status box
    QPointer<QLineEdit> GridSortUD; // hidden: the sort memory
    QPointer<QLineEdit> DLorRCorFU; // hidden: the purpose of the next call
    QPointer<QLineEdit> txtChanges; // hidden: "No" after every list build
    QPointer<ui::FlexGrid> KRPVXData;
    QPointer<QLabel> Image1;

    // The dial entry just called is a radio-network gateway: the next
    // connect goes through the radio network. Cleared at every load.
    bool Network_Entry = false;

    // The list mode: "Net" the network list, anything else the dial list.
    QString PassVar() const { return passVar_; }
    void setPassVar(const QString &mode) { passVar_ = mode; }
    bool networkView() const { return passVar_ == QLatin1String("Net"); }

    // The window, its lists and its buttons.
    void Start_Session();
    void BuildGrid();
    void BuildNetGrid();
    void Command2_Click(int index);

    // The grid.
    void Set_Book_Captions();
    void Sort_Grid(int column);
    void KRPVXData_MouseUp(int button, int shift, float x, float y); // x, y in twips
    void KRPVXData_DblClick();
    void KRPVXData_MouseMove(int button, int shift, float x, float y);
    void Dial_Or_Net();

    // The call.
    void Ready_Alert();
    // Waits while Redial_Wait is true, keeping the windows working.
    void DelayTimer(double &seconds);
    void Dial_Graph();
    void Connect_Net();

    // The entries.
    void Add_Dial();
    void Delete_Dial();
    void Edit_Dial();
    void Add_Net();
    void Delete_Net();
    void Edit_Net();
    void Pop_EditNet();
    void Get_Dial_FromUser(QString &key, bool isNew);
    void Get_Net_FromUser(QString &key, bool isNew);
    void Write_Dial(const QString &mode, const QString &key);
    void Write_Net(const QString &mode, const QString &key);

    // What a grid row carries beside its cells (0 and "" outside the list).
    qint64 rowidOf(int row) const;
    QString unlockCodeOf(int row) const;

    // True while a call is being set up: the connect action and the entry
    // buttons do nothing meanwhile, so a carrier event that shows this
    // window mid-call cannot start a second dialogue on the port.
    bool callUnderWay() const { return callsUnderWay_ > 0; }

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;

private:
    // Marks a call under way for its length.
    class CallScope {
    public:
        explicit CallScope(KRPAddressBook &book) : book_(&book) { ++book.callsUnderWay_; }
        ~CallScope()
        {
            if (book_)
                --book_->callsUnderWay_;
        }
        CallScope(const CallScope &) = delete;
        CallScope &operator=(const CallScope &) = delete;

    private:
        QPointer<KRPAddressBook> book_;
    };

    struct RowData {
        qint64 rowid = 0;
        QString unlock; // network view: the row's unlock code
    };

    // Row r's data (grid row numbers; row 0 is the heading row).
    std::vector<RowData> rowData_;
    QString passVar_;
    int callsUnderWay_ = 0;

    // Private helpers, each group defined in the file of its concern.
    // KRPAddressBook.cpp:
    // Sets what row carries beside its cells.
    void setRowData(int row, qint64 rowid, const QString &unlock = QString());
    // What the unlock cell of every network row shows.
    static QString unlockMask() { return QStringLiteral("****"); }
    // The list the grid holds: the network list of Selected_Phone (also when a
    // gateway call listed it without the mode "Net") or the dial list.
    bool netListShown_ = false;
    int lastColumn() const { return netListShown_ ? 5 : 4; }
    bool isDataRow(int row) const;
    // The link window's port is open and holds the carrier.
    static bool carrierHeld();
    // Headings, widths and centring of the columns of the list built.
    void layoutColumns(const std::vector<std::pair<QString, int>> &columns);
    // Shows why a list could not be read (once per list build).
    static void reportReadError(const QString &error);
    // KRPAddressBook_Grid.cpp:
    // Clears the old highlight where its row exists here, then highlights target.
    void highlightRow(int target);
    // The tip for the pointer at x, y (twips): the shown text of its cell.
    QString toolTipAt(float x, float y) const;
    // KRPAddressBook_Call.cpp:
    // The VX200 call: the address book talks to the modem itself.
    void dialVx200();
    // The VX300 call; false when it stops before the common end (a refused
    // number, "No" to the confirmation).
    bool dialVx300(const QString &purpose);
    // KRPDialVX300 until connected, the attempts running out or Abort;
    // returns the last failure's text (empty when connected).
    QString redialUntilConnected();
    void handOverDownload();
    void handOverConfiguration();
    void handOverFirmware();
    // Radio: command mode, the row's call address, back to the network.
    bool selectRadioInstrument(const QString &escape, const QString &address);
    // The alert on target, brought to the front unless aborted.
    void alertOn(ui::Form *target);
    // The call's end: the book goes after a plain call, the link window
    // hides after a gateway call.
    void endCall();
    bool endingCall_ = false; // the call itself unloads this window
    // KRPAddressBook_Entries.cpp:
    enum class Family { Dial, Net };
    struct RowCopy {
        QStringList cells;
        RowData data;
    };
    RowCopy copyOfRow(int row) const;
    void putBackRow(int row, const RowCopy &copy);
    void addEntry(Family family);
    void editEntry(Family family);
    void deleteEntry(Family family);
    static comms::addressbook::FieldSizes fieldSizesOf(Family family);
    void askForRow(Family family, const comms::addressbook::FieldSizes &sizes, QString &key,
                   bool isNew);
    // Writes the current row; false (after one message) when nothing was written.
    bool writeRow(Family family, bool isNew);
    bool writeDialRow(bool isNew);
    bool writeNetRow(bool isNew);
    // Asks until the answer passes `valid`; an empty answer (a cancel) ends the
    // asking and keeps the cell. A refused answer is told with text 1410.
    static QString askChecked(const QString &prompt, const QString &title, const QString &proposed,
                              bool masked, const std::function<bool(const QString &)> &valid);
};

namespace Forms {
inline KRPAddressBook &KRPAddressBook()
{
    return ui::form<::KRPAddressBook>();
}
} // namespace Forms

namespace comms {
// Hands a modem call for `purpose` to the address book and shows it.
void handToAddressBook(const QString &purpose);
// The telephone number of the dial entry last chosen, the key of the network
// list shown, or "LOCAL" for the local radio network.
extern QString Selected_Phone;
// Data rows the address book's last list build put into its grid.
extern int Grid_Row_Count;
} // namespace comms
