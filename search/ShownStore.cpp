#include "search/ShownStore.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "message/MailShow.h"
#include "search/ShownText.h"

namespace search {
namespace {

constexpr std::uint64_t kMailsPerReport = 4096;

// The fields of one mail joined by line feeds, each ended by one; the text
// keeps its own line feeds, so one normalisation does all of it.
void AppendFields(const message::ShownMail& mail, std::string& fields)
{
    auto field = [&fields](const std::string& text) {
        if (text.empty())
            return;
        for (char c : text)
            fields += (c == '\r' ? '\n' : c);
        fields += '\n';
    };
    field(mail.subject);
    for (const auto* list : {&mail.from, &mail.to, &mail.cc}) {
        for (const message::MailAddress& a : *list) {
            field(a.name);
            field(a.address);
        }
    }
    for (const message::MailAttachment& a : mail.attachments)
        field(a.fileName);
    field(mail.text);
}

const char* Find(const char* from, const char* end, std::string_view form)
{
    if (static_cast<std::size_t>(end - from) < form.size())
        return nullptr;
    return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end - from), form.data(), form.size()));
}

}  // namespace

void ShownStore::AppendMail(const message::ShownMail& mail, std::string& out)
{
    std::string fields;
    AppendFields(mail, fields);
    AppendShownForm(fields, out);
}

std::shared_ptr<const ShownStore> ShownStore::Build(const std::string& path, const mailcut& log, bool becky,
                                                    WorkProgress& progress)
{
    auto store = std::make_shared<ShownStore>();
    progress.StepTotal(log.Mails.size());
    store->threads_.reserve(log.Mails.size());
    store->starts_.reserve(log.Mails.size() + 1);
    std::uint64_t seen = 0;
    message::StoredMailFile file(path, log.Stamp);  // opened once for every mail
    for (const MailLoginfo& record : log.Mails) {
        const message::MailShowing shown = message::ShowMail(file, record, becky);
        AppendMail(shown.mail, store->text_);
        store->starts_.push_back(store->text_.size());
        store->threads_.push_back(record.ThreadNo);
        if (++seen % kMailsPerReport == 0)
            progress.Advance(seen);
    }
    progress.Advance(seen);
    store->text_.shrink_to_fit();
    return store;
}

std::shared_ptr<const ShownStore> ShownStore::FromMails(const std::vector<message::ShownMail>& mails,
                                                        const std::vector<std::int32_t>& threads)
{
    auto store = std::make_shared<ShownStore>();
    for (std::size_t i = 0; i < mails.size() && i < threads.size(); ++i) {
        AppendMail(mails[i], store->text_);
        store->starts_.push_back(store->text_.size());
        store->threads_.push_back(threads[i]);
    }
    return store;
}

std::set<int> ShownStore::Hits(std::string_view form, SearchMode mode, const std::set<int>& before,
                               WorkProgress& progress) const
{
    std::set<int> hits;
    if (mode == SearchMode::Or)
        hits = before;
    const std::size_t n = MailCount();
    progress.StepTotal(n);
    if (form.empty() || form.find('\n') != std::string_view::npos) {
        // Nothing to find: a word that normalises to nothing, or that only a
        // bridged line break could hold.
        progress.Advance(n);
        return mode == SearchMode::Or ? hits : std::set<int>();
    }
    const char* const text = text_.data();
    if (mode == SearchMode::And) {
        // Only the mails of threads hit before; the rest are never looked at.
        int thread = 0;
        bool known = false, wanted = false;
        for (std::size_t i = 0; i < n; ++i) {
            if ((i + 1) % kMailsPerReport == 0)
                progress.Advance(i + 1);
            if (!known || threads_[i] != thread) {
                thread = threads_[i];
                known = true;
                wanted = before.count(thread) != 0 && hits.count(thread) == 0;
            }
            if (!wanted)
                continue;
            if (Find(text + starts_[i], text + starts_[i + 1], form)) {
                hits.insert(thread);
                wanted = false;
            }
        }
        progress.Advance(n);
        return hits;
    }
    // NEW and OR: the text is scanned in blocks of mails (no occurrence
    // spans the line feed that ends a mail's last field); a found
    // occurrence names its mail, whose thread is hit, and the scan goes on
    // after the last mail of that thread.
    std::size_t mail = 0;
    while (mail < n) {
        const std::size_t blockEnd = std::min(n, mail + static_cast<std::size_t>(kMailsPerReport));
        const char* const end = text + starts_[blockEnd];
        const char* at = text + starts_[mail];
        while (const char* found = Find(at, end, form)) {
            const auto offset = static_cast<std::uint64_t>(found - text);
            const auto next = std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(mail),
                                               starts_.begin() + static_cast<std::ptrdiff_t>(blockEnd) + 1, offset);
            const std::size_t hit = static_cast<std::size_t>(next - starts_.begin()) - 1;
            hits.insert(threads_[hit]);
            std::size_t after = hit + 1;
            while (after < n && threads_[after] == threads_[hit])
                ++after;
            mail = after;
            if (mail >= blockEnd)
                break;
            at = text + starts_[mail];
        }
        mail = std::max(mail, blockEnd);
        progress.Advance(mail);
    }
    progress.Advance(n);
    return hits;
}

}  // namespace search
