#pragma once
// The dialog of long work: the application's title, what is being done, a
// bar and "キャンセル". Its close box and Escape ask for the cancel as the
// button does; the dialog stays until the work has stopped.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(const QString& label, QWidget* parent);

    // The part of the work finished, 0 to 1000.
    void SetPermille(int permille);

    QLabel* Label;
    QProgressBar* Bar;
    QPushButton* CancelButton;

signals:
    void CancelRequested();

protected:
    void reject() override;
    // A window manager that offers a minimise button on it anyway (openbox
    // does, whatever the window's flags say) would hide the program with
    // it, the owner included, while the work runs: both come back at once.
    void changeEvent(QEvent* event) override;
};

}  // namespace platform
