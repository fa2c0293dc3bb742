// Qt's own dialogs speak Japanese whatever the system's language: the open
// dialog as the open command shows it, the message box's OK and a button
// box's Cancel.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/fmain.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Runs inspect on the first modal dialog of type T once it is up (the caller
// then opens it and blocks until inspect closes it).
template <class T>
void WhenModal(std::function<void(T*)> inspect)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            inspect(dialog);
        }
    });
    timer->start();
}

QStringList ButtonTexts(QWidget* dialog)
{
    QStringList texts;
    for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts.append(button->text());
    texts.sort();
    return texts;
}

}  // namespace

class QtJapaneseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // An English system: the texts must not follow it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The file dialog keeps its state in the user's configuration folder.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }
    void init() { CreateMainWindow(); }
    void cleanup() { DestroyMainWindow(); }

    void openDialogOfTheOpenCommand()
    {
        QStringList buttons;
        QString lookIn;
        QString fileName;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            buttons = ButtonTexts(dialog);
            if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")))
                fileName = label->text();
            dialog->reject();
        });
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);  // cancelled: nothing opens
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(buttons, (QStringList{QStringLiteral("キャンセル"), QStringLiteral("開く(&O)")}));
        QCOMPARE(lookIn, QStringLiteral("アドレス:"));
        QCOMPARE(fileName, QStringLiteral("ファイル名(&N):"));
    }

    void messageBoxOkAndButtonBoxCancel()
    {
        QStringList buttons;
        const platform::MessageBoxHook previous = platform::SetMessageBoxHook({});  // a real box
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            buttons = ButtonTexts(box);
            box->accept();
        });
        platform::ShowMessageBox(QStringLiteral("データがありません"));
        platform::SetMessageBoxHook(previous);
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }

private:
    QTemporaryDir config_;
};

TAVIX_GUI_TEST_MAIN(QtJapaneseTest)
#include "qt_japanese_test.moc"
