#pragma once
// Reader of Becky logs: mails one after another, each closed by a line that
// is exactly ".". Six header values are taken per mail (subject, date,
// sender and three message ids), a fixed list of other headers is dropped
// before the body, and every other line up to the terminator is the body.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/LogReader.h"

class TextLineReader;

class becky : public LogReader {
public:
    // One line buffer of this size: lines come in pieces of at most 4095
    // bytes, and a piece "." ends a mail wherever the line was cut.
    static constexpr std::size_t kLineBuffer = 4096;

    becky();
    // A reader whose mails go to family's log (the second half of a file
    // read on two cores, the tail of a reload).
    explicit becky(const mailcut* family);
    ~becky() override;

    std::unique_ptr<LogReader> NewOfFamily() const override;
    std::uint64_t ParseFrom(TextLineReader& reader, std::uint64_t from) override;

    // Appends the file's complete mails to Mails in file order. Returns false,
    // appending nothing and showing nothing more, when the file cannot be
    // opened or a read of it fails (ReadError tells why).
    bool Read(std::string fileName) override;

    // Handles one line (its text up to a NUL byte, with its line feed when
    // it has one) against the state of the mail being assembled; a line that
    // is exactly "." and a line feed stores the mail if it is complete.
    void ParseLine(std::string_view line);

    // The sortable date key "yyyy/mm/dd time" of a whole "Date:" line.
    std::string MakeDate(std::string_view line) const;

    // The first bracketed id after the first occurrence of name (ASCII case
    // ignored) in line; empty when there is none. A "<" without a ">" after
    // it shows "これはだめ" and gives empty.
    std::string ExtractId(std::string_view line, std::string_view name) const;

    // The name tables, filled by the constructor and never changed.
    const std::vector<std::string> TakenHeaders;      // "Date:", "From:", "Subject:", "In-Reply-To:", "Message-Id:"
    const std::vector<std::string> ReferencesHeader;  // "References:"
    const std::vector<std::string> MonthNames;        // "Jan" .. "Dec"
    const std::vector<std::string> IgnoredHeaders;    // 27 names, compared exactly

private:
    // Parses the lines of reader, which starts at offset from (0, or just
    // after a terminator line), into Mails.
    void ReadLines(TextLineReader& reader, std::uint64_t from);
    void MakeDateTo(std::string_view line, std::string& out) const;
    void ExtractIdTo(std::string_view line, std::string_view name, std::string& out) const;
    void EndOfMail();
    void ClearMail();

    // For each first byte, the ignored names that begin with it (indexes
    // into IgnoredHeaders, in table order), so a header line is compared
    // with those few only.
    std::array<std::vector<std::uint8_t>, 256> ignoredByFirstByte_;

    // The mail being assembled: six texts here (they keep their capacity
    // from mail to mail), the body as the open text of Texts.
    std::string subject_, date_, from_, messageId_, inReplyTo_, references_;
    bool takenSubject_ = false;
    bool takenReferences_ = false;
    bool takenInReplyTo_ = false;
    bool takenMessageId_ = false;
    bool takenDate_ = false;
    bool takenFrom_ = false;
    bool inBody_ = false;
    // The current mail's first byte in the file, and the end of the line
    // being parsed (both counting CRs).
    std::uint64_t mailStart_ = 0;
    std::uint64_t lineEnd_ = 0;
    // Just past the last terminator line with a line feed (LogTail::Resume).
    std::uint64_t resume_ = 0;
};
