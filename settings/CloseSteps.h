#pragma once
// Runs the steps of closing the main window so that a failing step (a
// settings file that cannot be written) does not keep the program open: the
// first error is shown once through the error display, the later steps
// still run, and later errors are only counted.
#include <functional>
#include <string>

namespace settings {

class CloseSteps {
public:
    using ErrorDisplay = std::function<void(const std::string& text)>;

    // By default the error goes to platform::ShowMessage.
    explicit CloseSteps(ErrorDisplay display = {});

    // Runs one step; an exception it throws is caught and kept.
    void Run(const std::function<void()>& step);

    bool Failed() const { return failures_ > 0; }
    int Failures() const { return failures_; }
    const std::string& FirstError() const { return firstError_; }

private:
    ErrorDisplay display_;
    std::string firstError_;
    int failures_ = 0;
};

}  // namespace settings
