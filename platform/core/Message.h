#pragma once
// The one way the model tells the user something: a plain message with one
// OK button. The desktop program routes it to a message box, tavix-cli to
// standard error, tests to a recorder. Texts are UTF-8.
#include <functional>
#include <string>
#include <vector>

namespace platform {

using MessageHandler = std::function<void(const std::string& text)>;

// Shows text and returns when the user has closed it.
void ShowMessage(const std::string& text);

// Installs a handler and returns the previous one. An empty handler restores
// the default, which writes the text and a line feed to standard error.
MessageHandler SetMessageHandler(MessageHandler handler);

// While one lives, the messages shown on the thread that made it are kept
// in it, in order, instead of being shown: work done aside (the second half
// of a file read on another core) tells its messages later, in file order.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    std::vector<std::string> Texts;

private:
    MessageCapture* outer_;
};

}  // namespace platform
