/*
 * Reads and writes the open-log list section. Reading drops empty values and repeated paths.
 * Writing numbers the keys from zero over the paths it keeps and wraps in double quotes any path
 * whose ends would not read back as written.
 */
#include "settings/OpenFileList.h"

#include <unordered_set>

#include "platform/core/IniFile.h"

namespace settings {
namespace {

const char kSection[] = "FileNames";

bool NeedsQuotes(const std::string& path)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto quote = [](char c) { return c == '"' || c == '\''; };
    if (path.empty())
        return false;
    if (blank(path.front()) || blank(path.back()))
        return true;
    // Also wraps a path that starts and ends with the same quote character, e.g. 'log' is stored
    // inside double quotes.
    return path.size() >= 2 && quote(path.front()) && path.back() == path.front();
}

}  // namespace

std::vector<std::string> ReadFileNames(const std::string& iniFileName)
{
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (auto& [key, path] : platform::IniFile(iniFileName).ReadSectionValues(kSection)) {
        // insert reports false for a path already seen, so only the first occurrence of each path
        // is kept.
        if (path.empty() || !seen.insert(path).second)
            continue;
        paths.push_back(std::move(path));
    }
    return paths;
}

void WriteFileNames(const std::string& iniFileName, const std::vector<std::string>& paths)
{
    platform::IniFile::KeyValues values;
    for (const std::string& path : paths) {
        if (path.find_first_of("\r\n") != std::string::npos)
            continue;
        // Keys are numbered by the count kept so far, so skipped paths leave no gap: a, a path
        // with a line break, then b give FileName0=a and FileName1=b.
        const std::string key = "FileName" + std::to_string(values.size());
        values.emplace_back(key, NeedsQuotes(path) ? "\"" + path + "\"" : path);
    }
    platform::IniFile(iniFileName).ReplaceSection(kSection, values);
}

}  // namespace settings
