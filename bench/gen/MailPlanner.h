#pragma once
// Plans the mails of a generated log, independent of the file format: ids,
// thread links, dates, subjects, senders and body sizes. Both format writers
// take their mails from here, so both formats get the same thread shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LogGenerator.h"
#include "Rng.h"

struct PlannedMail {
    std::string messageId;    // without brackets; unique in the log
    std::string inReplyTo;    // without brackets; empty: no In-Reply-To header
    std::string references;   // "<a> <b> ..." oldest first; empty: no References header
    std::int64_t time = 0;    // seconds since 1970-01-01 UTC
    int tzMinutes = 540;      // offset of the writer's time zone
    bool hasSubject = true;   // false: no Subject header at all
    std::string subject;      // Shift-JIS bytes, may be empty
    std::string fromName;     // Shift-JIS bytes, may be empty
    std::string fromAddr;
    std::string toAddr;
    std::size_t bodyBytes = 0;
    bool quote = false;       // a reply that quotes its parent
    bool longLine = false;    // body holds one line of several KB
    int depth = 0;            // 0 for a thread start
};

class MailPlanner {
public:
    explicit MailPlanner(const GenOptions& opt);
    void Next(PlannedMail& m);
    Rng& Random() { return rng_; }

private:
    struct Past {
        std::string id;
        std::string rootSubject;
        std::string references;
        std::int64_t time = 0;
        int depth = 0;
    };

    GenOptions opt_;
    Rng rng_;
    std::uint64_t seq_ = 0;
    std::int64_t clock_;
    std::vector<Past> past_;  // ring of recent mails that replies may answer
};

// Broken-down civil time of t shifted by tzMinutes; wday 0 = Sunday.
struct CivilTime {
    int year, month, day, hour, minute, second, wday;
};
CivilTime ToCivil(std::int64_t t, int tzMinutes);
