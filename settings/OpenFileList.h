#pragma once
// The list of open logs in section "FileNames" of "Tavix.ini": one key per
// log, FileName0, FileName1, ..., the value the log's path as bytes.
#include <string>
#include <vector>

namespace settings {

// The stored paths in the order of the section's keys in the file, whatever
// the keys are called. Empty values and paths listed before are left out.
std::vector<std::string> ReadFileNames(const std::string& iniFileName);

// Erases the section and writes FileName0 .. FileNameN-1 with the paths, in
// one rewrite of the file. A path with blanks or quotes at its ends is
// written in quotes so that it reads back unchanged; a path holding a line
// break cannot stand in an ini line and is left out. Throws
// platform::IniWriteError.
void WriteFileNames(const std::string& iniFileName, const std::vector<std::string>& paths);

}  // namespace settings
