// The Windows form: access rights there come from ACLs, read-only media and
// policies, so the folder is asked the way a write would ask it: a
// temporary file is created in it and removed again.
#include "platform/core/FolderWritable.h"

#include <windows.h>

#include <optional>

#include "platform/core/win/Utf16.h"

namespace platform {

bool FolderWritable(const std::string& folder)
{
    const std::optional<std::wstring> wide = win::WidenUtf8(folder.empty() ? std::string(".") : folder);
    if (!wide)
        return false;
    wchar_t name[MAX_PATH + 1];
    if (::GetTempFileNameW(wide->c_str(), L"tvx", 0, name) == 0)
        return false;
    ::DeleteFileW(name);
    return true;
}

}  // namespace platform
