#pragma once
// A failure that lasts (a full disk, a missing database) told once in a log that an
// unattended program writes at every pass: its line when the subject first fails and
// again when its reason changes, and one more line when it clears. The memory lasts as
// long as the object; a program that starts again tells each lasting failure once more.

#include <QHash>
#include <QString>

#include <functional>

namespace platform::log {

class LastingFailures {
public:
    using Write = std::function<void(const QString &line)>;

    // Writes line when subject had not failed, or had failed for another reason.
    void failed(const QString &subject, const QString &reason, const QString &line,
                const Write &write)
    {
        const auto known = failures_.constFind(subject);
        if (known != failures_.constEnd() && known->reason == reason)
            return;
        failures_.insert(subject, {reason, line});
        write(line);
    }

    // Writes "Cleared: " and the failure's line when subject had failed.
    void cleared(const QString &subject, const Write &write)
    {
        const auto known = failures_.constFind(subject);
        if (known == failures_.constEnd())
            return;
        const QString line = QStringLiteral("Cleared: ") + known->line;
        failures_.erase(known);
        write(line);
    }

    // Forgets subject without a line: what it noted was dealt with.
    void forget(const QString &subject) { failures_.remove(subject); }

private:
    struct Failure {
        QString reason, line;
    };
    QHash<QString, Failure> failures_;
};

} // namespace platform::log
