/*
 * Reads and writes the three column widths in section "Columns". Loading starts from ColumnWidths'
 * defaults and replaces each one only with a stored value in range.
 */
#include "settings/ColumnWidths.h"

#include "platform/core/IniFile.h"

namespace settings {

namespace {

constexpr const char* kSection = "Columns";

int ReadWidth(const platform::IniFile& ini, const char* key, int def)
{
    const int width = ini.ReadInteger(kSection, key, def);
    // Both bounds are inclusive: 8 and 10000 are kept, while 7 or 10001 give the default passed
    // in.
    return width >= ColumnWidths::kMinWidth && width <= ColumnWidths::kMaxWidth ? width : def;
}

}  // namespace

ColumnWidths LoadColumnWidths(const std::string& iniPath)
{
    const platform::IniFile ini(iniPath);
    ColumnWidths widths;
    widths.Subject = ReadWidth(ini, "Subject", widths.Subject);
    widths.From = ReadWidth(ini, "From", widths.From);
    widths.Date = ReadWidth(ini, "Date", widths.Date);
    return widths;
}

void SaveColumnWidths(const std::string& iniPath, const ColumnWidths& widths)
{
    // All three keys go out in one WriteStrings call.
    platform::IniFile(iniPath).WriteStrings(kSection, {{"Subject", std::to_string(widths.Subject)},
                                                       {"From", std::to_string(widths.From)},
                                                       {"Date", std::to_string(widths.Date)}});
}

}  // namespace settings
