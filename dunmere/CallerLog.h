#pragma once
// The caller's log: the log box's content, newest entry first, and the log file
// dunmere.log in the work folder's TMP folder, which receives the box's first line each
// time a text is logged. The file is 8-bit text, oldest line first, CR LF line ends, and
// is opened, written and closed for every line, so it is never held open. The box keeps
// the newest MaxEntries entries; the file keeps everything until it is erased.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace dunmere {

// The line end of the log and of the instruments' texts.
inline const QString CrLf = QStringLiteral("\r\n");

// workFolder()/TMP, the folder of the log, its read copy and the caller's scratch files.
QString callerTmpFolder();
// callerTmpFolder()/dunmere.log and the read copy callerTmpFolder()/dunmereread.txt.
QString logFilePath();
QString logReadCopyPath();

// The dates and times the window and the log show, in the user's locale's forms
// (platform/app/UserDates.h): the short date with the whole year and the long time without a zone.
// date & " @ " & time for the clock's now: "12/25/2026 @ 6:46:00 AM", "25.12.2026 @ 06:46:00".
QString dateAtTime();
// The clock's time: "6:46:00 AM", "06:46:00".
QString timeNow();
// date & " " & time: "12/25/2026 6:46:00 AM", "25.12.2026 06:46:00".
QString dateTimeText(const QDateTime &when);
// GraphTimeSet: the long date & " @ " & the short time: "Friday, December 25, 2026 @ 6:45 AM",
// "Freitag, 25. Dezember 2026 @ 06:45".
QString clockText(const QDateTime &now);

// Appends text and CR LF to the log file (its folder is created when missing); false
// when the file cannot be written.
bool appendLogLine(const QString &text);

// The "Current Call List:" block appended straight to the file, without the box: an
// empty line, the heading, an empty line, then each serial followed by an empty line.
// The schedule writes it at every update of the due list and the call cycle before a
// redial wait.
bool writeCallListBlock(const QStringList &serials);

// Copies the log file to the read copy, replacing an older copy (the viewer never holds
// the live file open); false when there is no log file or the copy fails.
bool copyLogToReadCopy();

// Empties the log file (creating it empty); false when that fails.
bool eraseLogFile();

class CallerLog {
public:
    static constexpr int MaxEntries = 2000;

    // Logs a text: text, CR LF and the previous content become the box's content, and
    // Write_Log puts the box's new first line into the file.
    void log(const QString &text);
    // The box's content: every entry followed by CR LF, newest first.
    const QString &text() const { return text_; }
    int entryCount() const { return int(entries_.size()); }
    // Empties the box (not the file).
    void clear();
    // Appends the box's text before its first CR LF (all of it when there is none) and
    // CR LF to the file.
    bool Write_Log() const;
    // Called after every change of the box's content (the window shows it).
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    std::deque<qsizetype> entries_; // length of each entry with its CR LF, newest first
    QString text_;
    std::function<void()> changed_;
};

} // namespace dunmere
