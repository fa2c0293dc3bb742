/*
 * folder_ is declared before path_, so the folder exists when Put writes "file".
 */
#include "tests/Utils/TempFile.h"

namespace testutils {

TempFile::TempFile(const std::string& bytes) : folder_("tavix-file"), path_(folder_.Put("file", bytes)) {}

}  // namespace testutils
