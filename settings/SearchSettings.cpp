/*
 * Reads and writes the search rule flag; only a stored 1 counts as on, and a write stores 1 or 0.
 */
#include "settings/SearchSettings.h"

#include "platform/core/IniFile.h"

namespace settings {

namespace {
constexpr const char* kSection = "Search";
}  // namespace

bool LoadShownSearch(const std::string& iniPath)
{
    return platform::IniFile(iniPath).ReadInteger(kSection, "Shown", 0) == 1;
}

void SaveShownSearch(const std::string& iniPath, bool shown)
{
    platform::IniFile(iniPath).WriteStrings(kSection, {{"Shown", shown ? "1" : "0"}});
}

}  // namespace settings
