/*
 * Gathers what the shared report pages need into one PageInputs and builds the report module from
 * it. Settings, units and the current file are handed over as pointers, so the module sees their
 * later changes, while the database path is worked out once, at construction. Progress calls from
 * the pages pass through ServiceProgress to the service window.
 */
#include "marrowby/pages/ServiceReports.h"

#include "marrowby/Globals.h"
#include "marrowby/ServiceText.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/pages/BarPages.h"
#include "marrowby/pages/PageStarts.h"

#include "chart/StandardsDb.h"
#include "platform/fs/Paths.h"
#include "platform/vb/ShownNumber.h"

namespace marrowby {

ServiceProgress::ServiceProgress(ServiceView &view, std::function<void()> pumpEvents)
    : view_(view), pump_(std::move(pumpEvents))
{}

void ServiceProgress::setBar(double percent)
{
    setProgress(view_, static_cast<float>(percent));
}

void ServiceProgress::pumpEvents()
{
    // Calling an empty std::function throws, so a missing pump is skipped.
    if (pump_)
        pump_();
}

QString serviceStandardsDbPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::fromWindows(Program_Folder),
                                     QString::fromLatin1(chart::StandardsFileName));
}

// module_ must stay the last member declared: inputs() stores the addresses of event_, progress_,
// analysis_ and noFilter_, which therefore exist before the module and outlive it.
ServiceReports::ServiceReports(ServiceView &view, std::function<void()> pumpEvents,
                               QIcon windowIcon, std::function<void(const QString &)> log)
    : progress_(view, std::move(pumpEvents)), module_(inputs(std::move(windowIcon), std::move(log)))
{
    vb::setShownNumberLocale(QLocale::c());
}

reports::PageInputs ServiceReports::inputs(QIcon windowIcon,
                                           std::function<void(const QString &)> log)
{
    reports::PageInputs in;
    in.settings = &Settings_Cache;
    in.event = &event_;
    // The service reads none of Quillon's per-user report switches.
    in.userSetting = [](const QString &) { return QStringLiteral("0"); };
    in.analysis = &analysis_;
    in.filter = &noFilter_;
    in.progress = &progress_;
    in.text = serviceText;
    in.standardsDbPath = serviceStandardsDbPath();
    in.windowIcon = std::move(windowIcon);
    in.pageStart = servicePageStart();
    in.barPages = serviceBarPages();
    // Looked up on each call, so it does not keep the name found at construction.
    in.companyName = [] { return startupSetting(QStringLiteral("Company Name")); };
    in.currentFile = &Stored_File;
    in.units = &Units; // the location's, set by the sweep
    in.log = std::move(log);
    return in;
}

} // namespace marrowby
