/*
 * Switches standard output and error to binary mode on Windows; elsewhere the call does nothing.
 */
#include "platform/core/BinaryOutput.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#endif

namespace platform {

void UseBinaryStandardOutput()
{
#ifdef _WIN32
    // Flushed first, so bytes already buffered go out in the old mode.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace platform
