#pragma once
// Paths between Qt's texts and the core, whose paths are UTF-8 on Windows
// (opened through the wide API) and the system's file-name bytes elsewhere.
#include <string>
#include <string_view>

#include <QString>

namespace platform {

std::string CorePath(const QString& path);
QString PathText(std::string_view path);

}  // namespace platform
