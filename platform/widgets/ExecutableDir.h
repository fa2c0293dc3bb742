#pragma once
#include <QString>

namespace platform {

// The directory of the running executable, with its trailing separator.
QString ExecutableDir();

}  // namespace platform
