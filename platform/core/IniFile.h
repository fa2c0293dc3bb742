#pragma once
// Our ini files ("[section]" lines followed by "key=value" lines), with the
// behaviour of the Windows private-profile files that the settings rely on:
//  - section and key names are found without regard to the case of the
//    ASCII letters; blanks (space, tab) around them do not count, neither
//    in the file nor in the names given to the calls;
//  - a value is read with the blanks at both ends removed and then one pair
//    of matching quotes (' or ") around the whole value removed;
//  - a missing or unreadable file reads as empty;
//  - where a section (or a key inside it) stands twice, the first copy is
//    read and written and everything else of the file is kept byte for byte;
//  - lines without "=" and lines starting with ";" are no keys: they are
//    ignored when reading and kept when writing;
//  - an integer is an optional sign and decimal digits; anything else (or a
//    number outside the int range) counts as missing;
//  - bytes are stored as given (paths keep their bytes, no code conversion).
// Nothing is cached: every call reads the file afresh. Every write reads the
// file, changes it in memory, writes the result to a temporary file in the
// same folder, flushes it to disk and renames it over the old file, so the
// old file stays whole when a write fails. A failing write throws
// IniWriteError naming the file. A write that changes nothing leaves the
// file alone.
//
// Reading copes with any bytes: NUL bytes, binary garbage, CR LF or LF line
// ends, very long lines, large files. A new line written into a file takes
// the file's line end (CR LF when its first line ends so, else LF).
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A write to an ini file failed; what() names the file and the reason.
class IniWriteError : public std::runtime_error {
public:
    IniWriteError(const std::string& fileName, const std::string& reason);
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

class IniFile {
public:
    using KeyValues = std::vector<std::pair<std::string, std::string>>;

    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // The value of key in section, or def when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // The value as an integer, or def when missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // The key names of section in the order in which they stand in the file
    // (first copy of a repeated key only); empty when the section is missing.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // The keys of section with their values as read, in file order, in one
    // reading of the file.
    KeyValues ReadSectionValues(const std::string& section) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Writes one key; the section is appended at the end of the file when
    // missing, the key at the end of its section.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Writes several keys of one section in one rewrite of the file.
    void WriteStrings(const std::string& section, const KeyValues& values);
    // Erases the section with all its keys. Where the section stands twice,
    // only the keys of the first copy go and its header line stays, so the
    // later copies are neither read nor changed afterwards.
    void EraseSection(const std::string& section);
    // EraseSection followed by WriteStrings, in one rewrite of the file.
    void ReplaceSection(const std::string& section, const KeyValues& values);

    // Test hook: while set, every write fails after putting this many bytes
    // into its temporary file (as a full disk would). std::nullopt turns it off.
    static void SetWriteFaultAfterBytes(std::optional<std::size_t> bytes);

    // The integer rule alone: optional sign, decimal digits, within int.
    static std::optional<int> ParseInteger(const std::string& text);

private:
    std::string Load() const;
    void Store(const std::string& text) const;

    std::string fileName_;
};

}  // namespace platform
