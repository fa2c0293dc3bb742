/*
 * Turns mails into the tab-indented tree text that tests compare; the MailList overload collects
 * pointers to its mails and delegates.
 */
#include "tests/Utils/TreeText.h"

namespace testutils {

std::string TreeText(const std::vector<const MailLoginfo*>& mails, bool threadNumbers)
{
    std::string text;
    for (const MailLoginfo* mail : mails) {
        // A negative Depth counts as zero tabs, so that mail starts its line at the left margin.
        text.append(static_cast<std::size_t>(mail->Depth < 0 ? 0 : mail->Depth), '\t');
        text += std::string_view(mail->Subject);
        if (threadNumbers)
            text += " #" + std::to_string(mail->ThreadNo);
        text += '\n';
    }
    return text;
}

std::string TreeText(const MailList& mails, bool threadNumbers)
{
    std::vector<const MailLoginfo*> list;
    list.reserve(mails.size());
    for (const MailLoginfo& mail : mails)
        list.push_back(&mail);
    return TreeText(list, threadNumbers);
}

}  // namespace testutils
