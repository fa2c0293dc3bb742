#pragma once
// Small helpers for the thread-building tests: a log that holds given mails,
// a compact way to write a mail, and the tree text of a threaded copy (one line
// per mail, as testutils::TreeText writes it with thread numbers).
#include <list>
#include <string>

#include "model/ThreadBuilding.h"
#include "model/mailcut.h"
#include "tests/Utils/TreeText.h"

namespace thread_test {

struct Log : mailcut {
    Log() = default;
    // A log whose mails the family's log may take over (mailcut::TakeOver).
    explicit Log(const mailcut* family) : mailcut(family) {}
    bool Read(std::string) override { return true; }
};

// The bytes of the mails the tests make, kept for the whole test run.
inline TextArena& test_texts()
{
    static TextArena texts;
    return texts;
}
inline MailText keep(const std::string& text) { return test_texts().Keep(text); }

// A mail: subject, date, own id, In-Reply-To, References.
inline MailLoginfo mail(std::string subject, std::string date, std::string id,
                        std::string inReplyTo = {}, std::string references = {})
{
    MailLoginfo m;
    m.Subject = keep(subject);
    m.Date = keep(date);
    m.MessageId = keep(id);
    m.InReplyTo = keep(inReplyTo);
    m.References = keep(references);
    return m;
}

// Threads a copy of the mails with MakeThread and returns the tree text;
// what the walk did goes to *work when given.
inline std::string make_thread_text(const MailList& mails, ThreadWork* work = nullptr)
{
    Log log;
    log.Mails = mails;
    if (work)
        make_thread(log, thread_budget(static_cast<std::int64_t>(mails.size())), work);
    else
        log.MakeThread();
    return testutils::TreeText(log.Mails, true);
}

// The same with a budget of its own.
inline std::string make_thread_text(const MailList& mails, std::uint64_t budget, ThreadWork& work)
{
    Log log;
    log.Mails = mails;
    make_thread(log, budget, &work);
    return testutils::TreeText(log.Mails, true);
}

}  // namespace thread_test
