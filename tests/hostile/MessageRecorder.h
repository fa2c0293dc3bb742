/*
 * Installs a handler that appends every shown text to Texts() and puts back the handler it
 * replaced on destruction; copying is deleted because the handler captures this.
 */
#pragma once
// Collects the messages the model shows while it lives.
#include <string>
#include <vector>

#include "platform/core/Message.h"

class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = platform::SetMessageHandler([this](const std::string& text) { texts_.push_back(text); });
    }
    ~MessageRecorder() { platform::SetMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    platform::MessageHandler previous_;
    std::vector<std::string> texts_;
};
