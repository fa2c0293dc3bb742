/*
 * Tells whether a log file changed since it was read, and parses only its new part when it merely
 * grew. MakeLogTail records the text end, resume offset and checksums of the first and last
 * blocks. ReadGrowth compares size and modified time, then those checksums, and on a match parses
 * from the stored resume offset with a fresh reader of the same family, returning new marks for
 * the next check.
 */
#include "readers/LogReload.h"

#include <algorithm>

#include "readers/TextLineReader.h"

LogTail MakeLogTail(TextLineReader& file, std::uint64_t textEnd, bool endedByByte26, std::uint64_t resume)
{
    LogTail marks;
    marks.TextEnd = textEnd;
    marks.EndedByByte26 = endedByByte26;
    marks.Resume = resume;
    // A text shorter than kCheckBlock is summed whole, at head and tail alike.
    const std::uint64_t block = std::min(LogTail::kCheckBlock, textEnd);
    if (!file.Checksum(0, block, marks.HeadSum) || !file.Checksum(textEnd - block, block, marks.TailSum))
        return {};
    marks.Known = true;
    return marks;
}

namespace readers {

GrowthRead ReadGrowth(const LogReader& log, const std::string& path, WorkProgress& progress)
{
    GrowthRead growth;
    TextLineReader reader;
    reader.SetProgress(&progress);
    if (!reader.Open(path.c_str())) {
        growth.error = reader.ErrorText();
        return growth;
    }
    growth.stamp = {reader.FileSize(), reader.FileModifiedTime()};
    growth.file = reader.FileIdentity();
    const LogTail& was = log.Tail;
    // Same size and time with known marks: nothing is read.
    if (growth.stamp == log.Stamp && was.Known) {
        growth.kind = Growth::Unchanged;
        return growth;
    }
    // Only a larger file can hold all that was read and more.
    if (!was.Known || growth.stamp.Size <= log.Stamp.Size || was.TextEnd > log.Stamp.Size) {
        growth.kind = Growth::Rewritten;
        return growth;
    }
    const std::uint64_t block = std::min(LogTail::kCheckBlock, was.TextEnd);
    std::uint64_t head = 0, tail = 0;
    if (!reader.Checksum(0, block, head) || !reader.Checksum(was.TextEnd - block, block, tail)) {
        // A failed checksum with no error text is reported as the file having shrunk.
        growth.error = reader.ErrorText().empty() ? platform::kFileShrankText : reader.ErrorText();
        return growth;
    }
    growth.checkedBytes = 2 * block;
    if (head != was.HeadSum || tail != was.TailSum) {
        growth.kind = Growth::Rewritten;
        return growth;
    }
    growth.tail = log.NewOfFamily();
    if (was.EndedByByte26) {
        // Nothing after the byte 26 is ever read: no mail is added.
        growth.kind = Growth::Grew;
        growth.afterByte26 = true;
        growth.marks = was;
        return growth;
    }
    if (!reader.Seek(was.Resume)) {
        growth.tail.reset();
        growth.error = reader.ErrorText();
        return growth;
    }
    const std::uint64_t resume = growth.tail->ParseFrom(reader, was.Resume);
    growth.tailBytes = reader.BytesRead();
    if (reader.Failed()) {
        growth.tail.reset();
        growth.error = reader.ErrorText();
        return growth;
    }
    const bool byte26 = reader.EndedByByte26();
    // With a byte 26 the text ends just past it; otherwise at the file's present size.
    growth.marks = MakeLogTail(reader, byte26 ? reader.Byte26At() + 1 : reader.FileSize(), byte26, resume);
    growth.checkedBytes += 2 * std::min(LogTail::kCheckBlock, growth.marks.TextEnd);
    growth.tail->Stamp = growth.stamp;
    growth.tail->SetTail(growth.marks);
    growth.kind = Growth::Grew;
    return growth;
}

}  // namespace readers
