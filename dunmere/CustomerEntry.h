#pragma once
// The call record editor's customer box left, as one decision without its window: the
// code the box keeps, whether it was refused, and the rows of the call database that
// follow it. The window hands in what its boxes hold and applies the result: the box's
// text, the message of a refusal and the customer group enabled or not.

#include <QString>

namespace dunmere {

// What the editor holds as the customer box is left.
struct CustomerEntry {
    QString typed;         // the customer box, upper-cased
    QString previous;      // the customer the box showed before
    QString serial;        // the record's serial box
    QString folder;        // the record's folder box
    bool imperial = false; // "Imperial" chosen as the customer's units
};

enum class CustomerRefusal {
    None,
    NotOneWord,  // a blank in the code: the box shows "NONE", nothing is written
    FolderTaken, // the folder stores other instruments' events for the previous customer
};

struct CustomerEntered {
    CustomerRefusal refusal = CustomerRefusal::None;
    QString code;             // the box's text afterwards, the code written
    QString refusedCode;      // the code asked for, when refused because of the folder
    bool customerSet = false; // a customer other than "NONE": its group is enabled
};

// The typed code, "NONE" when empty, must be one word. A change of this record's
// customer is refused while other instruments store into its folder for the previous
// customer (the box gets the previous one back); otherwise the record takes it. Then
// the code's customer row is added or gets the chosen units, and the folder's location
// gets the code, or is added with it.
CustomerEntered enterCustomer(const CustomerEntry &entry);

} // namespace dunmere
