/*
 * Builds the mkstemp pattern for a target's temporary file, keeping the file name within the
 * folder's name limit.
 */
#include "platform/core/posix/TempName.h"

#include <climits>

#include <unistd.h>

namespace platform::posix {

std::string FolderOf(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : target.substr(0, slash);
}

std::string TempPattern(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string dir = FolderOf(target);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = ".", suffix = ".tmp-XXXXXX";
    long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    // room is the limit less 12 bytes for the dot and ".tmp-XXXXXX"; with a limit of 255, 243
    // bytes of the name survive.
    const std::size_t room = static_cast<std::size_t>(limit) > prefix.size() + suffix.size()
                                 ? static_cast<std::size_t>(limit) - prefix.size() - suffix.size()
                                 : 0;
    if (base.size() > room) {
        std::size_t cut = room;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls at the start of a
        // character, never inside one.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + prefix + base + suffix;
}

}  // namespace platform::posix
