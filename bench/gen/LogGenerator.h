#pragma once
// Deterministic generator of synthetic mail logs for benchmarks and tests.
//
// The same options (mail count, seed, switches) always give the same bytes.
// The logs look like real ones: threads of varied depth and width, replies
// whose parent is absent from the log, replies dated before their parents,
// Shift-JIS (code page 932) subjects, names and bodies, the usual header set
// (Received, Return-Path, From, To, Subject, Date with day names and one- or
// two-digit days, Message-Id in several spellings, In-Reply-To, References,
// X- headers, MIME headers), bodies of about 2 KB on average with a rare one
// of a few hundred KB, and CR LF line ends.
//
// Every generated mail is well formed for its reader: a Becky log of N mails
// reads as exactly N mails (each has a Message-Id and a Date line and ends in
// a "." line), and a Notes export of N documents reads as exactly N mails.
// Both formats are recognised by the format detection.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

// The kind of log. Varied: the mix described above. Realistic: mails shaped
// like a real mailbox, about 1.5 KB each: the usual header block (Received,
// Return-Path, From, To, Subject, Date, Message-Id, In-Reply-To and
// References on replies, X-Mailer, MIME-Version, Content-Type), 3 to 40 body
// lines of 4 to 12 words mixing ASCII and Shift-JIS; about 30 % new threads,
// 65 % replies to one of the last 300 mails and 5 % replies to a mail that
// is not in the log. Short: the same with one or two body lines (about 500
// bytes a mail). Realistic and Short are Becky logs only.
enum class GenShape { Varied, Realistic, Short };

struct GenOptions {
    std::size_t mails = 1000;     // number of mails (documents) to write
    std::uint64_t seed = 1;       // same seed, same bytes
    bool crlf = true;             // CR LF line ends (as Windows writes them); false: LF
    std::size_t meanBodyBytes = 1400;   // mean size of an ordinary body
    double hugeBodyRate = 1.0 / 4000;   // share of mails with a body of 200-600 KB (Varied)
    GenShape shape = GenShape::Varied;
};

// Writes a Becky log: mails one after another, each closed by a "." line.
void GenerateBeckyLog(std::ostream& out, const GenOptions& opt);
// The Realistic and Short shapes (GenerateBeckyLog calls it for them).
void GenerateRealisticBeckyLog(std::ostream& out, const GenOptions& opt);

// Writes a Notes structured-text export: a form-feed line, then per document
// an "$AdditionalHeaders:" line (Message-Id and In-Reply-To separated by NUL
// bytes or tabs), "Subject:", "PostedDate:" (yy/mm/dd hh:mm:ss), "From:",
// a few other items, "$Revisions:", the body lines and a form-feed line.
void GenerateNotesExport(std::ostream& out, const GenOptions& opt);

// The same, written to a file (created or truncated). Return false when the
// file cannot be written.
bool WriteBeckyLogFile(const std::string& path, const GenOptions& opt);
bool WriteNotesExportFile(const std::string& path, const GenOptions& opt);
