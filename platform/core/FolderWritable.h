#pragma once
// Whether this process may create and replace files in a folder (bytes of
// the path; an empty path is the current folder). Asked of the system with
// the process's effective ids, so the answer is the one a write would get:
// a folder without write permission for us, or on a read-only mount, is not
// writable. The superuser may write into any folder of a writable mount
// whatever its mode bits say, and the answer says so.
#include <string>

namespace platform {

bool FolderWritable(const std::string& folder);

}  // namespace platform
