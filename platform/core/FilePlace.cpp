#include "platform/core/FilePlace.h"

namespace platform {

std::string NumberedFileName(std::string_view name, unsigned n)
{
    if (n <= 1)
        return std::string(name);
    const std::size_t folder = name.find_last_of("/\\");
    const std::size_t start = folder == std::string_view::npos ? 0 : folder + 1;
    std::size_t dot = name.rfind('.');
    // A dot that starts the name (".profile") or lies in a folder part is no
    // extension's.
    if (dot == std::string_view::npos || dot <= start)
        dot = name.size();
    std::string out(name.substr(0, dot));
    out += '_';
    out += std::to_string(n);
    out += name.substr(dot);
    return out;
}

}  // namespace platform
