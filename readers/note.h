#pragma once
// Reader of the Notes structured-text export: every document is a run of
// item lines, a "$Revisions:" line, the body lines and a form-feed line.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "readers/LogReader.h"

class note : public LogReader {
public:
    // One line buffer of this size: lines come in pieces of at most 4095 bytes.
    static constexpr std::size_t kLineBufferSize = 4096;

    note();
    // A reader whose mails go to family's log (the tail of a reload).
    explicit note(const mailcut* family);
    ~note() override;

    std::unique_ptr<LogReader> NewOfFamily() const override;
    std::uint64_t ParseFrom(TextLineReader& reader, std::uint64_t from) override;

    // Appends the file's documents to Mails in file order. Returns false,
    // appending nothing and saying nothing, when the file cannot be opened
    // or a read of it fails (ReadError tells why).
    bool Read(std::string fileName) override;

    // Handles one line (len bytes, NUL bytes may stand inside it) against the
    // state of the current document.
    void ParseLine(const char* line, std::size_t len);

    // The bytes strictly between the first "<" after the first occurrence of
    // name in the additional-headers line and the first ">" after it; empty
    // when any of the three is missing. The name is found without regard to
    // the case of ASCII letters (mail header names are case-insensitive).
    // NUL bytes of the line count as tabs.
    std::string ExtractId(const char* line, std::size_t len, std::string_view name) const;

    // The item names, in table order.
    enum Item { PostedDate, From, Subject, MessageId, InReplyTo, AdditionalHeaders, Revisions, BlindCopyTo };
    const std::string& ItemName(Item item) const { return itemNames_[item]; }

private:
    void ClearDocument();
    void StoreDocument();
    // Bytes from position pos up to the end of the text, without a line feed
    // that ends it; empty when the text is shorter than pos.
    static std::string_view ValueFrom(const char* text, std::size_t textLen, std::size_t pos);
    static std::string MakeDate(std::string_view value);

    std::array<std::string, 8> itemNames_;

    // The document being assembled: five texts here, the body as the open
    // text of Texts.
    std::string subject_, date_, from_, messageId_, inReplyTo_;
    bool additionalHeadersTaken_ = false;
    bool subjectTaken_ = false;
    bool dateTaken_ = false;
    bool fromTaken_ = false;
    bool inBody_ = false;  // set by "$Revisions:"
    // The current document's first byte in the file, and the end of the
    // line being parsed (both counting CRs).
    std::uint64_t docStart_ = 0;
    std::uint64_t lineEnd_ = 0;
    // Whether the line being parsed ended with a line feed, and just past the
    // last such line that ended a document (LogTail::Resume).
    bool lineFeed_ = false;
    std::uint64_t resume_ = 0;
};
