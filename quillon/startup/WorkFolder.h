#pragma once
// The main program's work folder "c:\Quillon.TMP": kept in the settings in
// use and stored for the next start, of the main program or of the firmware
// updater.

namespace startup {

// Sets Settings_Cache.Folder to the work folder "c:\Quillon.TMP", creates
// it and stores it as Folder, and its first two characters as Drive, in
// section Startup of application VFU (for the firmware updater) or Quillon.
void Save_Folder_Setting(bool for_firmware_updater = false);

} // namespace startup
