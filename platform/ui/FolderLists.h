#pragma once
// The drive list and the folder list of the settings window. Drive "c:"
// stands for the root folder; another drive letter for the folder of that
// letter under it (as the program maps "D:\..." paths). The folder list shows
// the chain of folders down to its Path and the sub-folders of Path; a double
// click opens a folder. The file list shows the files of a folder.

#include <QComboBox>
#include <QListWidget>

namespace ui {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);
    QString Drive() const;               // "c:"
    void setDrive(const QString &drive); // selects (adding when absent), emits Change
    void Refresh();                      // lists the drives again
    // The folder a drive stands for.
    static QString driveFolder(const QString &drive);
    // The drive of a folder path.
    static QString driveOf(const QString &path);
signals:
    void Change();
};

class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget *parent = nullptr);
    QString Path() const { return path_; }
    // Moves to a folder; false (and nothing changed) when it does not exist.
    bool setPath(const QString &path);
    // Highlighting a folder (a click, the arrow keys) makes it the Path and
    // emits Change; the entries stay as they are until a double click opens it.
    void setTakesHighlighted(bool takes) { takesHighlighted_ = takes; }
signals:
    void Change();
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void rebuild();
    void highlighted(QListWidgetItem *item);
    QString path_;
    bool takesHighlighted_ = false;
    bool rebuilding_ = false;
};

// The file list: the files of Path that match Pattern ("*.VXZ;*.VX4",
// letters matched without regard to case), sorted by name.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr) : QListWidget(parent) {}
    QString Path() const { return path_; }
    void setPath(const QString &path); // lists that folder's files
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &pattern); // lists again with the new pattern
    void Refresh();                          // lists the files again
    int ListCount() const { return count(); }
    QString List(int index) const; // file name at a 0-based index; "" outside
private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace ui
