/*
 * Decides when the reply to one request is complete as its text arrives in pieces. The constructor
 * picks the rule from the request, feed appends a piece and looks for the length until one is
 * known, and state measures the text against it. A collector is never reset, so each send needs a
 * new one.
 */
#include "link/ReplyCollector.h"

#include "link/VxFrames.h"

namespace vxlink {

namespace {

// Stands for a length not yet known: no reply grows this long, and adding addend_ cannot overflow.
constexpr long long NoLength = 999999999999999LL;
constexpr qsizetype UnlockReplyChars = 14;
constexpr double MonitorStartFirstReplySeconds = 30;

} // namespace

QString replyMnemonicRequest(const QString &request)
{
    if (!request.startsWith(QLatin1String("DQM")))
        return request;
    return QStringLiteral("DQS") + request.mid(3);
}

double firstReplyAllowanceSeconds(const QString &request, double silenceSeconds)
{
    return request.contains(QLatin1String("GMNx0000000018FF")) ? MonitorStartFirstReplySeconds
                                                               : silenceSeconds;
}

const CollectorRules &workbenchRules()
{
    static const CollectorRules rules{30, replyLengthFromHeader, demReplyStart};
    return rules;
}

ReplyCollector::ReplyCollector(const QString &request, const CollectorRules &rules)
    : rules_(&rules), mnemonic_(replyMnemonicRequest(request).left(3)), expected_(NoLength)
{
    const QString m3 = request.left(3);
    if (m3 == QLatin1String("UNL")) {
        expected_ = UnlockReplyChars;
        lengthSet_ = true;
        addend_ = 0;
    }
    if (m3 == QLatin1String("DEM")) {
        event_ = true;
        lengthSet_ = true;
    }
}

Collected ReplyCollector::feed(const QString &chars)
{
    if (chars.isEmpty())
        return state();
    text_ += chars;
    if (!lengthSet_ && text_.size() >= rules_->lengthReadableFrom) {
        const long long n = rules_->lengthOf(text_, mnemonic_);
        // A negative length leaves lengthSet_ false, so the next piece asks again. With n = 120
        // the reply completes at 124 characters.
        if (n >= 0) {
            expected_ = n;
            lengthSet_ = true;
        }
    }
    return state();
}

Collected ReplyCollector::state() const
{
    if (event_)
        return demStart() >= 0 ? Collected::DemComplete : Collected::NeedMore;
    return text_.size() >= expected_ + addend_ ? Collected::Complete : Collected::NeedMore;
}

qsizetype ReplyCollector::demStart() const
{
    return event_ ? rules_->eventStartOf(text_) : -1;
}

} // namespace vxlink
