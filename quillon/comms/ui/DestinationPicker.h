#pragma once
// The destination picker of the download windows: a drive list, a folder
// list whose Path is where downloaded event files go, and a button that
// makes a new folder under it. Each window keeps its own folder-change
// steps and calls these for the parts they share.

#include <QString>

namespace ui {
class DriveListBox;
class FolderListBox;
} // namespace ui

namespace comms {

// The folder list moved: the process's current folder and the drive list
// (without a drive change of its own) follow it.
void followFolder(const ui::FolderListBox &folders, ui::DriveListBox &drives);

// The drive list changed: the folder list moves to the drive's folder (true).
// A drive that is not there asks Retry or Cancel; any other failure tells the
// error number and its description joined by `errorSeparator`. Either way
// the chosen drive stays selected and the folder list keeps its folder
// (false).
bool changeDrive(ui::DriveListBox &drives, ui::FolderListBox &folders,
                 const QString &errorSeparator);

// Asks for a folder name and, once confirmed, makes that folder under the
// folder list's Path and moves the list to it (true). An empty name or No
// does nothing; a folder that cannot be made is reported.
bool makeFolder(ui::FolderListBox &folders);

} // namespace comms
