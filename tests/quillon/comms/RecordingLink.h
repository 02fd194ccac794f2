#pragma once
// The workbench's real link over a test's line, holding the unlock code a
// link window would be given, with a show-only view that keeps what the link
// showed.

#include "link/Exchange.h"
#include "quillon/comms/WorkbenchLink.h"

#include <QStringList>

#include <memory>

namespace testsupport {

class RecordingLinkView : public comms::LinkView {
public:
    void showLinkWindow() override {}
    void hideLinkWindow() override { ++hidden; }
    void showStatus(const QString &) override {}
    void showReplyMode(const QString &mode) override { replyMode = mode; }
    void showNotice(const QString &text, const QString &title) override
    {
        boxes << title + QStringLiteral(" | ") + text;
    }
    void showSummaryLost() override { summaryLost = true; }
    void hideDownloadWindowInFront() override { ++downloadWindowHidden; }
    void showUnlockCode(const QString &code) override { shownCode = code; }

    QString shownCode;
    QString replyMode;
    QStringList boxes;
    int hidden = 0;
    int downloadWindowHidden = 0;
    bool summaryLost = false;
};

// The link over `line` (which outlives it), in whatever reply mode it asks.
inline std::unique_ptr<comms::WorkbenchLink> linkOver(const vxlink::Line &line,
                                                      comms::LinkView &view)
{
    auto link = std::make_unique<comms::WorkbenchLink>(view, [&line](const QString &mode) {
        vxlink::Line l = line;
        l.replyMode = mode;
        return l;
    });
    link->setUnlockCode(QStringLiteral("6194"));
    return link;
}

} // namespace testsupport
