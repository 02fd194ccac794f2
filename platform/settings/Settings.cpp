/*
 * Keeps text values in one INI file per application and parses that file anew for each lookup.
 * Lookups take no lock; they rely on a save replacing the file in one rename. Changes go through
 * modify, which takes the lock, reads the store, runs a callback on it and writes the whole store
 * back only when the callback reports a change. parse and serialise are a pair: the backslashes
 * that escape adds must still be there when findUnescaped and trimValue look at a line, and
 * unescape takes them off last. The install paths are ordinary settings stored through the same
 * calls.
 */
#include "platform/settings/Settings.h"

#include "platform/posix/File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace platform::settings {
namespace {

// Both texts are held unescaped; escaping exists only in the file.
struct Entry {
    QString key;
    QString value;
};

// Names need not be unique: parse adds a Section for each header it meets, and findSection gives
// the first match.
struct Section {
    QString name;
    std::vector<Entry> entries;
};

using Store = std::vector<Section>;

// The longest a save, a delete or a clean-up blocks its caller while another holds the lock; after
// that it gives up.
constexpr int StoreLockWaitMs = 5000;
// A save writes the store under "<store>" + SaveSuffix first; QTemporaryFile puts six
// letters or digits in place of the X's.
const QString SaveSuffix = QStringLiteral(".XXXXXX");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Escapes a text for one INI line: backslash, line breaks and the given delimiter.
QString escape(const QString &text, QChar delimiter)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == delimiter)
            out += QString('\\') + c;
        else
            out += c;
    }
    return out;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            QChar n = text[++i];
            out += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}

// Position of the first delimiter not preceded by an escaping backslash, -1 if none.
qsizetype findUnescaped(QStringView text, QChar delimiter)
{
    // A backslash skips the character after it, whatever that is: in "a\=b=c" the "=" at 2 is
    // passed over and 4 is returned.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == delimiter)
            return i;
    }
    return -1;
}

// Spaces at either end of a value are written escaped, so that the unescaped blanks
// around "=" in a hand-written line can be dropped.
QString escapeValue(const QString &value)
{
    // The null delimiter leaves "=" as it is, which a value can afford because parse splits a line
    // at its first unescaped "=" only.
    QString out = escape(value, QChar());
    qsizetype lead = 0;
    while (lead < out.size() && out[lead] == ' ')
        ++lead;
    // An empty or all-blank value ends here; the trailing count below needs a non-blank character
    // to stop at.
    if (lead == out.size())
        return QString(lead, ' ').replace(' ', QStringLiteral("\\ "));
    qsizetype trail = 0;
    while (out[out.size() - 1 - trail] == ' ')
        ++trail;
    QString mid = out.mid(lead, out.size() - lead - trail);
    return QStringLiteral("\\ ").repeated(lead) + mid + QStringLiteral("\\ ").repeated(trail);
}

// The raw value text after "=" without its unescaped surrounding blanks.
QStringView trimValue(QStringView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.mid(1);
    // A trailing blank belongs to the value when an odd number of backslashes stands before it.
    // With one, the blank itself is escaped and trimming stops; with two, they are an escaped
    // backslash and the blank is dropped.
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t')) {
        qsizetype slashes = 0;
        while (slashes + 1 < v.size() && v[v.size() - 2 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 1)
            break;
        v.chop(1);
    }
    return v;
}

// Reads leniently: a line that is neither a header nor a key with "=" is skipped, as are keys
// before the first header. Skipped lines and ";" comments are not held in the store, so the next
// save writes the file without them.
Store parse(const QString &content)
{
    Store store;
    const QStringList lines = content.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        QStringView v(line);
        if (v.trimmed().isEmpty() || v.trimmed().startsWith(';'))
            continue;
        if (v.startsWith('[')) {
            // The search starts after the "[", so end is also the length of the name: "[a\]b]"
            // gives 4, the raw name "a\]b" and the section "a]b".
            qsizetype end = findUnescaped(v.mid(1), ']');
            if (end < 0)
                continue;
            store.push_back({unescape(v.mid(1, end)), {}});
            continue;
        }
        // The split is made on the raw line; unescaping first would make an "=" inside a key look
        // like the separator.
        qsizetype eq = findUnescaped(v, '=');
        if (eq < 0 || store.empty())
            continue;
        store.back().entries.push_back(
            {unescape(v.left(eq).trimmed()), unescape(trimValue(v.mid(eq + 1)))});
    }
    return store;
}

QString serialise(const Store &store)
{
    QString out;
    for (const Section &s : store) {
        out += '[' + escape(s.name, ']') + "]\n";
        for (const Entry &e : s.entries)
            out += escape(e.key, '=') + '=' + escapeValue(e.value) + '\n';
        out += '\n';
    }
    return out;
}

Store readStore(const QString &file)
{
    QFile f(file);
    // A store that cannot be opened reads as empty, so lookups fall back to their defaults.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A store others can read (written by an older program or by hand) is
    // made owner-only at once, not only at its next save.
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                           QFileDevice::WriteGroup | QFileDevice::WriteOther))
        ::chmod(QFile::encodeName(file).constData(), S_IRUSR | S_IWUSR);
    return parse(QString::fromUtf8(f.readAll()));
}

// Writes the whole store under a temporary name (created 0600) and renames it into place,
// so a reader never sees half a file; the file is synced before the rename and its folder
// after it, so a power cut leaves the old store or the new one, never an empty file.
bool writeStore(const QString &file, const Store &store)
{
    // The temporary lies in the store's own folder, because a rename is atomic only within one
    // file system. Until the rename succeeds, each early return lets the destructor remove it.
    QTemporaryFile tmp(file + SaveSuffix);
    tmp.setAutoRemove(true);
    if (!tmp.open())
        return false;
    const QByteArray data = serialise(store).toUtf8();
    // flush must come before fsync: it hands Qt's buffer to the system, and fsync covers only what
    // the system already has.
    if (tmp.write(data) != data.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0)
        return false;
    tmp.close();
    // std::rename replaces an existing store, which QFile::rename refuses to do.
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(file).constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    platform::posix::syncFolderOf(QFile::encodeName(file).toStdString());
    ::chmod(QFile::encodeName(file).constData(), S_IRUSR | S_IWUSR);
    return true;
}

Section *findSection(Store &store, const QString &name)
{
    for (Section &s : store)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

// Runs change on the store of appName under the store's lock and writes it back when
// change returns true.
template <typename Change> bool modify(const QString &appName, Change change)
{
    // The folder must exist before the lock, since the lock file is created in it.
    const QString folder = storeFolder();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    const QString file = storeFile(appName);
    // Held until return, so reading, changing and writing are one step for other writers and no
    // save overwrites another's change. The lock is a file of its own because each save puts a new
    // file in the store's place.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(StoreLockWaitMs))
        return false;
    Store store = readStore(file);
    // Nothing to change counts as success, so false is left to mean a failure.
    if (!change(store))
        return true;
    return writeStore(file, store);
}

// Whether a name in the store folder is a save's temporary of the store named store
// ("marrowby.ini.Ab12Cd", never its lock "marrowby.ini.lock").
bool isSaveTemporary(const QString &name, const QString &store)
{
    // The length tells them apart: ".Ab12Cd" has 7 characters like SaveSuffix, ".lock" has 5.
    const QString rest = name.mid(store.size());
    static const QRegularExpression letters(QStringLiteral("^\\.[A-Za-z0-9]+$"));
    return name.startsWith(store) && rest.size() == SaveSuffix.size() &&
           letters.match(rest).hasMatch();
}

} // namespace

QStringList removeSaveLeftovers(const QString &appName)
{
    const QString file = storeFile(appName);
    if (!QFileInfo(storeFolder()).isDir())
        return {};
    // A running save holds this lock, so a temporary found while it is held here belongs to a save
    // that has stopped.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(StoreLockWaitMs))
        return {};
    const QString store = QFileInfo(file).fileName();
    QStringList removed;
    for (const QString &name : QDir(storeFolder()).entryList(QDir::Files | QDir::Hidden)) {
        const QString path = storeFolder() + QLatin1Char('/') + name;
        if (isSaveTemporary(name, store) && QFile::remove(path))
            removed << path;
    }
    return removed;
}

QString storeFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask; otherwise the store would move
    // with the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/quillon-suite"));
}

QString storeFile(const QString &appName)
{
    // A "/" becomes "_", which keeps the file inside the store folder: "My/App" gives
    // "my_app.ini". An empty name gives "_.ini", and a leading dot gets "_" before it so that the
    // file is not hidden.
    QString name = appName.toLower();
    static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9 _.-]"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith('.'))
        name.prepend('_');
    return storeFolder() + '/' + name + QStringLiteral(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    // The first matching key of the first matching section wins. A stored empty value is returned
    // as such, not replaced by the default.
    Store store = readStore(storeFile(appName));
    if (Section *s = findSection(store, section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return defaultValue;
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    // DeleteSetting takes an empty key to mean the whole section, so an entry without a key could
    // not be removed alone.
    if (section.isEmpty() || key.isEmpty())
        return false;
    return modify(appName, [&](Store &store) {
        Section *s = findSection(store, section);
        if (!s) {
            store.push_back({section, {}});
            // The pointer is taken after push_back, which may move the sections in memory.
            s = &store.back();
        }
        for (Entry &e : s->entries) {
            if (sameName(e.key, key)) {
                // An equal value skips the write. A changed one keeps the key's place and its
                // stored spelling.
                if (e.value == value)
                    return false;
                e.value = value;
                return true;
            }
        }
        s->entries.push_back({key, value});
        return true;
    });
}

bool DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    // Returning here keeps modify from creating the folder and a lock for a store that does not
    // exist.
    if (!QFile::exists(storeFile(appName)))
        return true;
    return modify(appName, [&](Store &store) {
        for (auto it = store.begin(); it != store.end(); ++it) {
            if (!sameName(it->name, section))
                continue;
            if (key.isEmpty()) {
                store.erase(it);
                // Return straight after erase, which invalidates the loop's iterators.
                return true;
            }
            auto &entries = it->entries;
            for (auto e = entries.begin(); e != entries.end(); ++e) {
                if (sameName(e->key, key)) {
                    entries.erase(e);
                    return true;
                }
            }
            // Only the first section of that name is searched, the same one GetSetting reads.
            return false;
        }
        return false;
    });
}

QStringList sectionKeys(const QString &appName, const QString &section)
{
    QStringList keys;
    Store store = readStore(storeFile(appName));
    if (Section *s = findSection(store, section))
        for (const Entry &e : s->entries)
            keys << e.key;
    return keys;
}

std::vector<std::pair<QString, QString>> sectionEntries(const QString &appName,
                                                        const QString &section)
{
    // Keys and values come from a single read, so a save in between cannot mix two states of the
    // file.
    std::vector<std::pair<QString, QString>> entries;
    Store store = readStore(storeFile(appName));
    if (Section *s = findSection(store, section))
        for (const Entry &e : s->entries)
            entries.emplace_back(e.key, e.value);
    return entries;
}

QString installedAppPath(const QString &program)
{
    return GetSetting(program, QLatin1String(InstallSection), QLatin1String(InstallPathKey));
}

bool recordInstalledAppPath(const QString &program, const QString &folder)
{
    // A program that records the same folder at each start causes no write, since SaveSetting
    // skips equal values.
    return SaveSetting(program, QLatin1String(InstallSection), QLatin1String(InstallPathKey),
                       folder);
}

QString readRegistryString(long, const QString &keyPath, const QString &valueName)
{
    if (!valueName.isEmpty())
        return {};
    // Only the end of the key path is fixed, so any prefix passes: "...\App Paths\Dunmere.exe"
    // captures "Dunmere", whose Install section is then read from dunmere.ini.
    static const QRegularExpression appPaths(QStringLiteral(R"(\\App Paths\\([^\\]+)\.exe\\?$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = appPaths.match(keyPath);
    if (!m.hasMatch())
        return {};
    return installedAppPath(m.captured(1));
}

} // namespace platform::settings
