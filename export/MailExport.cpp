#include "export/MailExport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "message/Charset.h"
#include "message/MailShow.h"
#include "message/MimeMail.h"
#include "message/NotesDocument.h"
#include "message/SafeFileName.h"
#include "message/StoredMail.h"
#include "platform/core/FilePlace.h"
#include "platform/core/StreamedFile.h"

namespace mailexport {
namespace {

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The digits of a date key ("2003/02/03 09:12:34") as numbers; false when
// the key lacks any of year, month, day, hour, minute, second.
struct KeyTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool ParseKey(std::string_view key, KeyTime& t)
{
    std::string digits;
    for (char c : key)
        if (c >= '0' && c <= '9')
            digits += c;
    if (digits.size() < 14)
        return false;
    auto num = [&](std::size_t at, std::size_t n) { return std::stoi(digits.substr(at, n)); };
    KeyTime k{num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2)};
    if (k.month < 1 || k.month > 12 || k.day < 1 || k.day > 31 || k.hour > 23 || k.minute > 59 || k.second > 60)
        return false;
    t = k;
    return true;
}

// 0 = Sunday (days from civil, proleptic Gregorian).
int Weekday(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;  // days since 1970-01-01, a Thursday
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

// A range's bytes as lines without their line ends (CR LF or LF); the last
// line without a line feed counts as a line.
template <class Fn>
void ForEachLine(std::string_view bytes, Fn fn)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t lf = bytes.find('\n', at);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::size_t stop = end;
        if (stop > at && bytes[stop - 1] == '\r')
            --stop;
        fn(bytes.substr(at, stop - at));
        at = lf == std::string_view::npos ? bytes.size() : lf + 1;
    }
}

bool IsFromLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && line[i] == '>')
        ++i;
    return line.substr(i, 5) == "From ";
}

std::string JoinNames(const std::vector<message::MailAttachment>& list)
{
    std::string out;
    for (const message::MailAttachment& a : list) {
        if (!out.empty())
            out += "; ";
        out += a.fileName;
    }
    return out;
}

// The logs of an export, each opened once for all its mails.
class LogFiles {
public:
    message::StoredMailFile& For(const SourceLog* log)
    {
        std::unique_ptr<message::StoredMailFile>& file = files_[log];
        if (!file)
            file = std::make_unique<message::StoredMailFile>(log->path, log->stamp);
        return *file;
    }

private:
    std::unordered_map<const SourceLog*, std::unique_ptr<message::StoredMailFile>> files_;
};

// The mail's stored bytes, or the reason (result filled) why not.
bool ReadItem(const Item& item, LogFiles& logs, std::string& bytes, Result& result)
{
    message::StoredMail stored =
        logs.For(item.log).Read(item.mail->RangeStart, item.mail->RangeEnd, item.log->becky);
    if (stored.status == message::StoredStatus::Ok) {
        bytes = std::move(stored.bytes);
        return true;
    }
    result.errorPath = item.log->path;
    result.fault = stored.status == message::StoredStatus::Changed ? Fault::LogChanged : Fault::LogUnreadable;
    result.error = stored.status == message::StoredStatus::Changed ? std::string("has changed since it was read")
                                                                  : "cannot be read: " + stored.error;
    return false;
}

bool Fail(Result& result, const std::string& path, const std::optional<std::string>& reason)
{
    if (!reason)
        return false;
    result.errorPath = path;
    result.error = *reason;
    result.fault = Fault::Output;
    return true;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool PathExists(const std::string& path)
{
    return platform::KindOfPath(path) != platform::PathKind::Missing;
}

// An .eml file written under its temporary name, waiting for its own.
struct EmlFile {
    std::unique_ptr<platform::StreamedFile> file;
    std::string wanted;  // the name made from the mail
    std::string name;    // the name taken for it
};

// The mail parsed from its stored bytes, as ShowMail parses it.
message::ShownMail Parse(const Item& item, const std::string& bytes)
{
    const std::string_view mail = message::WithoutTerminator(bytes, item.log->becky);
    return item.log->becky ? message::ReadMimeMail(mail) : message::ReadNotesDocument(mail, item.mail->Body);
}

// The sender's address as a From line can carry it.
std::string SenderAddress(const message::ShownMail& mail)
{
    if (mail.from.empty())
        return {};
    return mail.from.front().address;
}

// Writes the .eml files into the folder target: all under temporary names,
// then flushed to disk at once, then each put under its name without
// replacing anything; a name another program took meanwhile gives way to
// the next free one.
void ExportEml(const std::vector<Item>& items, const std::string& target, LogFiles& logs, WorkProgress& progress,
               const Options& options, Result& result)
{
    if (!platform::IsFolder(target)) {
        result.errorPath = target;
        result.error = "is no folder";
        result.fault = Fault::Output;
        return;
    }
    NameTaker names([&](const std::string& name) { return PathExists(JoinPath(target, name)); });
    std::vector<EmlFile> files;  // all put in place at the end
    files.reserve(items.size());
    std::string bytes;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ReadItem(items[i], logs, bytes, result))
            return;
        const message::ShownMail shown = Parse(items[i], bytes);
        EmlFile eml;
        eml.wanted = EmlFileName(std::string_view(items[i].mail->Date), shown.subject);
        eml.name = names.Take(eml.wanted);
        const std::string path = JoinPath(target, eml.name);
        eml.file = std::make_unique<platform::StreamedFile>();
        if (Fail(result, path,
                 eml.file->Open(path, platform::StreamedFile::Target::New, platform::StreamedFile::Sync::Later)) ||
            Fail(result, path, eml.file->Write(EmlBytes(bytes, items[i].log->becky))) ||
            Fail(result, path, eml.file->Close()))
            return;
        files.push_back(std::move(eml));
        if (options.afterMail)
            options.afterMail(i + 1);
        progress.Advance(i + 1);
    }
    // One flush for the whole batch (a flush per file costs a disk round
    // trip each) before any file takes its name.
    if (!files.empty() && Fail(result, target, platform::SyncFilesIn(target)))
        return;
    for (EmlFile& eml : files) {
        for (;;) {
            const std::string path = JoinPath(target, eml.name);
            std::string error;
            const platform::Placed placed = eml.file->CommitAsNew(path, &error);
            if (placed == platform::Placed::Done)
                break;
            if (placed == platform::Placed::Failed) {
                Fail(result, path, error);
                return;  // the files not yet in place go with their objects
            }
            eml.name = names.Take(eml.wanted);  // taken meanwhile by someone else
        }
    }
    platform::SyncFolder(target);  // the names; a failure here loses no file
    result.mails = items.size();
}

}  // namespace

std::string EmlBytes(std::string_view stored, bool becky)
{
    const std::string_view mail = message::WithoutTerminator(stored, becky);
    std::string out;
    out.reserve(mail.size() + mail.size() / 32 + 2);
    ForEachLine(mail, [&](std::string_view line) {
        out.append(line);
        out += "\r\n";
    });
    return out;
}

std::string EmlFileName(std::string_view dateKey, std::string_view subject)
{
    KeyTime t;
    std::string date = "nodate";
    if (ParseKey(dateKey, t)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month, t.day, t.hour, t.minute,
                      t.second);
        date = buf;
    }
    // Folder separators are part of a subject, not folders: keep the words.
    std::string flat(subject);
    for (char& c : flat)
        if (c == '/' || c == '\\')
            c = '_';
    // Cut here, between characters: SafeFileName's own cut would keep a
    // part of the subject after a dot as if it were an extension.
    std::string safe = message::SafeFileName(flat, "", std::string::npos);
    if (safe.size() > kMaxEmlSubjectBytes) {
        std::size_t cut = kMaxEmlSubjectBytes;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
            --cut;
        safe.resize(cut);
    }
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
    if (safe.empty())
        safe = "no-subject";
    return date + "_" + safe + ".eml";
}

std::string NameTaker::Take(const std::string& name)
{
    // Each name remembers the number to try next, so a thousand mails of
    // one name cost a thousand looks, not half a million.
    unsigned& next = next_[AsciiLower(name)];
    for (unsigned n = std::max(next, 1u);; ++n) {
        const std::string candidate = platform::NumberedFileName(name, n);
        const std::string key = AsciiLower(candidate);
        if (taken_.count(key) || (exists_ && exists_(candidate)))
            continue;
        taken_.insert(key);
        next = n + 1;
        return candidate;
    }
}

std::string MboxFromLine(std::string_view address, std::string_view dateKey)
{
    std::string who(address);
    bool usable = !who.empty();
    for (unsigned char c : who)
        if (c <= ' ' || c == 0x7F)
            usable = false;
    if (!usable)
        who = "MAILER-DAEMON";
    KeyTime t;
    ParseKey(dateKey, t);  // the epoch when the key has no whole date
    static const std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %04d", kDays[static_cast<std::size_t>(Weekday(t.year, t.month, t.day))],
                  kMonths[static_cast<std::size_t>(t.month - 1)], t.day, t.hour, t.minute, t.second, t.year % 10000);
    return "From " + who + " " + buf + "\n";
}

void AppendMboxMessage(std::string& out, std::string_view fromLine, std::string_view mail)
{
    out.append(fromLine);
    ForEachLine(mail, [&](std::string_view line) {
        if (IsFromLine(line))
            out += '>';
        out.append(line);
        out += '\n';
    });
    out += '\n';
}

std::string CsvField(std::string_view input)
{
    // A cell that a spreadsheet would take as a formula (a subject such as
    // "=HYPERLINK(...)" written by a sender) is kept as text.
    std::string guarded;
    if (!input.empty() && std::string_view("=+-@\t\r").find(input.front()) != std::string_view::npos)
        guarded = "'";
    guarded += input;
    const std::string_view text = guarded;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvRecord(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += CsvField(fields[i]);
    }
    out += "\r\n";
    return out;
}

std::string CsvHead()
{
    return "\xEF\xBB\xBF" + CsvRecord({"ログファイル", "スレッド番号", "深さ", "日付", "差出人", "宛先", "件名", "添付ファイル"});
}

Result Export(const std::vector<Item>& items, Format format, const std::string& target, WorkProgress& progress,
              const Options& options)
{
    Result result;
    LogFiles logs;
    progress.SetSteps(1);
    try {
        progress.StartStep(0, items.size());
        if (format == Format::Eml) {
            ExportEml(items, target, logs, progress, options, result);
            return result;
        }

        const platform::PathKind kind = platform::KindOfPath(target);
        if (kind == platform::PathKind::Folder || kind == platform::PathKind::SymbolicLink ||
            kind == platform::PathKind::Other) {
            result.errorPath = target;
            result.error = platform::NotRegularFileText(kind);
            result.fault = Fault::Target;
            return result;
        }
        platform::StreamedFile file;
        if (Fail(result, target, file.Open(target)))
            return result;
        std::string chunk;
        if (format == Format::Csv)
            chunk = CsvHead();
        std::string bytes;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (!ReadItem(item, logs, bytes, result))
                return result;
            const message::ShownMail m = Parse(item, bytes);
            if (format == Format::Mbox) {
                AppendMboxMessage(chunk, MboxFromLine(SenderAddress(m), std::string_view(item.mail->Date)),
                                  message::WithoutTerminator(bytes, item.log->becky));
            } else {
                chunk += CsvRecord({message::ValidUtf8(item.log->path), std::to_string(item.mail->ThreadNo),
                                    std::to_string(item.mail->Depth), message::ValidUtf8(std::string_view(item.mail->Date)),
                                    message::FormatAddresses(m.from), message::FormatAddresses(m.to), m.subject,
                                    JoinNames(m.attachments)});
            }
            if (chunk.size() >= (1u << 20) || i + 1 == items.size()) {
                if (Fail(result, target, file.Write(chunk)))
                    return result;
                chunk.clear();
            }
            if (options.afterMail)
                options.afterMail(i + 1);
            progress.Advance(i + 1);
        }
        if (!chunk.empty() && Fail(result, target, file.Write(chunk)))
            return result;
        if (Fail(result, target, file.Commit()))
            return result;
        result.mails = items.size();
    } catch (const WorkCancelled&) {
        result = Result{};
        result.cancelled = true;
    }
    return result;
}

}  // namespace mailexport
