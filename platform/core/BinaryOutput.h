#pragma once
// Standard output and standard error carry bytes as they are: on Windows
// the C runtime would otherwise turn every LF into CR LF.

namespace platform {

void UseBinaryStandardOutput();

}  // namespace platform
