/*
 * Builds one parsed log as its readers fill it. The constructors set the two-core threshold and
 * hand Mails an allocator over nodes_, which may share a family's pool. BeginRead and FailRead
 * bracket a reader's Read so that a failed read leaves Mails and Texts as they were. AppendMail
 * stores each finished mail with its texts in the arena. SetTail marks the mails a reload reads
 * again, and TakeOver moves another log's mails and storage into this one.
 */
#include "model/mailcut.h"

#include <iterator>
#include <thread>

namespace {
std::uint64_t DefaultTwoCoresFrom()
{
    // 8 << 20 is 8,388,608 bytes; with one core UINT64_MAX is a size no file reaches, so every
    // file is read in one piece.
    return std::thread::hardware_concurrency() >= 2 ? std::uint64_t(8) << 20 : UINT64_MAX;
}
}  // namespace

mailcut::mailcut() : mailcut(nullptr) {}

// Mails' allocator takes &nodes_, which is already built only because nodes_ is declared before
// Mails.
mailcut::mailcut(const mailcut* family)
    : TwoCoresFrom(DefaultTwoCoresFrom()),
      nodes_(family ? &family->nodes_ : nullptr),
      StartMarker("START FILE READ TAVIX"),
      Mails(MailNodeAllocator<MailLoginfo>(&nodes_))
{
}

void mailcut::TakeOver(mailcut& other)
{
    // splice relinks other's nodes without copying the records, so they keep their addresses; the
    // storage they point into is adopted just after.
    Mails.splice(Mails.end(), other.Mails);
    Texts.Adopt(other.Texts);
    nodes_.Adopt(other.nodes_);
}

mailcut::~mailcut() = default;

void mailcut::SetTail(const LogTail& marks)
{
    Tail = marks;
    Unsettled.clear();
    // An unknown tail leaves Unsettled empty.
    if (!marks.Known)
        return;
    auto it = Mails.end();
    // Walks back while the previous mail starts at or after Resume: with starts 0, 100, 200 and
    // Resume 150, only the mail at 200 becomes Unsettled.
    while (it != Mails.begin() && std::prev(it)->RangeStart >= marks.Resume)
        --it;
    for (; it != Mails.end(); ++it)
        Unsettled.push_back(&*it);
}

mailcut::ReadStart mailcut::BeginRead()
{
    readError_.clear();
    return {Mails.size(), Texts.Position()};
}

bool mailcut::FailRead(const ReadStart& start, const std::string& error)
{
    // Drops only the mails this read appended, counted by BeginRead.
    Mails.erase(std::next(Mails.begin(), static_cast<std::ptrdiff_t>(start.mails)), Mails.end());
    Texts.Rewind(start.texts);
    readError_ = error;
    return false;
}

void mailcut::AppendMail(std::string_view subject, std::string_view date, std::string_view from,
                         std::string_view messageId, std::string_view inReplyTo, std::string_view references,
                         std::uint64_t start, std::uint64_t end)
{
    MailLoginfo& m = Mails.emplace_back();
    m.RangeStart = start;
    m.RangeEnd = end;
    // The body is the text being built at the arena's tip, so it is closed before any Keep adds
    // the other texts.
    m.Body = Texts.Close();
    m.Subject = Texts.Keep(subject);
    m.Date = Texts.Keep(date);
    m.From = Texts.Keep(from);
    m.MessageId = Texts.Keep(messageId);
    m.InReplyTo = Texts.Keep(inReplyTo);
    m.References = Texts.Keep(references);
}
