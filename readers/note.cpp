#include "readers/note.h"
#include "platform/core/ByteRules.h"

#include <cstring>
#include <utility>

#include "readers/TextLineReader.h"

namespace {

bool BeginsWith(const char* text, std::size_t len, std::string_view name)
{
    return len >= name.size() && std::memcmp(text, name.data(), name.size()) == 0;
}

using platform::IsAsciiDigit;

// First position at or after from where name stands, ASCII letters compared
// without regard to case; len when there is none.
std::size_t FindNoCase(const char* text, std::size_t len, std::size_t from, std::string_view name)
{
    const std::size_t at = platform::FindNoCase(std::string_view(text, len), name, from);
    return at == std::string_view::npos ? len : at;
}

}  // namespace

note::note() : note(nullptr) {}

note::note(const mailcut* family) : LogReader(family)
{
    itemNames_ = {"PostedDate:", "From:", "Subject:", "Message-Id:",
                  "In-Reply-To:", "$AdditionalHeaders:", "$Revisions:", "BlindCopyTo:"};
}

note::~note() = default;

std::unique_ptr<LogReader> note::NewOfFamily() const { return std::make_unique<note>(this); }

bool note::Read(std::string fileName)
{
    const ReadStart start = BeginRead();
    TextLineReader reader;
    reader.SetProgress(&Progress());
    if (!reader.Open(fileName.c_str()))
        return FailRead(start, reader.ErrorText());
    const std::uint64_t resume = ParseFrom(reader, 0);
    // A failed read is not the end of the file: none of its mails count.
    if (reader.Failed())
        return FailRead(start, reader.ErrorText());
    Stamp = {reader.FileSize(), reader.FileModifiedTime()};
    SetTail(MakeLogTail(reader, reader.EndedByByte26() ? reader.Byte26At() + 1 : reader.FileSize(),
                       reader.EndedByByte26(), resume));
    reader.Close();
    return true;
}

std::uint64_t note::ParseFrom(TextLineReader& reader, std::uint64_t from)
{
    lineEnd_ = from;
    resume_ = from;
    lineFeed_ = false;
    ParseLine(StartMarker.data(), StartMarker.size());
    char buf[kLineBufferSize];
    std::size_t len = 0;
    while (reader.ReadLine(buf, sizeof buf, len)) {
        lineEnd_ = reader.Offset();
        lineFeed_ = buf[len - 1] == '\n';
        ParseLine(buf, len);
    }
    lineFeed_ = false;
    if (reader.Failed()) {
        ClearDocument();
        return resume_;
    }
    // The end of the text: the end of the file, or the byte 26 that ended
    // it (Offset stays there; what follows it is never read, however long
    // it is). A document it closes ends there, without the byte 26.
    lineEnd_ = reader.Offset();
    // A document whose "$Revisions:" line was seen is closed by the end of
    // the text as by a form-feed line; anything earlier is dropped.
    if (inBody_)
        StoreDocument();
    ClearDocument();
    return resume_;
}

void note::ClearDocument()
{
    subject_.clear();
    date_.clear();
    from_.clear();
    Texts.Discard();
    messageId_.clear();
    inReplyTo_.clear();
    additionalHeadersTaken_ = subjectTaken_ = dateTaken_ = fromTaken_ = inBody_ = false;
    docStart_ = lineEnd_;  // the next document starts after the line that ended this one
    // After a whole line nothing of the document is open: a read from here
    // on reads the rest as this reading does.
    if (lineFeed_)
        resume_ = lineEnd_;
}

void note::StoreDocument()
{
    AppendMail(subject_, date_, from_, messageId_, inReplyTo_, {}, docStart_, lineEnd_);
    ClearDocument();
}

std::string_view note::ValueFrom(const char* text, std::size_t textLen, std::size_t pos)
{
    std::size_t end = textLen;
    if (end > 0 && text[end - 1] == '\n')
        --end;
    if (pos >= end)
        return {};
    return {text + pos, end - pos};
}

// "yy/..." gets its century (00-49: 20, 50-99: 19), "yyyy/..." stays as it
// is, anything else gets "19" in front.
std::string note::MakeDate(std::string_view v)
{
    if (v.size() >= 5 && IsAsciiDigit(v[0]) && IsAsciiDigit(v[1]) && IsAsciiDigit(v[2]) && IsAsciiDigit(v[3]) && v[4] == '/')
        return std::string(v);
    std::string date;
    date.reserve(v.size() + 2);
    if (v.size() >= 3 && IsAsciiDigit(v[0]) && IsAsciiDigit(v[1]) && v[2] == '/')
        date = v[0] < '5' ? "20" : "19";
    else
        date = "19";
    date.append(v);
    return date;
}

std::string note::ExtractId(const char* line, std::size_t len, std::string_view name) const
{
    const std::size_t at = FindNoCase(line, len, 0, name);
    if (at >= len)
        return {};
    const void* lt = std::memchr(line + at, '<', len - at);
    if (lt == nullptr)
        return {};
    const char* open = static_cast<const char*>(lt) + 1;
    const void* gt = std::memchr(open, '>', static_cast<std::size_t>(line + len - open));
    if (gt == nullptr)
        return {};
    std::string id(open, static_cast<const char*>(gt));
    for (char& c : id)
        if (c == '\0')
            c = '\t';
    return id;
}

void note::ParseLine(const char* line, std::size_t len)
{
    // Every line but the additional-headers item ends at its first NUL byte.
    const void* nul = std::memchr(line, '\0', len);
    const std::size_t textLen = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line) : len;

    if (BeginsWith(line, textLen, StartMarker)) {
        ClearDocument();
        return;
    }
    if (!additionalHeadersTaken_ && BeginsWith(line, textLen, itemNames_[AdditionalHeaders])) {
        messageId_ = ExtractId(line, len, itemNames_[MessageId]);
        inReplyTo_ = ExtractId(line, len, itemNames_[InReplyTo]);
        additionalHeadersTaken_ = true;
        return;
    }
    if (!subjectTaken_ && BeginsWith(line, textLen, itemNames_[Subject])) {
        subject_ = ValueFrom(line, textLen, 10);
        subjectTaken_ = true;
        return;
    }
    if (!dateTaken_ && BeginsWith(line, textLen, itemNames_[PostedDate])) {
        date_ = MakeDate(ValueFrom(line, textLen, 13));
        dateTaken_ = true;
        return;
    }
    if (!fromTaken_ && BeginsWith(line, textLen, itemNames_[From])) {
        from_ = ValueFrom(line, textLen, 6);
        fromTaken_ = true;
        return;
    }
    if (BeginsWith(line, textLen, itemNames_[Revisions])) {
        inBody_ = true;
        return;
    }
    if (!inBody_) {
        // A form feed before "$Revisions:" ends a document that is not one:
        // none of its items may pass to the next document.
        if (textLen > 0 && line[0] == '\f')
            ClearDocument();
        return;
    }
    if (BeginsWith(line, textLen, itemNames_[BlindCopyTo]))
        return;
    if (textLen > 0 && line[0] == '\f') {
        StoreDocument();
        return;
    }
    Texts.Append(std::string_view(line, textLen));
}
