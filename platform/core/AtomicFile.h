#pragma once
// Whole-file reading and atomic replacement, as the ini files use them.
// Paths are UTF-8 on Windows (wide API) and the system's bytes elsewhere.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The content of a regular file; empty when the file is missing, cannot be
// read or is no regular file (a FIFO under the name cannot hang us).
std::string ReadWholeFile(const std::string& path);

// Replaces the file's content with text so that the file is at every moment
// either the old one or the new one: text goes to a temporary file in the
// same folder, which is flushed to disk and then put in the old file's
// place in one step (rename(2); ReplaceFileW or MoveFileExW on Windows).
// A symbolic link keeps pointing at its (replaced) target. std::nullopt when
// done, else the reason of the failure; the temporary file is removed then.
std::optional<std::string> ReplaceFileContent(const std::string& path, const std::string& text);

// Writes text to a new file at path, or, when something stands there (or
// comes there meanwhile), at the first free one of its numbered names
// (NumberedFileName: "a_2.pdf", "a_3.pdf", ...): written and flushed under a
// temporary name in the same folder, then put in place without replacing
// anything (PlaceWithoutReplacing). The path the file took, or the reason
// of the failure (the temporary file removed then). A file saved where the
// user may already have one (an attachment) never destroys that one.
struct NewFileResult {
    std::string path;                  // the file's path when written
    std::optional<std::string> error;  // why not
};
NewFileResult WriteNewFile(const std::string& path, const std::string& text);

// The points between the steps of a replacement.
enum class ReplaceStep {
    TempWritten,  // the text is in the temporary file, not yet flushed
    TempFlushed,  // flushed and closed; the old file not yet replaced
};

// Test hooks. While set, every replacement fails after putting this many
// bytes into its temporary file (as a full disk would).
void SetReplaceFaultAfterBytes(std::optional<std::size_t> bytes);
// Called at each step; returning true makes the replacement fail there (the
// hook may as well end the process, as a crash or a power cut would).
// An empty function turns it off.
void SetReplaceStepHook(std::function<bool(ReplaceStep)> hook);

namespace detail {
std::optional<std::size_t> ReplaceFaultAfterBytes();
bool FailAtStep(ReplaceStep step);
}  // namespace detail

}  // namespace platform
