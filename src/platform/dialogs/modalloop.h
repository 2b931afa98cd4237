#pragma once
// For tests that need a modal window to run its own event loop, as in
// normal use (the caller waits until the window really closes), while the
// test drives it from timers and the script still answers message boxes.

namespace dlg {

class Script;

// The next modal window shown while this script is installed runs its own
// event loop instead of a queued handler.
void runNextModal(Script &script);

} // namespace dlg
