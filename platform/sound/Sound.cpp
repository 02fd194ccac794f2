/*
 * Plays sound files through effects kept in one list until the same file is asked for again or
 * stopAll() is called; an installed recorder takes the requests instead.
 */
#include "platform/sound/Sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <memory>
#include <vector>

namespace platform::sound {

namespace {

Recorder recorder;
// Owns the effects: destroying one ends its sound, so they must outlive play().
std::vector<std::unique_ptr<QSoundEffect>> playing;

} // namespace

void play(const QString &path, bool loop)
{
    // Asked before the file is looked at, so requests for missing files are recorded too.
    if (recorder) {
        recorder(path, loop);
        return;
    }
    const QFileInfo file(path);
    if (!file.isReadable())
        return;
    // A sound asked for again starts over rather than playing twice.
    std::erase_if(playing, [&](const auto &e) {
        return e->source() == QUrl::fromLocalFile(file.absoluteFilePath());
    });
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect->play();
    playing.push_back(std::move(effect));
}

void stopAll()
{
    if (recorder) {
        recorder(QString(), false);
        return;
    }
    for (auto &effect : playing)
        effect->stop();
    playing.clear();
}

void setRecorder(Recorder r)
{
    recorder = std::move(r);
}

} // namespace platform::sound
