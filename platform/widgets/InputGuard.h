#pragma once
// While it lives, the windows of the program take no input (mouse, keys,
// wheel, shortcuts, drops) except the window it lets through and a modal
// window that comes up meanwhile (a message box). Painting, timers and the
// window manager's close request go on as usual. Escape, kept from the
// windows too, is handed to OnEscape.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class InputGuard : public QObject {
public:
    // Input to open (and everything in it) goes through.
    explicit InputGuard(QWidget* open);
    ~InputGuard() override;
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;

    // Runs when Escape is pressed in a window that takes no input.
    std::function<void()> OnEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Allowed(QObject* receiver) const;

    QPointer<QWidget> open_;
};

}  // namespace platform
