#pragma once
// The hidden temporary file that a new file is written to before it is put
// in place: in the target's folder (so the last step is a rename), named
// ".<name>.tmp-XXXXXX" for mkstemp, the name cut (between UTF-8
// characters) so that the whole stays within the folder's limit for a file
// name: a target whose name nearly fills that limit still gets one.
#include <string>

namespace platform::posix {

// The target's folder ("." when the path has none, "/" for the root).
std::string FolderOf(const std::string& target);

// The mkstemp pattern for target.
std::string TempPattern(const std::string& target);

}  // namespace platform::posix
