#pragma once
// The standards database the program's report module reads, set by a case
// for its own time: the path the module had before comes back when the case
// ends, so that no later case in the same process reads a sandbox's database
// that is gone.

#include "quillon/printing/ui/ReportWindows.h"

#include <QString>

namespace printingtest {

class ProgramStandards {
public:
    ProgramStandards() : saved_(path()) {}
    ~ProgramStandards() { path() = saved_; }
    ProgramStandards(const ProgramStandards &) = delete;
    ProgramStandards &operator=(const ProgramStandards &) = delete;

    // The module reads the database at dbPath until the case ends.
    void use(const QString &dbPath) { path() = dbPath; }

private:
    static QString &path() { return printing::Report_Module().inputs().standardsDbPath; }
    QString saved_;
};

} // namespace printingtest
