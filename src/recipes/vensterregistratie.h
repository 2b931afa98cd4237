#pragma once
// The recipe subsystem's commands with steps of their own.

namespace recipes {
void registerWindows();
}
