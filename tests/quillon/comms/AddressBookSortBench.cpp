// Time of the address book's lists, against the aims of 0.3 s a list build
// and 0.5 s a sort:
//  - the exchange sort alone on 2000 rows, by every column of the network
//    view and in both directions;
//  - through the window, on a real KRPCONFIG.mdb of 2000 dial rows and a
//    gateway with 2000 network rows: each list build (read and grid fill)
//    and the grid's sort by every column in both directions.
// A benchmark, run by hand: build/bin/address_book_sort_bench

#include "quillon/comms/AddressBookSort.h"
#include "quillon/comms/KRPAddressBook.h"

#include "platform/app/NumericLocale.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "quillon/startup/ConfigDatabase.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace comms;

namespace {

constexpr int Rows = 2000;
constexpr int NetworkColumns = 5; // serial, location, call address, unlock mask, escape
constexpr int DialColumns = 4;    // gateway mark, company, location, telephone
constexpr double SortAimSeconds = 0.5;
constexpr double BuildAimSeconds = 0.3;
const QString Gateway = QStringLiteral("5550100");

bool allWithinAim = true;

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void report(const char *what, double seconds, double aim)
{
    allWithinAim = allWithinAim && seconds < aim;
    std::printf("%-40s %6.3f s%s\n", what, seconds, seconds < aim ? "" : "  (over the aim)");
}

int scrambled(int i)
{
    return (i * 7919) % Rows;
}

// Rows whose texts differ in every column and repeat now and then, in mixed
// letter case, as a gateway's list would.
std::vector<BookRow> networkRows()
{
    std::vector<BookRow> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        const int s = scrambled(i);
        rows.push_back(
            {{QString(), QStringLiteral("SN%1").arg(s, 5, 10, QLatin1Char('0')),
              (i % 2 ? QStringLiteral("quarry %1") : QStringLiteral("Quarry %1")).arg(s % 300),
              QString::number(s * 13 % 9973), QStringLiteral("****"), QStringLiteral("###")},
             i + 1,
             QString::number(1000 + i)});
    }
    return rows;
}

void benchExchangeSort()
{
    const std::vector<BookRow> unsorted = networkRows();
    for (int column = 1; column <= NetworkColumns; ++column) {
        for (bool descending : {false, true}) {
            std::vector<BookRow> rows = unsorted;
            const double s =
                secondsOf([&] { exchangeSort(rows, column, NetworkColumns, descending); });
            const QByteArray what = QStringLiteral("rows only: column %1 %2")
                                        .arg(column)
                                        .arg(descending ? "descending" : "ascending")
                                        .toUtf8();
            report(what.constData(), s, SortAimSeconds);
        }
    }
}

// A KRPCONFIG.mdb of 2000 dial rows, one of them the gateway of 2000 network rows.
bool fillDatabase()
{
    QString error;
    QDir().mkpath(platform::fs::Paths::programFolder());
    if (!startup::Check_DB(&error)) {
        std::printf("%s\n", error.toUtf8().constData());
        return false;
    }
    platform::db::Database db;
    if (!db.open(startup::configDatabasePath(), false))
        return false;
    platform::db::Transaction t(db);
    for (int i = 0; i < Rows; ++i) {
        const int s = scrambled(i);
        const QString phone =
            i == 0 ? Gateway : QStringLiteral("555%1").arg(s, 4, 10, QLatin1Char('0'));
        if (!db.execute(
                QStringLiteral(
                    "INSERT INTO \"KRP AddressBook\" (Company, Location, PhoneNumber, GraphNet) "
                    "VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Quarry %1").arg(s), QStringLiteral("pit %1").arg(s % 300), phone,
                 i == 0}))
            return false;
        if (!db.execute(
                QStringLiteral(
                    "INSERT INTO Network (NKeyPhone, NSerial, NLocation, NCallAddress, NUnlock, "
                    "NEscape) VALUES (?, ?, ?, ?, ?, '###')"),
                {i % 2 ? Gateway : Gateway.toLower(),
                 QStringLiteral("SN%1").arg(s, 5, 10, QLatin1Char('0')),
                 QStringLiteral("Bench %1").arg(s % 300), QString::number(s * 13 % 9973),
                 QString::number(1000 + i)}))
            return false;
    }
    return t.commit();
}

void benchWindow(KRPAddressBook &book, bool network)
{
    const char *list = network ? "network" : "dial";
    const double build = secondsOf([&] { network ? book.BuildNetGrid() : book.BuildGrid(); });
    report(QStringLiteral("window: %1 list build, %2 rows")
               .arg(QLatin1String(list))
               .arg(comms::Grid_Row_Count)
               .toUtf8()
               .constData(),
           build, BuildAimSeconds);
    const int columns = network ? NetworkColumns : DialColumns;
    for (int column = 1; column <= columns; ++column) {
        for (bool descending : {false, true}) {
            // The memory asks for the direction: c sorts descending, 0 ascending.
            book.GridSortUD->setText(descending ? QString::number(column) : QStringLiteral("0"));
            const double s = secondsOf([&] { book.Sort_Grid(column); });
            const QByteArray what = QStringLiteral("window: %1 column %2 %3")
                                        .arg(QLatin1String(list))
                                        .arg(column)
                                        .arg(descending ? "descending" : "ascending")
                                        .toUtf8();
            report(what.constData(), s, SortAimSeconds);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", QFile::encodeName(sandbox.filePath(QStringLiteral("root"))));
    qputenv("QUILLON_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("root/Quillon"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    platform::dialogs::setDialogs(
        std::make_unique<platform::dialogs::ScriptedDialogs>()); // no box is expected
    texts::setTableLanguage(texts::Language::English);

    benchExchangeSort();
    if (!fillDatabase()) {
        std::printf("the database could not be filled\n");
        return 1;
    }
    KRPAddressBook &book = Forms::KRPAddressBook();
    book.resize(900, 600);
    book.Show();
    benchWindow(book, false);
    comms::Selected_Phone = Gateway;
    book.setPassVar(QStringLiteral("Net"));
    benchWindow(book, true);
    book.setPassVar(QString());
    ui::Forms::destroyAll();
    std::printf("%s (aims: a list build of %d rows under %.1f s, a sort under %.1f s)\n",
                allWithinAim ? "within the aims" : "SLOWER than an aim", Rows, BuildAimSeconds,
                SortAimSeconds);
    return allWithinAim ? 0 : 1;
}
