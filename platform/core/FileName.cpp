#include "platform/core/FileName.h"

namespace platform {
namespace {

// Lead bytes of a code page 932 double-byte character.
bool IsSjisLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::string ExtractFileNameWindows(std::string_view path)
{
    // Walk the path character by character so that a trail byte is never
    // read as a separator of its own.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < path.size()) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (IsSjisLeadByte(b) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        if (b == '\\' || b == ':')
            start = i + 1;
        ++i;
    }
    return std::string(path.substr(start));
}

std::string ExtractFileNameWindowsUtf8(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    if (cut == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(cut + 1));
}

std::string ExtractFileNamePosix(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string ExtractFileName(std::string_view path)
{
#ifdef _WIN32
    return ExtractFileNameWindowsUtf8(path);
#else
    return ExtractFileNamePosix(path);
#endif
}

}  // namespace platform
