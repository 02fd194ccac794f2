/*
 * Three list widgets for choosing a drive letter, a folder and a file by pattern. They hold no
 * reference to each other: the owner listens to Change and passes the new drive or path on. User
 * choices emit Change, as does setDrive when the selection really moves, while both setPath
 * methods and every Refresh emit nothing themselves.
 */
#include "platform/ui/FolderLists.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSet>

namespace ui {

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    Refresh();
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
}

QString DriveListBox::Drive() const
{
    return currentText();
}

void DriveListBox::setDrive(const QString &drive)
{
    const QString d = drive.left(2).toLower();
    int i = findText(d);
    if (i < 0) {
        addItem(d);
        i = count() - 1;
    }
    // Compared before the index moves. QComboBox::activated fires only for user input, so a change
    // made by code has to emit Change here.
    const bool changed = i != currentIndex();
    setCurrentIndex(i);
    if (changed)
        emit Change();
}

void DriveListBox::Refresh()
{
    const QString keep = currentText();
    clear();
    // Always first, so index 0 is the fallback when nothing was chosen before. A folder named "c"
    // is skipped below because "c:" already means the root.
    addItem(QStringLiteral("c:"));
    const QString root = platform::fs::Paths::root();
    for (const QString &name : platform::fs::listFolders(root))
        if (name.size() == 1 && name[0].isLetter() &&
            name.compare(QLatin1String("c"), Qt::CaseInsensitive) != 0)
            addItem(name.toLower() + QLatin1Char(':'));
    // A drive chosen before stays listed and chosen, also while its medium is away.
    if (!keep.isEmpty() && findText(keep) < 0)
        addItem(keep);
    setCurrentIndex(keep.isEmpty() ? 0 : findText(keep));
}

QString DriveListBox::driveFolder(const QString &drive)
{
    return QDir::cleanPath(platform::fs::Paths::fromWindows(drive.left(2) + QLatin1Char('\\')));
}

QString DriveListBox::driveOf(const QString &path)
{
    const QString root = QDir::cleanPath(platform::fs::Paths::root());
    const QString p = QDir::cleanPath(path);
    // The added slash keeps a sibling such as "/database" from matching root "/data". With that
    // root, "/data/d/work" gives "d:", while "/data/docs" and "/data" itself give "c:".
    if (p.startsWith(root + QLatin1Char('/'))) {
        const QString first = p.mid(root.size() + 1).section(QLatin1Char('/'), 0, 0);
        if (first.size() == 1 && first[0].isLetter())
            return first.toLower() + QLatin1Char(':');
    }
    return QStringLiteral("c:");
}

FolderListBox::FolderListBox(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (setPath(item->data(Qt::UserRole).toString()))
            emit Change();
    });
    connect(this, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { highlighted(item); });
}

void FolderListBox::highlighted(QListWidgetItem *item)
{
    // Clearing and refilling the list also changes the current item; without the rebuilding_ check
    // those signals would overwrite path_ halfway through rebuild().
    if (!takesHighlighted_ || rebuilding_ || !item)
        return;
    const QString folder = item->data(Qt::UserRole).toString();
    if (folder == path_ || !platform::fs::folderExists(folder))
        return;
    path_ = folder;
    emit Change();
}

bool FolderListBox::setPath(const QString &path)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!platform::fs::folderExists(p))
        return false;
    path_ = p;
    rebuild();
    return true;
}

void FolderListBox::rebuild()
{
    // Restores the flag on leaving the function, after the last row is added.
    const QScopedValueRollback quiet(rebuilding_, true);
    clear();
    QStringList chain;
    // Climbs until cdUp() fails at the top. "/a/b" gives "/", "/a", "/a/b" at depths 0, 1, 2, and
    // its sub-folders are then indented by 6 spaces.
    for (QDir d(path_);;) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        // The full path travels with the item, since its text is only an indented name.
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    // Must come before the sub-folders are added: at this moment the last row is path_ itself.
    setCurrentRow(count() - 1);
    for (const QString &sub : platform::fs::listFolders(path_)) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        item->setData(Qt::UserRole, platform::fs::Paths::join(path_, sub));
    }
}

void FolderListBox::focusOutEvent(QFocusEvent *e)
{
    QListWidget::focusOutEvent(e);
    emit LostFocus();
}

void FileListBox::setPath(const QString &path)
{
    // Unlike the folder list, takes the path without checking that the folder exists.
    path_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    pattern_ = pattern;
    Refresh();
}

void FileListBox::Refresh()
{
    clear();
    if (path_.isEmpty())
        return;
    // A file that more than one pattern matches is listed once.
    QStringList names;
    QSet<QString> listed;
    for (const QString &one : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (const QString &name : platform::fs::listFiles(path_, one.trimmed()))
            if (!listed.contains(name)) {
                listed.insert(name);
                names << name;
            }
    names.sort(Qt::CaseInsensitive);
    addItems(names);
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

} // namespace ui
