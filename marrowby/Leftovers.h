#pragma once
// What a stopped run of the service (killed, or cut off by a power cut) leaves, removed
// at start-up. The start-up runs it once the single-copy lock is held (main.cpp), so no
// other copy of the service is writing any of it; each removal is logged. The run's own
// are removed at its end as before (FTP_PDF, the sweep's writers).

namespace marrowby {

// The FTP script "sendpdf.ftp" of the program folder (it holds the FTP password), the
// publishing copies of the call database in the work folder (isPublishingCopy), the
// temporaries of stopped saves of the service's settings (they hold the mail and FTP
// passwords), of stopped writes of the event's image in the work folder
// (backgroundTempPath) and of stopped text-message writes in the SMS folder
// (isStoppedSmsWrite).
// Needs Program_Folder and SMSPath.
void removeRunLeftovers();

// The temporaries of stopped writes (isLeftoverTemporary) in the "WWW" and "Waveform"
// folders of every listed location (after Read_Autocall_Database).
void removeLocationLeftovers();

} // namespace marrowby
