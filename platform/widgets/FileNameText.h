#pragma once
// The file-name part of a path (bytes as the system gave them), decoded for
// a caption or a file-list line.
#include <string_view>

#include <QString>

namespace platform {

QString FileNameText(std::string_view path);

}  // namespace platform
