#pragma once
// Small helpers for the thread-building tests: a log that holds given mails,
// a compact way to write a mail, and the tree text of a threaded list.
#include <list>
#include <string>

#include "model/mailcut.h"

namespace thread_test {

struct Log : mailcut {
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

// One line per mail: a tab per Depth, the subject, " #" and the ThreadNo.
inline std::string tree_text(const std::list<MailLoginfo>& mails)
{
    std::string text;
    for (const MailLoginfo& m : mails) {
        text.append(static_cast<std::size_t>(m.Depth < 0 ? 0 : m.Depth), '\t');
        text += m.Subject;
        text += " #" + std::to_string(m.ThreadNo) + "\n";
    }
    return text;
}

// Threads a copy of the mails with MakeThread and returns the tree text.
inline std::string make_thread_text(const std::list<MailLoginfo>& mails)
{
    Log log;
    log.Mails = mails;
    log.MakeThread();
    return tree_text(log.Mails);
}

}  // namespace thread_test
