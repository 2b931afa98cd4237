#pragma once
// The version this program carries. The build compiles it into every
// executable that links the version reader as a marker text,
// "FACTVERSIONINFO=" followed by four numbers joined by ".", so the version
// of any executable file can be read from its bytes.

#include <QByteArray>
#include <array>
#include <cstdint>

namespace controls {

using FileVersion = std::array<std::uint16_t, 4>;  // major, minor, release, build

// The marker as it stands in the executable.
QByteArray versionMarker();
// The version of this program.
FileVersion programVersion();
// The version found in the bytes of a file; 0.0.0.0 when it carries none.
FileVersion versionInBytes(const QByteArray &bytes);
// The version of a file; 0.0.0.0 when it is unreadable or carries none.
FileVersion fileVersion(const QString &path);

} // namespace controls
