#pragma once
// The search rule chosen with 表示どおり検索, kept in the settings file
// beside the fonts: section "Search", key "Shown" (1: search what the viewer
// shows; 0 or missing or anything else: the byte rule, the first start's).
#include <string>

namespace settings {

bool LoadShownSearch(const std::string& iniPath);
// Throws platform::IniWriteError.
void SaveShownSearch(const std::string& iniPath, bool shown);

}  // namespace settings
