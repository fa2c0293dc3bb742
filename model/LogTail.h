#pragma once
// What a read of a log leaves for a later reload of the same file: enough to
// tell a file that only grew (its writer appended mails) from one that was
// rewritten, and where to read on. The readers fill it (readers/LogReload.h
// reads the growth).
#include <cstdint>

struct LogTail {
    // The checked blocks: the first and the last this many bytes of the text.
    static constexpr std::uint64_t kCheckBlock = std::uint64_t(64) << 10;

    // Filled by a successful read; a log without it is always read again whole.
    bool Known = false;
    // Where the text ended: the file's size as it was read, or the offset
    // just past the byte 26 that ended it (nothing after that is ever read,
    // however the file grows).
    std::uint64_t TextEnd = 0;
    bool EndedByByte26 = false;
    // A line start at which the reader stood between mails: just past the
    // last terminator line that ended with a line feed (Becky "."), or the
    // last form-feed line that did (Notes), else 0. Everything from here on
    // may read otherwise once the file goes on: a Becky mail not yet
    // terminated was dropped, one whose "." had no line feed yet may go on,
    // a Notes document the end of the file closed may go on. A reload of a
    // grown file reads from here, and the mails that start here or later are
    // read again.
    std::uint64_t Resume = 0;
    // Keyed hashes (model/ThreadIdHash.h: SipHash-1-3, its key drawn once per
    // process) of the first and of the last kCheckBlock bytes before
    // TextEnd (the same bytes when the text is shorter).
    std::uint64_t HeadSum = 0;
    std::uint64_t TailSum = 0;
};
