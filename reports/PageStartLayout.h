#pragma once
// What a program's page start draws besides the header every report shares
// (title and frame, telephone, details, notes, event line, the landscape
// rules and channel tables). Quillon's page start is the default; the
// background service hands its own (marrowby/pages/PageStarts.h): one
// "Created by" line in place of the program lines, no progress window, no
// filter rule, and landscape tables that never change with the event.

#include <QString>

namespace reports {

struct PageStartLayout {
    // Empty: the program's version and description lines at the top left.
    // Otherwise this one line at (0.01 W, 0.023 H) in their place.
    QString createdByLine;
    // The maker's line at the top right, as fractions of H.
    double portraitMakerY = 0.01;
    double landscapeMakerY = 0.01;
    // The file line (text 1041) for FilePath other than "NN": the full path
    // always, or only for "YY" (else the name without the browsed folder).
    bool fileLineFullPath = false;
    bool landscapeFileLine = true;
    // The progress window: shown with its label on every page, the bar at 0
    // on every page start and at 10 after the portrait header. Without it,
    // only the landscape page start sets the bar (to 0).
    bool progressWindow = true;
    // The filter rule after the header (Peak_Max and the seismic plot scale
    // from the analysis window's filtered boxes).
    bool filterRule = true;
    // The portrait page start sets the whole preview window (icon, status
    // bar, caption, mail button), not only its state and zoom.
    bool portraitPreviewWindow = true;
    // Landscape tables as the event decides (the seismic table shifted right
    // on a bar page without air, the air table only with air, the A-weighting
    // labels, the calibration line by the ReportCD switch), or fixed: both
    // tables, the air unit rows at 0.348 / 0.375 / 0.405 H, and the
    // calibration line always.
    bool fixedLandscapeTables = false;
};

}  // namespace reports
