/*
 * Holds the current report document and answers the pages' questions about switches and captions,
 * using the functions in PageInputs where they are set and the program's own stores otherwise.
 */
#include "reports/ReportModule.h"

#include "platform/print/PrintPreview5.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

namespace reports {

bool PageInputs::userSwitch(const QString &key) const
{
    const QString value = userSetting ? userSetting(key)
                                      : platform::settings::GetSetting(QStringLiteral("Quillon"),
                                                                       QStringLiteral("Startup"),
                                                                       key, QStringLiteral("0"));
    // An empty text counts as "0", so the switch is off.
    return vb::Val(value.isEmpty() ? QStringLiteral("0") : value) == 1;
}

QString PageInputs::caption(int number) const
{
    return text ? text(number) : texts::LoadResString(number);
}

ReportModule::ReportModule(PageInputs inputs, DocumentFactory factory)
    : inputs_(std::move(inputs)), factory_(std::move(factory))
{}

ReportModule::~ReportModule() = default;

print::PageDoc &ReportModule::newDocument()
{
    // The assignment destroys the previous document; references to it end here.
    doc_ = factory_ ? factory_() : std::make_unique<print::PrintPreview5>();
    return *doc_;
}

std::unique_ptr<print::PageDoc> ReportModule::takeDocument()
{
    // Leaves doc_ null, so Report_Doc() returns null until newDocument().
    return std::move(doc_);
}

void ReportModule::dropDocument()
{
    doc_.reset();
}

} // namespace reports
