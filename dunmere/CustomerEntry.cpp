/*
 * Settles the customer code of a call record and writes the rows that depend on it. enterCustomer
 * first has linkRecord decide which code stands, then passes that result on, not the typed text,
 * so after a refusal the customer row and the folder's location are written with the previous
 * customer.
 */
#include "dunmere/CustomerEntry.h"

#include "dunmere/CallEditor.h"

namespace dunmere {
namespace {

// The record takes the code unless another instrument keeps the folder for the
// previous customer; the code that stands afterwards.
QString linkRecord(const CustomerEntry &entry, const QString &code, CustomerEntered &out)
{
    const FolderLinks links = folderLinks(entry.folder, entry.serial, code, entry.previous);
    if (links.alreadyLinked)
        return code;
    // Asked only after alreadyLinked, so entering a code that is linked already is not refused.
    if (links.otherInstruments) {
        out.refusal = CustomerRefusal::FolderTaken;
        out.refusedCode = code;
        return entry.previous;
    }
    if (links.thisRow)
        setRecordCustomer(links.rowId, code);
    return code;
}

void keepCustomerRow(const QString &code, bool imperial)
{
    if (!customerUnits(code))
        addCustomer(code);
    else
        setCustomerUnits(code, imperial ? QStringLiteral("IN") : QStringLiteral("MM"));
}

void linkLocation(const QString &folder, const QString &code)
{
    if (findLocation(folder))
        setLocationCustomer(folder, code);
    else
        addLocation(folder.toUpper(), NoLocationTitle, code.toUpper());
}

} // namespace

CustomerEntered enterCustomer(const CustomerEntry &entry)
{
    CustomerEntered out;
    const QString typed = entry.typed.isEmpty() ? None : entry.typed;
    if (typed.contains(QLatin1Char(' '))) {
        out.refusal = CustomerRefusal::NotOneWord;
        out.code = None;
        return out;
    }
    // linkRecord notes a refusal in out, while the value it returns is the code to go on with.
    out.code = linkRecord(entry, typed, out);
    keepCustomerRow(out.code, entry.imperial);
    out.customerSet = !out.code.isEmpty() && out.code != None;
    linkLocation(entry.folder, out.code);
    return out;
}

} // namespace dunmere
