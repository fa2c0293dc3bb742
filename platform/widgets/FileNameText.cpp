/*
 * Cuts the file-name part from a path's bytes and decodes it by PathText's rule.
 */
#include "platform/widgets/FileNameText.h"

#include "platform/core/FileName.h"
#include "platform/qt/PathText.h"

namespace platform {

QString FileNameText(std::string_view path)
{
    return PathText(ExtractFileName(path));
}

}  // namespace platform
