#include "model/mailcut.h"

#include <iterator>

mailcut::mailcut() : StartMarker("START FILE READ TAVIX") {}

mailcut::~mailcut() = default;

mailcut::ReadStart mailcut::BeginRead()
{
    readError_.clear();
    return {Mails.size(), Texts.Position()};
}

bool mailcut::FailRead(const ReadStart& start, const std::string& error)
{
    Mails.erase(std::next(Mails.begin(), static_cast<std::ptrdiff_t>(start.mails)), Mails.end());
    Texts.Rewind(start.texts);
    readError_ = error;
    return false;
}
