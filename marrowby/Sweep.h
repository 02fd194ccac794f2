#pragma once
// The sweep of every location folder (Serve_Files), started by the countdown and by
// the sweep button. Until it is built, the entry logs once per run that the sweep is
// not built yet and does nothing else.

namespace marrowby {

class ServiceView;

void Serve_Files(ServiceView &view);

} // namespace marrowby
