#pragma once
// The record of one mail. Every text is the raw code page 932 bytes of the
// log, held by the TextArena of the log that owns the record; nothing here
// is ever decoded.
#include <cstdint>

#include "model/MailText.h"

struct MailLoginfo {
    MailText Subject;     // subject header value, without the line end
    MailText Date;        // sortable date key built by the reader
    MailText From;        // sender header value, without the line end
    MailText Body;        // body lines, each with its line feed
    MailText MessageId;   // own id, without angle brackets
    MailText InReplyTo;   // id named by In-Reply-To, without brackets
    MailText References;  // first id named by References, without brackets
    std::int32_t Depth = 0;     // 0 for a thread root, parent's Depth + 1 for a reply
    std::int32_t ThreadNo = 0;  // 1 for the first thread in thread order, 2 for the next...
    // Where the mail stands in its log file: the offset of its first line
    // and the offset just past its terminator line (Becky "." line, Notes
    // form-feed line; for a Notes document the end of the text closed, the
    // file's end or just past the byte 26 that ended the text).
    std::uint64_t RangeStart = 0;
    std::uint64_t RangeEnd = 0;

    // Orders by Date alone, as unsigned bytes; a proper prefix orders first.
    bool operator<(const MailLoginfo& other) const noexcept;
};
