#pragma once
// The suite's one CSV line writer. Every CSV file the programs write is made
// of lines built here:
//   - values are separated by one comma, with no spaces;
//   - a text value is enclosed in double quotes; a double quote inside it is
//     doubled and a CR or LF becomes a blank, so a text from an event file
//     never adds a field or a row;
//   - a number is written bare in its plain form (plainNumber);
//   - an empty position is written as nothing (two commas meet);
//   - a date value is written between "#" signs as #yyyy-mm-dd#;
//   - every line ends with CR LF;
//   - the bytes are 8-bit Latin-1 (a character beyond it becomes "?").
// Pattern texts ("####.#0" and the like) are made by vb::Format and written
// as texts. The lines go into one byte buffer, formatted once: a row is never
// built as a text first.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace common {

// A number as written bare or joined into a text: at most 15 significant
// digits, a period as decimal point, a zero before the point below 1, no
// exponent, no thousands separator and never "-0" (12.5, 0.00244, -5.12, 0).
// A value that is not a finite number gives the empty text.
QByteArray plainNumber(double value);
// The same as a text, for joining into a text value.
QString plainNumberText(double value);

// A character as the 8-bit files hold it: its Latin-1 byte, "?" for one
// beyond Latin-1.
inline char latin1Byte(QChar c)
{
    return c.unicode() < 256 ? char(c.unicode()) : '?';
}
// A whole text so.
QByteArray latin1Bytes(const QString &text);

class CsvLines {
public:
    // A text value, quoted.
    CsvLines &text(const QString &value);
    CsvLines &text(const char *latin1);
    // A number, bare; not a finite number gives an empty position.
    CsvLines &number(double value);
    // A date value, #yyyy-mm-dd#; an invalid date gives an empty position.
    CsvLines &date(const QDate &value);
    // An empty position.
    CsvLines &empty();
    // Ends the line with CR LF.
    CsvLines &end();
    // A line of one text value.
    CsvLines &textLine(const QString &value) { return text(value).end(); }

    // The lines written so far.
    const QByteArray &bytes() const;
    void reserve(qsizetype size) { bytes_.reserve(size); }

private:
    // At least `size` bytes free after the lines, written through the
    // pointer and taken into the lines by wrote().
    char *room(qsizetype size);
    void wrote(const char *end) { used_ = end - bytes_.constData(); }
    char *separated(char *at); // the comma before a value that is not its line's first
    // Written bytes_ up to used_, and room beyond them (cut off when the
    // lines are read): a value goes straight into place, with no append.
    mutable QByteArray bytes_;
    qsizetype used_ = 0;
    bool lineStarted_ = false;
};

} // namespace common
