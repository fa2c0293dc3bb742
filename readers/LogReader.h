#pragma once
// What the two readers (becky, note) have beyond mailcut: the parts of a
// read that a reload uses on its own (readers/LogReload.h).
#include <cstdint>
#include <memory>

#include "model/mailcut.h"

class TextLineReader;

class LogReader : public mailcut {
public:
    LogReader() = default;
    explicit LogReader(const mailcut* family) : mailcut(family) {}

    // A fresh reader of this one's kind whose mails this log may take over
    // (mailcut::TakeOver).
    virtual std::unique_ptr<LogReader> NewOfFamily() const = 0;

    // Parses the lines of reader, which stands at offset from (0, or a
    // LogTail::Resume of an earlier read of the file: a line start with no
    // mail open), to its end into Mails. Returns where the reading last stood
    // between mails (LogTail::Resume; from when nowhere after it). After a
    // failed read of reader, no mail of its lines is kept open.
    virtual std::uint64_t ParseFrom(TextLineReader& reader, std::uint64_t from) = 0;
};

// The tail marks of a read whose text ended at textEnd (the file's size as it
// was opened, or just past its byte 26) and which last stood between mails at
// resume: the checksums are read from file (after its last line). Unknown (a
// reload then reads the log whole) when they cannot be read.
LogTail MakeLogTail(TextLineReader& file, std::uint64_t textEnd, bool endedByByte26, std::uint64_t resume);
