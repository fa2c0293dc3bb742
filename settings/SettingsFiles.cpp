/*
 * Derives the settings and open-log file names from the executable path, using the same folder and
 * stem. These files move to the application's config folder when the executable's own folder
 * cannot be written. Both the executable path and the writability check can be replaced through
 * function-local statics, and the public setters exchange these.
 */
#include "settings/SettingsFiles.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/core/FolderWritable.h"

namespace settings {
namespace {

struct PathParts {
    std::string dir;   // with its trailing separator, empty when none
    std::string stem;  // the name without its extension
};

PathParts Split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    PathParts parts;
    parts.dir = path.substr(0, nameStart);
    std::string name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    // A leading dot is not taken as an extension, so ".tavix" stays whole; e.g. "/opt/t/Tavix.bin"
    // gives dir "/opt/t/" and stem "Tavix".
    parts.stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    return parts;
}

bool IsTavix(const std::string& stem)
{
    static const char kName[] = "tavix";
    // sizeof counts the terminator, hence minus one: only five-character stems go on to be
    // compared.
    if (stem.size() != sizeof kName - 1)
        return false;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        char c = stem[i];
        // Case folding covers ASCII letters only, so "TAVIX" and "Tavix" both match.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kName[i])
            return false;
    }
    return true;
}

std::optional<std::string>& ExecutablePathOverride()
{
    static std::optional<std::string> path;
    return path;
}

FolderWritableCheck& WritableCheckOverride()
{
    static FolderWritableCheck check;
    return check;
}

bool Writable(const std::string& folder)
{
    if (const FolderWritableCheck& check = WritableCheckOverride())
        return check(folder);
    return platform::FolderWritable(folder);
}

std::string ConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);  // a failure shows as the write error naming the file
    // encodeName gives the path as local file-name bytes, as ExecutablePath does; the trailing
    // slash lets a file name be appended directly.
    return QFile::encodeName(folder).toStdString() + "/";
}

// The executable's path, moved into the configuration folder when its own
// folder cannot be written.
std::string PlacedExecutablePath()
{
    const std::string executable = ExecutablePath();
    const std::string folder = Split(executable).dir;
    if (Writable(folder))
        return executable;
    // substr(folder.size()) is the bare file name, so "/opt/t/Tavix" becomes the config folder
    // plus "Tavix".
    return ConfigFolder() + executable.substr(folder.size());
}

}  // namespace

std::string SettingsFileName(const std::string& executablePath)
{
    const PathParts parts = Split(executablePath);
    return parts.dir + parts.stem + ".ini";
}

std::string OpenFileListName(const std::string& executablePath)
{
    const PathParts parts = Split(executablePath);
    // A stem of "tavix" in any letter case shares the settings file; a stem such as "Tavix2" gets
    // "Tavix2.ini" for settings and "Tavix.ini" beside it for the list.
    if (IsTavix(parts.stem))
        return SettingsFileName(executablePath);
    return parts.dir + "Tavix.ini";
}

std::string ExecutablePath()
{
    if (const std::optional<std::string>& path = ExecutablePathOverride())
        return *path;
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

void SetExecutablePath(std::optional<std::string> path)
{
    ExecutablePathOverride() = std::move(path);
}

std::string SettingsFileName()
{
    // The writability check runs again on every call.
    return SettingsFileName(PlacedExecutablePath());
}

std::string OpenFileListName()
{
    return OpenFileListName(PlacedExecutablePath());
}

FolderWritableCheck SetFolderWritableCheck(FolderWritableCheck check)
{
    return std::exchange(WritableCheckOverride(), std::move(check));
}

}  // namespace settings
