#pragma once
// A file holding given bytes, alone in a fresh temporary folder, removed with
// it when the object goes. Its path is a core path.
#include <string>

#include "tests/Utils/TempFolder.h"

namespace testutils {

class TempFile {
public:
    explicit TempFile(const std::string& bytes);

    const std::string& Path() const { return path_; }

private:
    TempFolder folder_;
    std::string path_;
};

}  // namespace testutils
