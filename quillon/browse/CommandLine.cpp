/*
 * Takes the program's first argument, or a text set by tests, and splits it into folder and file
 * name.
 */
#include "quillon/browse/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>

namespace browse {

bool Get_Command_File(const QString &commandLine, QString &folder, QString &file)
{
    QString line = commandLine;
    line.remove(QLatin1Char('"'));
    // a path of this system uses slashes; a drive-letter path backslashes
    qsizetype cut = line.lastIndexOf(QLatin1Char('\\'));
    // A slash counts only when there is no backslash. On failure both outputs keep their old
    // values.
    if (cut < 0)
        cut = line.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return false;
    folder = line.left(cut + 1).trimmed();
    file = line.mid(cut + 1).trimmed();
    return true;
}

namespace {
std::optional<QString> &commandLineForTests()
{
    static std::optional<QString> line;
    return line;
}
} // namespace

QString Command_Line()
{
    if (commandLineForTests())
        return *commandLineForTests();
    // value(1) yields an empty string when no argument was given.
    return QCoreApplication::arguments().value(1);
}

void setCommandLineForTests(const std::optional<QString> &line)
{
    commandLineForTests() = line;
}

} // namespace browse
