#pragma once
// Mails taken out of their logs: each as an .eml file in a folder, all in one
// mbox file (mboxrd), or a CSV list of them. The viewer's エクスポート menu
// and `tavix-cli export` both run Export. Qt-free; needs the message layer.
//
// What is written is always the mail's stored bytes (its range in the log,
// read while the log is what was loaded) without the terminator line: a
// Becky log's lines that its writer stuffed with a "." stay as stored.
// Every file is written under a temporary name in its folder and renamed at
// the end, so a cancelled or failed export leaves no half-written file, and
// the logs are only ever read.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

#include "model/LogStamp.h"
#include "model/MailLoginfo.h"
#include "platform/core/WorkProgress.h"

namespace mailexport {

enum class Format {
    Eml,   // one .eml file per mail in a folder
    Mbox,  // one mbox file (mboxrd)
    Csv,   // one CSV list, UTF-8 with a BOM
};

// A log the mails come from, as it was loaded.
struct SourceLog {
    std::string path;
    LogStamp stamp;
    bool becky = true;  // else a Notes export
};

struct Item {
    const SourceLog* log = nullptr;
    const MailLoginfo* mail = nullptr;
};

// What went wrong, so that a window can say it in its own words.
enum class Fault {
    None,
    LogChanged,     // a log is no longer what was loaded
    LogUnreadable,  // a log cannot be read (error: the system's text)
    Output,         // an output cannot be made or written (error: the system's text)
    Target,         // the mbox or CSV target is a folder, a symbolic link (never followed),
                    // a device, a FIFO or a socket: refused before anything is read
};

struct Result {
    bool cancelled = false;
    Fault fault = Fault::None;
    std::string error;       // empty when done (or cancelled); for a log that cannot be
                             // read "cannot be read: " and the system's text
    std::string errorPath;   // the file the error is about (a log or an output)
    std::size_t mails = 0;   // mails written when done
    bool Ok() const { return !cancelled && error.empty(); }
};

struct Options {
    // Called after each mail is written (with the number written so far):
    // a test cancels or breaks an export half-way through it.
    std::function<void(std::size_t)> afterMail;
};

// Writes items (in their order) to target: a folder for Eml, a file for
// Mbox and Csv. The progress counts mails and may cancel between them.
// .eml files never replace anything: a name taken (also by another program
// while the export runs) gives way to the next free one. An mbox or CSV
// target replaces a regular file there, which keeps its permission bits;
// anything else under that name is refused (Fault::Target).
Result Export(const std::vector<Item>& items, Format format, const std::string& target,
              WorkProgress& progress, const Options& options = {});

// --- the pieces, for the tests ---

// The stored bytes of a mail as an .eml file: without the terminator line,
// every line ending in CR LF.
std::string EmlBytes(std::string_view stored, bool becky);

// "<date>_<subject>.eml" made safe for a file name: the date key's digits as
// YYYYMMDD-hhmmss, the decoded subject with no folder parts, control or
// reserved characters, at most kMaxEmlSubjectBytes bytes of it.
constexpr std::size_t kMaxEmlSubjectBytes = 100;
std::string EmlFileName(std::string_view dateKey, std::string_view subject);

// Hands out file names of one folder: a name already given (or present in
// the folder, by exists) gets "_2", "_3", ... before its extension
// (platform::NumberedFileName). Names are compared without regard to ASCII
// case (as Windows compares them). Each name remembers where its numbers
// go on, so n mails of one name take O(n) looks in all.
class NameTaker {
public:
    explicit NameTaker(std::function<bool(const std::string&)> exists = {}) : exists_(std::move(exists)) {}
    std::string Take(const std::string& name);

private:
    std::function<bool(const std::string&)> exists_;
    std::unordered_set<std::string> taken_;           // ASCII lower case
    std::unordered_map<std::string, unsigned> next_;  // a name asked for (lower case) -> its next number
};

// The "From " line that starts a message of an mbox: the sender's address
// (MAILER-DAEMON when there is none usable) and the date key as asctime
// gives it ("Mon Feb  3 09:12:34 2003"), with its line feed.
std::string MboxFromLine(std::string_view address, std::string_view dateKey);

// Appends one message to an mboxrd file: the From line, the mail (without
// its terminator) with LF line ends, every line matching ">*From " with one
// more ">", a line feed at its end when it had none, and an empty line.
void AppendMboxMessage(std::string& out, std::string_view fromLine, std::string_view mail);

// One CSV field (RFC 4180): quoted when it holds a comma, a quote, CR or LF
// (quotes doubled), else as it is. A field that starts with =, +, -, @, TAB
// or CR gets a "'" before it, so no spreadsheet runs it as a formula.
std::string CsvField(std::string_view text);
// A record of fields, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);
// The UTF-8 byte order mark and the header record:
// ログファイル, スレッド番号, 深さ, 日付, 差出人, 宛先, 件名, 添付ファイル.
std::string CsvHead();

}  // namespace mailexport
