#pragma once
// Sound: plays a sound file by name, once or in a loop, and stops every
// sound playing. Silent where there is no audio output. Tests install a
// recorder, so no sound is played and each request is seen.

#include <QString>

#include <functional>

namespace platform::sound {

// Plays the file at path (a bare name is looked up in the current folder);
// loop repeats it until stopAll(). A missing or unreadable file plays nothing.
void play(const QString &path, bool loop);
// Stops every sound playing.
void stopAll();

// Tests: every request goes to recorder instead; play gives the path and
// loop, stopAll an empty path (empty recorder: real sound again).
using Recorder = std::function<void(const QString &path, bool loop)>;
void setRecorder(Recorder recorder);

} // namespace platform::sound
