#pragma once
// The record of one mail. Every text is the raw code page 932 bytes of the
// log; nothing here is ever decoded.
#include <cstdint>
#include <string>

struct MailLoginfo {
    std::string Subject;     // subject header value, without the line end
    std::string Date;        // sortable date key built by the reader
    std::string From;        // sender header value, without the line end
    std::string Body;        // body lines, each with its line feed
    std::string MessageId;   // own id, without angle brackets
    std::string InReplyTo;   // id named by In-Reply-To, without brackets
    std::string References;  // first id named by References, without brackets
    std::int32_t Depth = 0;     // 0 for a thread root, parent's Depth + 1 for a reply
    std::int32_t ThreadNo = 0;  // 1 for the first thread in thread order, 2 for the next...

    // Orders by Date alone, as unsigned bytes; a proper prefix orders first.
    bool operator<(const MailLoginfo& other) const noexcept;
};
