#include "session/OpenLogs.h"

#include "platform/core/Message.h"
#include "readers/LogFactory.h"
#include "readers/LogType.h"

namespace session {

OpenResult DetectLog(const std::string& path, int& type, std::string& error)
{
    error.clear();
    type = serch_log_type(path.c_str(), error);
    if (type != no_log_type)
        return OpenResult::Opened;
    return error.empty() ? OpenResult::UnknownFormat : OpenResult::CannotRead;
}

long OpenLogs::IndexOf(const std::string& path) const
{
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i]->Path == path)
            return static_cast<long>(i);
    }
    return -1;
}

OpenResult OpenLogs::Open(const std::string& path, std::string* error)
{
    if (IndexOf(path) >= 0)
        return OpenResult::AlreadyOpen;
    int type = no_log_type;
    std::string text;
    const OpenResult detected = DetectLog(path, type, text);
    if (error)
        *error = text;
    if (detected != OpenResult::Opened)
        return detected;
    auto entry = std::make_unique<OpenLog>();
    entry->Path = path;
    entry->Type = type;
    entry->Log = CreateLog(type);
    logs_.push_back(std::move(entry));
    return OpenResult::Opened;
}

void OpenLogs::Close(std::size_t index)
{
    if (index >= logs_.size())
        return;
    logs_.erase(logs_.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenLogs::CloseAll()
{
    for (auto& entry : logs_)
        entry.reset();
    logs_.clear();
}

long OpenLogs::IndexOf(const OpenLog& entry) const
{
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i].get() == &entry)
            return static_cast<long>(i);
    }
    return -1;
}

void OpenLogs::Reset(OpenLog& entry)
{
    // A fresh reader: nothing of a half-done read stays behind.
    entry.Log = CreateLog(entry.Type);
    entry.Loaded = false;
}

bool OpenLogs::Load(OpenLog& entry)
{
    if (entry.Loaded)
        return true;
    if (!entry.Log)
        return false;
    entry.ReadError.clear();
    try {
        if (!entry.Log->Read(entry.Path)) {
            entry.ReadError = entry.Log->ReadError();
            Reset(entry);
            return false;
        }
        if (entry.Log->Mails.empty())
            platform::ShowMessage("データがありません");
        else
            entry.Log->MakeThread();
    } catch (...) {
        Reset(entry);
        throw;
    }
    entry.Loaded = true;
    if (entry.View)
        entry.View->LogLoaded();
    return true;
}

bool OpenLogs::SearchLog(OpenLog& entry, const std::optional<std::string>& word, int mode)
{
    if (!Load(entry))
        return false;
    mailcut& log = *entry.Log;
    entry.Words.Add(mode, word);
    if (!word) {
        // A word code page 932 cannot hold occurs in no mail.
        if (mode == SerchNew || mode == SerchAnd)
            log.Hits.clear();
        return true;
    }
    std::string copy = *word;
    log.Serch(copy.data(), mode);
    return true;
}

void OpenLogs::Search(const std::optional<std::string>& word, int mode)
{
    // By index: loading a log may show a message, but never changes the list.
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i]->Ticked)
            SearchLog(*logs_[i], word, mode);
    }
}

HitList OpenLogs::Hits() const
{
    HitList hits;
    for (const auto& entry : logs_) {
        if (!entry->Ticked || !entry->Log || entry->Log->Hits.empty())
            continue;
        const std::set<int>& threads = entry->Log->Hits;
        for (const MailLoginfo& mail : entry->Log->Mails) {
            if (threads.count(mail.ThreadNo) == 0)
                continue;
            hits.Mails.push_back(&mail);
            if (mail.Depth == 0)
                ++hits.Threads;
        }
    }
    return hits;
}

long long OpenLogs::MailCount() const
{
    long long mails = 0;
    for (const auto& entry : logs_) {
        if (entry->Log)
            mails += static_cast<long long>(entry->Log->Mails.size());
    }
    return mails;
}

}  // namespace session
