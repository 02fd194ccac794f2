#pragma once
// What a print run did, summed over its events. Callers report success only
// when succeeded().

#include <QString>

namespace reports {

struct RunResult {
    int pages = 0;      // pages drawn
    int unreadable = 0; // events that could not be read
    bool aborted = false;
    bool failed = false; // the PDF or the printer refused the document
    QString error;       // why it failed
    bool succeeded() const { return pages > 0 && !aborted && !failed; }
};

} // namespace reports
