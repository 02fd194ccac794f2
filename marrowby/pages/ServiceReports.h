#pragma once
// What the service's reports read besides the event in memory, in one place
// beside the service window: the view over Event_Record, the progress on the
// window's ProgressBar1, a plain analysis view (nothing filtered or zoomed),
// the service's texts, settings and page-start layout, and the report module
// that holds Report_Document from one first page to the next.

#include "marrowby/ServiceView.h"
#include "marrowby/pages/ServicePageEvent.h"

#include "common/AnalysisState.h"
#include "reports/ReportModule.h"

#include <QIcon>

#include <functional>

namespace marrowby {

// The pages' progress on the service window: the bar goes to ProgressBar1
// and is redrawn at once; a pump lets pending window events run. The
// service has no progress window, label or abort.
class ServiceProgress : public reports::ProgressSink {
public:
    ServiceProgress(ServiceView &view, std::function<void()> pumpEvents);
    void show() override {}
    void hide() override {}
    void setLabel(const QString &) override {}
    void setBar(double percent) override;
    void pumpEvents() override;
    bool abortRequested() const override { return false; }
    void resetAbort() override {}

private:
    ServiceView &view_;
    std::function<void()> pump_;
};

// Made once the program folder is known (the standards database lies in it).
// Once it is made, every number the pages write has the period, whatever
// the user's locale: the service does not follow the regional settings.
class ServiceReports {
public:
    // `log` takes the lines of reports that failed; it may be empty.
    ServiceReports(ServiceView &view, std::function<void()> pumpEvents, QIcon windowIcon = {},
                   std::function<void(const QString &)> log = {});
    ServiceReports(const ServiceReports &) = delete;
    ServiceReports &operator=(const ServiceReports &) = delete;

    reports::ReportModule &module() { return module_; }
    ServicePageEvent &event() { return event_; }

private:
    reports::PageInputs inputs(QIcon windowIcon, std::function<void(const QString &)> log);

    ServicePageEvent event_;
    ServiceProgress progress_;
    reports::StoredAnalysisView analysis_;
    common::FilterSettingsRecord noFilter_;
    reports::ReportModule module_;
};

// The standards database of the service: KRPBOMI.mdb in its program folder.
QString serviceStandardsDbPath();

} // namespace marrowby
