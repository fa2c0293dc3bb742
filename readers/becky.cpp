#include "readers/becky.h"
#include "platform/core/ByteRules.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

#include "platform/core/Message.h"
#include "readers/LogSplit.h"
#include "readers/TextLineReader.h"

namespace {

// Indexes into the taken-headers table.
enum Taken { kDate, kFrom, kSubject, kInReplyTo, kMessageId };

// Header names are compared without regard to the case of ASCII letters.
using platform::FindNoCase;
using platform::StartsWithNoCase;

// The line without its line feed.
std::string_view WithoutLf(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

constexpr bool IsDigit(char c) { return platform::IsAsciiDigit(c); }
constexpr bool IsLetter(char c) { return platform::IsAsciiLetter(c); }
inline bool IsWs(char c) { return c == ' ' || c == '\t'; }

// RFC 5322: two-digit years 00-49 are 20xx, 50-99 are 19xx.
const char* Century(char tens, char ones)
{
    return (IsDigit(tens) && IsDigit(ones) && tens <= '4') ? "20" : "19";
}

// The value of a "Date:" line read tolerantly:
//   WS* [DAYNAME "," WS*] DAY WS+ MONTH WS+ YEAR WS+ TIME
struct DateParts {
    std::string_view day, month, year, time;
};

bool ParseRfcDate(std::string_view v, DateParts& d)
{
    std::size_t i = 0;
    const std::size_t n = v.size();
    auto skipWs = [&] {
        const std::size_t s = i;
        while (i < n && IsWs(v[i]))
            ++i;
        return i - s;
    };
    auto run = [&](bool (*pred)(char)) {
        const std::size_t s = i;
        while (i < n && pred(v[i]))
            ++i;
        return v.substr(s, i - s);
    };
    skipWs();
    if (i < n && IsLetter(v[i])) {
        run(IsLetter);
        if (i >= n || v[i] != ',')
            return false;
        ++i;
        skipWs();
    }
    d.day = run(IsDigit);
    if (d.day.empty() || d.day.size() > 2 || skipWs() == 0)
        return false;
    d.month = run(IsLetter);
    if (d.month.size() != 3 || skipWs() == 0)
        return false;
    d.year = run(IsDigit);
    if ((d.year.size() != 2 && d.year.size() != 4) || skipWs() == 0)
        return false;
    const std::size_t s = i;
    while (i < n && !IsWs(v[i]))
        ++i;
    d.time = v.substr(s, i - s);
    return !d.time.empty();
}

// Where the text of a file read to its end ended.
std::uint64_t TextEndOf(const TextLineReader& reader)
{
    return reader.EndedByByte26() ? reader.Byte26At() + 1 : reader.FileSize();
}

}  // namespace

becky::becky() : becky(nullptr) {}

becky::becky(const mailcut* family)
    : LogReader(family),
      TakenHeaders{"Date:", "From:", "Subject:", "In-Reply-To:", "Message-Id:"},
      ReferencesHeader{"References:"},
      MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      IgnoredHeaders{"$Revisions:", "BlindCopyTo:", "Categories:", "SMTPOriginator:", "SendTo:", "$UpdatedBy:",
                     "RouteServers:", "RouteTimes:", "DeliveredDate:", "$Orig:", "$AdditionalHeaders:", "ReplyTo:",
                     "$FILE:", "X-", "Return-Path", "Received", "Mime-Version", "References", "Content-Type",
                     "Content-Transfer-Encoding", "Sender", "Precedence", "Status:R", "Organization:",
                     "MIME-Version:", "To:", "Reply-To:"}
{
    for (std::size_t i = 0; i < IgnoredHeaders.size(); ++i)
        ignoredByFirstByte_[static_cast<unsigned char>(IgnoredHeaders[i][0])].push_back(static_cast<std::uint8_t>(i));
}

becky::~becky() = default;

std::unique_ptr<LogReader> becky::NewOfFamily() const { return std::make_unique<becky>(this); }

std::uint64_t becky::ParseFrom(TextLineReader& reader, std::uint64_t from)
{
    ReadLines(reader, from);
    return resume_;
}

bool becky::Read(std::string fileName)
{
    const ReadStart start = BeginRead();
    TextLineReader reader;
    reader.SetProgress(&Progress());
    if (!reader.Open(fileName.c_str()))
        return FailRead(start, reader.ErrorText());
    std::optional<std::uint64_t> split;
    if (reader.FileSize() >= TwoCoresFrom && reader.FileSize() >= 2) {
        split = readers::FindBeckySplit(fileName, reader.FileSize());
        if (split && *split >= reader.FileSize())
            split.reset();
    }
    if (!split) {
        ReadLines(reader, 0);
        // A failed read is not the end of the file: none of its mails count.
        if (reader.Failed())
            return FailRead(start, reader.ErrorText());
        Stamp = {reader.FileSize(), reader.FileModifiedTime()};
        SetTail(MakeLogTail(reader, TextEndOf(reader), reader.EndedByByte26(), resume_));
        return true;
    }

    // The second half on a thread of its own, into a log of this one's
    // family; its messages are kept and told after the first half's.
    becky second(this);
    const std::uint64_t fileSize = reader.FileSize();
    std::atomic<std::uint64_t> secondRead{0};
    std::atomic<bool> stop{false};
    bool secondFailed = false;
    std::string secondError;
    bool secondByte26 = false;
    std::uint64_t secondEnd = fileSize;
    std::vector<std::string> secondMessages;
    std::exception_ptr secondThrew;
    std::atomic<bool> secondDone{false};
    std::thread aside([&] {
        try {
            platform::MessageCapture messages;
            TextLineReader tail;
            tail.CountInto(&secondRead);
            tail.StopWhen(&stop);
            if (tail.Open(fileName.c_str()) && tail.Seek(*split)) {
                // To the size the file had when the first half opened it.
                tail.SetEnd(fileSize);
                second.ReadLines(tail, *split);
            }
            secondFailed = tail.Failed();
            secondError = tail.ErrorText();
            secondByte26 = tail.EndedByByte26();
            if (secondByte26)
                secondEnd = tail.Byte26At() + 1;
            secondMessages = std::move(messages.Texts);
        } catch (...) {
            secondThrew = std::current_exception();
        }
        secondDone.store(true, std::memory_order_release);
    });
    // However this scope is left (a cancel throws from the first half's
    // reading), the second half stops and its thread is joined.
    struct Join {
        std::thread& thread;
        std::atomic<bool>& stop;
        ~Join()
        {
            stop.store(true, std::memory_order_relaxed);
            thread.join();
        }
    };
    {
        Join join{aside, stop};
        reader.SetEnd(*split);
        reader.ReportWith(&secondRead);
        ReadLines(reader, 0);
        if (!reader.Failed() && !reader.EndedByByte26() && reader.Offset() == *split) {
            // The first half read to its end: the second half counts. Its
            // end is awaited here, its progress shown and a cancel heard.
            while (!secondDone.load(std::memory_order_acquire)) {
                Progress().Advance(*split + secondRead.load(std::memory_order_relaxed));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
    if (secondThrew)
        std::rethrow_exception(secondThrew);
    if (reader.Failed())
        return FailRead(start, reader.ErrorText());
    if (!reader.EndedByByte26() && reader.Offset() == *split) {
        // Else a byte 26 ended the text in the first half (or the file
        // ended early): nothing after it counts.
        if (secondFailed)
            return FailRead(start, secondError);
        TakeOver(second);
        for (const std::string& text : secondMessages)
            platform::ShowMessage(text);
        Stamp = {reader.FileSize(), reader.FileModifiedTime()};
        SetTail(MakeLogTail(reader, secondEnd, secondByte26, second.resume_));
        return true;
    }
    Stamp = {reader.FileSize(), reader.FileModifiedTime()};
    // The first half ended at a byte 26 (an early end of it would leave the
    // tail unknown: a reload then reads the log whole).
    SetTail(reader.EndedByByte26() ? MakeLogTail(reader, TextEndOf(reader), true, resume_) : LogTail{});
    return true;
}

void becky::ReadLines(TextLineReader& reader, std::uint64_t from)
{
    lineEnd_ = from;
    resume_ = from;
    ClearMail();
    char buf[kLineBuffer];
    std::size_t len = 0;
    while (reader.ReadLine(buf, sizeof buf, len)) {
        lineEnd_ = reader.Offset();
        // A one-byte piece without a line feed can only be the file's last
        // line (the end of the file or a byte 26 came next): a lone "."
        // there ends its mail like any terminator.
        if (len == 1 && buf[0] == '.') {
            EndOfMail();
            continue;
        }
        // A NUL byte ends the text of a line; what follows it is not seen.
        ParseLine(std::string_view(buf, reader.TextLength()));
    }
    // A mail that no terminator closed is dropped.
    ClearMail();
}

void becky::ParseLine(std::string_view line)
{
    // The six taken headers, each at most once per mail, before and inside
    // the body; the first byte picks the one name that can match. (A line
    // whose text is empty, a NUL at its start, is body text like any other.)
    switch (line.empty() ? 0 : platform::FoldAscii(static_cast<unsigned char>(line[0]))) {
    case 's':
        if (!takenSubject_ && StartsWithNoCase(line, TakenHeaders[kSubject])) {
            subject_.assign(WithoutLf(line.substr(TakenHeaders[kSubject].size())));
            takenSubject_ = true;
            return;
        }
        break;
    case 'r':
        if (!takenReferences_ && StartsWithNoCase(line, ReferencesHeader[0])) {
            ExtractIdTo(line, ReferencesHeader[0], references_);
            takenReferences_ = true;
            return;
        }
        break;
    case 'i':
        if (!takenInReplyTo_ && StartsWithNoCase(line, TakenHeaders[kInReplyTo])) {
            ExtractIdTo(line, TakenHeaders[kInReplyTo], inReplyTo_);
            takenInReplyTo_ = true;
            return;
        }
        break;
    case 'm':
        if (!takenMessageId_ && StartsWithNoCase(line, TakenHeaders[kMessageId])) {
            ExtractIdTo(line, TakenHeaders[kMessageId], messageId_);
            takenMessageId_ = true;
            return;
        }
        break;
    case 'd':
        if (!takenDate_ && StartsWithNoCase(line, TakenHeaders[kDate])) {
            MakeDateTo(line, date_);
            takenDate_ = true;
            return;
        }
        break;
    case 'f':
        if (!takenFrom_ && StartsWithNoCase(line, TakenHeaders[kFrom])) {
            from_.assign(WithoutLf(line.substr(TakenHeaders[kFrom].size())));
            takenFrom_ = true;
            return;
        }
        break;
    default:
        break;
    }
    // Ignored headers, compared exactly, only before the body.
    if (!inBody_ && !line.empty()) {
        for (const std::uint8_t i : ignoredByFirstByte_[static_cast<unsigned char>(line[0])]) {
            const std::string& name = IgnoredHeaders[i];
            if (line.size() >= name.size() && std::memcmp(line.data(), name.data(), name.size()) == 0)
                return;
        }
    }
    if (line.size() == 2 && line[0] == '.' && line[1] == '\n') {
        EndOfMail();
        // A line start with no mail open: a read from here on reads the
        // rest as this reading does.
        resume_ = lineEnd_;
        return;
    }
    inBody_ = true;
    Texts.Append(line);
}

std::string becky::MakeDate(std::string_view line) const
{
    std::string out;
    MakeDateTo(line, out);
    return out;
}

void becky::MakeDateTo(std::string_view line, std::string& out) const
{
    out.clear();
    line = WithoutLf(line);
    const std::string_view value = line.size() > 5 ? line.substr(5) : std::string_view();

    auto appendMonth = [&](std::string_view month) {
        for (std::size_t m = 0; m < MonthNames.size(); ++m) {
            if (month == MonthNames[m]) {
                out += static_cast<char>('0' + (m + 1) / 10);
                out += static_cast<char>('0' + (m + 1) % 10);
                return;
            }
        }
        out.append(month);
    };

    DateParts d;
    if (ParseRfcDate(value, d)) {
        if (d.year.size() == 2)
            out += Century(d.year[0], d.year[1]);
        out.append(d.year);
        out += '/';
        appendMonth(d.month);
        out += '/';
        if (d.day.size() == 1)
            out += '0';
        out.append(d.day);
        out += ' ';
        out.append(d.time);
        return;
    }

    // Any other shape: fixed byte positions from the "D" of "Date:"; bytes
    // that a short line lacks are left out of the key.
    const std::size_t n = line.size();
    auto take = [&](std::size_t pos, std::size_t count) {
        if (pos >= n)
            return std::string_view();
        return line.substr(pos, count);
    };
    auto skipBlanks = [&](std::size_t pos) {
        while (pos < n && line[pos] == ' ')
            ++pos;
        return pos;
    };
    const std::size_t p = (n > 5 && IsDigit(line[5])) ? 5 : 10;
    const std::string_view day = take(p, 2);
    std::size_t i = skipBlanks(p + 2);
    const std::string_view month = take(i, 3);
    i = skipBlanks(i + 3);
    const std::string_view two = take(i, 2);
    std::string_view year;
    if (i + 2 < n && line[i + 2] == ' ') {
        out += Century(two[0], two[1]);
        year = two;
        i += 3;
    } else {
        year = take(i, 4);
        i += 5;
    }
    i = skipBlanks(i);
    std::size_t e = i;
    while (e < n && line[e] != ' ')
        ++e;
    const std::string_view time = take(i, e - i);

    out.append(year);
    out += '/';
    appendMonth(month);
    out += '/';
    out.append(day);
    out += ' ';
    out.append(time);
}

std::string becky::ExtractId(std::string_view line, std::string_view name) const
{
    std::string out;
    ExtractIdTo(line, name, out);
    return out;
}

void becky::ExtractIdTo(std::string_view line, std::string_view name, std::string& out) const
{
    out.clear();
    const std::size_t at = FindNoCase(line, name);
    if (at == std::string_view::npos)
        return;
    const std::size_t open = line.find('<', at);
    if (open == std::string_view::npos)
        return;
    const std::size_t close = line.find('>', open);
    if (close == std::string_view::npos) {
        platform::ShowMessage("これはだめ");
        return;
    }
    out.assign(line.substr(open + 1, close - open - 1));
}

void becky::EndOfMail()
{
    // A mail without a Message-Id or a Date line is not stored. A complete
    // one gets its body (built in the arena line by line) and copies of the
    // other six texts, all kept in the log's arena.
    if (takenMessageId_ && takenDate_) {
        AppendMail(subject_, date_, from_, messageId_, inReplyTo_, references_, mailStart_, lineEnd_);
    }
    ClearMail();
}

void becky::ClearMail()
{
    subject_.clear();
    date_.clear();
    from_.clear();
    messageId_.clear();
    inReplyTo_.clear();
    references_.clear();
    Texts.Discard();
    takenSubject_ = takenReferences_ = takenInReplyTo_ = takenMessageId_ = takenDate_ = takenFrom_ = false;
    inBody_ = false;
    mailStart_ = lineEnd_;  // the next mail starts after the line that ended this one
}
