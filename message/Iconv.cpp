#include "message/Iconv.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace message {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Converters to UTF-8 opened once per thread and charset (opening one
// costs more than converting a short mail), closed when the thread ends.
class Converters {
public:
    ~Converters()
    {
        for (const auto& [name, cd] : open_)
            iconv_close(cd);
    }
    // A converter in its initial state, or nothing for an unknown charset.
    std::optional<iconv_t> From(const char* charset)
    {
        for (const auto& [name, cd] : open_) {
            if (name == charset) {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                return cd;
            }
        }
        iconv_t cd = iconv_open("UTF-8", charset);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        if (open_.size() >= kMost) {
            iconv_close(open_.front().second);
            open_.erase(open_.begin());
        }
        open_.emplace_back(charset, cd);
        return cd;
    }

private:
    static constexpr std::size_t kMost = 8;
    std::vector<std::pair<std::string, iconv_t>> open_;
};

}  // namespace

bool IconvToUtf8(std::string_view bytes, const char* from, std::string& out, std::size_t* invalid)
{
    thread_local Converters converters;
    const std::optional<iconv_t> opened = converters.From(from);
    if (!opened)
        return false;
    iconv_t cd = *opened;
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 2);
    std::array<char, 16384> chunk;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t bad = 0;
    while (inLeft > 0) {
        char* o = chunk.data();
        std::size_t oLeft = chunk.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(chunk.data(), chunk.size() - oLeft);
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL at a cut-off sequence at the end.
            out.append(kReplacement);
            ++bad;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Flush a stateful converter.
    char* o = chunk.data();
    std::size_t oLeft = chunk.size();
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(chunk.data(), chunk.size() - oLeft);
    if (invalid)
        *invalid = bad;
    return true;
}

}  // namespace message
