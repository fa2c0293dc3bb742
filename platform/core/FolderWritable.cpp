#include "platform/core/FolderWritable.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool FolderWritable(const std::string& folder)
{
    const char* path = folder.empty() ? "." : folder.c_str();
    // Creating a file needs write and search permission on the folder.
    return ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace platform
