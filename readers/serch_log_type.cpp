#include <cstring>
#include <string_view>

#include "readers/LogType.h"
#include "readers/TextLineReader.h"

namespace {

constexpr std::size_t kLineBuffer = 2048;  // pieces of at most 2047 bytes

// The text a substring test sees: the piece up to its first NUL byte.
bool TextContains(const char* buf, std::size_t len, std::string_view needle)
{
    const void* nul = std::memchr(buf, '\0', len);
    if (nul != nullptr)
        len = static_cast<std::size_t>(static_cast<const char*>(nul) - buf);
    return std::string_view(buf, len).find(needle) != std::string_view::npos;
}

int Detect(TextLineReader& reader, const char* fileName)
{
    if (!reader.Open(fileName))
        return no_log_type;
    char line[kLineBuffer];
    std::size_t len = 0;
    while (reader.ReadLine(line, sizeof line, len)) {
        const unsigned char first = static_cast<unsigned char>(line[0]);
        std::string_view wanted;
        int found = no_log_type;
        if (first == 12) {  // form feed: a Notes export's document boundary
            wanted = "$Addit";
            found = note_log_type;
        } else if (first == '.') {  // a Becky mail terminator
            wanted = "From";
            found = becky_log_type;
        } else {
            continue;
        }
        // The partner line is consumed by its test, whatever the outcome.
        if (!reader.ReadLine(line, sizeof line, len))
            return no_log_type;
        if (TextContains(line, len, wanted))
            return found;
    }
    return no_log_type;
}

}  // namespace

int serch_log_type(const char* fileName)
{
    std::string ignored;
    return serch_log_type(fileName, ignored);
}

int serch_log_type(const char* fileName, std::string& readError, WorkProgress* progress)
{
    readError.clear();
    TextLineReader reader(std::size_t(1) << 16);
    reader.SetProgress(progress);
    const int found = Detect(reader, fileName);
    if (found == no_log_type && reader.Failed())
        readError = reader.ErrorText();
    return found;
}
