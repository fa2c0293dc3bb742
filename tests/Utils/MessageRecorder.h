#pragma once
// Records every message the model shows while it lives, instead of showing it.
#include <string>
#include <vector>

#include "platform/core/Message.h"

namespace testutils {

class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = platform::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageRecorder() { platform::SetMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& Texts() const { return messages; }

    std::vector<std::string> messages;

private:
    platform::MessageHandler previous_;
};

}  // namespace testutils
