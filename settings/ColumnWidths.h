#pragma once
// The widths of the thread trees' three columns (subject, sender, date), one
// set for every tree, kept in the settings file in section "Columns", keys
// "Subject", "From" and "Date" (pixels). A key that is missing, is no
// number, or holds a width outside kMinWidth..kMaxWidth reads as its
// default.
#include <string>

namespace settings {

struct ColumnWidths {
    static constexpr int kMinWidth = 8;
    static constexpr int kMaxWidth = 10000;

    int Subject = 320;
    int From = 160;
    int Date = 150;

    bool operator==(const ColumnWidths&) const = default;
};

ColumnWidths LoadColumnWidths(const std::string& iniPath);
// Writes the three keys in one rewrite of the file. Throws platform::IniWriteError.
void SaveColumnWidths(const std::string& iniPath, const ColumnWidths& widths);

}  // namespace settings
