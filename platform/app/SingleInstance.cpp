#include "platform/app/SingleInstance.h"

#include <QLockFile>

namespace platform::app {
SingleInstance::SingleInstance(const QString &, const QString &) {}
SingleInstance::~SingleInstance() = default;
bool SingleInstance::tryLock() { return false; }
bool SingleInstance::PrevInstance() const { return prev_; }
bool SingleInstance::isLocked() const { return false; }
void SingleInstance::release() {}
QString SingleInstance::lockFilePath() const { return path_; }
} // namespace platform::app
