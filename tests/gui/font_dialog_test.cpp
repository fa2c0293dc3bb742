// The font dialog's colour choice: the sixteen basic colours by their
// identifiers, the stored colour shown by its own identifier, "その他の色..."
// through a colour dialog, and the choice stored and applied by the font
// command.
#include <QComboBox>
#include <QFontDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/fViewer.h"
#include "platform/core/IniFile.h"
#include "settings/FontColorDialog.h"
#include "settings/SettingsFiles.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;
using settings::FontColorDialog;

namespace {

const QString kOther = QStringLiteral("その他の色...");

QStringList Entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

settings::FontSetting Initial(settings::ColorValue color)
{
    settings::FontSetting font = settings::FontSetting::Default();
    font.color = color;
    return font;
}

// Answers the next modal dialog with answer(dialog) once it is up.
void WhenDialogShows(std::function<void(FontColorDialog*)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<FontColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no font dialog is up");
        answer(dialog);
    });
}

}  // namespace

class FontDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        settings::SetColorDialogHook({});
        if (Tavix)
            DestroyMainWindow();
    }

    void sixteenBasicColoursAndTheStoredOneByIdentifier_data()
    {
        QTest::addColumn<uint>("initial");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        const QStringList basic = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy",   "clPurple",
                                   "clTeal",  "clGray",   "clSilver", "clRed",  "clLime",   "clYellow",
                                   "clBlue",  "clFuchsia", "clAqua", "clWhite"};
        QTest::newRow("basic colour") << uint(settings::clRed) << basic + QStringList{kOther} << 9;
        QTest::newRow("system colour") << uint(settings::clWindowText)
                                       << QStringList{"clWindowText"} + basic + QStringList{kOther} << 0;
        QTest::newRow("any value") << uint(0x00123456) << QStringList{"$00123456"} + basic + QStringList{kOther}
                                   << 0;
    }
    void sixteenBasicColoursAndTheStoredOneByIdentifier()
    {
        QFETCH(uint, initial);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        FontColorDialog dialog(Initial(initial));
        QCOMPARE(Entries(dialog.ColorBox), entries);
        QCOMPARE(dialog.ColorBox->currentIndex(), selected);
        // Unchanged, the starting value comes back as it was.
        QCOMPARE(dialog.Chosen().color, settings::ColorValue(initial));
        QCOMPARE(dialog.Chosen().font.family(), Initial(initial).font.family());
    }

    void otherColoursGoThroughTheColourDialog()
    {
        QColor offered;
        settings::SetColorDialogHook([&offered](const QColor& initial) {
            offered = initial;
            return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
        });
        FontColorDialog dialog(Initial(settings::clRed));
        const int other = dialog.ColorBox->count() - 1;
        QCOMPARE(dialog.ColorBox->itemText(other), kOther);
        dialog.ColorBox->setCurrentIndex(other);
        emit dialog.ColorBox->activated(other);
        QCOMPARE(offered, QColor(255, 0, 0));  // starts from the colour chosen so far
        QCOMPARE(dialog.Chosen().color, settings::ColorValue(0x563412));
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("$00563412"));

        // A named colour found that way is selected by its identifier.
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(QColor(0, 0, 128)); });
        const int last = dialog.ColorBox->count() - 1;
        dialog.ColorBox->setCurrentIndex(last);
        emit dialog.ColorBox->activated(last);
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("clNavy"));

        // Cancelled: the choice before stays.
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(); });
        dialog.ColorBox->setCurrentIndex(last);
        emit dialog.ColorBox->activated(last);
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("clNavy"));
        QCOMPARE(dialog.Chosen().color, settings::ColorValue(0x800000));
    }

    void fontCommandStoresAndAppliesTheChosenColour()
    {
        CreateMainWindow();
        const QTemporaryDir logs;
        OpenDialogAnswer answer(QStringList{WriteBeckyLog(logs, "a.log", ChainThreads(3, 3))});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        const std::string ini = settings::SettingsFileName();

        // The real dialog: nothing stored yet, so it opens on clWindowText.
        QString shown;
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            QVERIFY(dialog->SelectColor(settings::ColorValue(0x008000)));
            dialog->accept();
        });
        Tavix->menuFontThred->trigger();
        QCOMPARE(shown, QStringLiteral("clWindowText"));
        QCOMPARE(platform::IniFile(ini).ReadString("ThredFont", "Color", ""), std::string("clGreen"));
        QCOMPARE(Tavix->Window[0]->TreeView->palette().color(QPalette::Text), QColor(0, 128, 0));

        // Opened again on the stored colour; OK unchanged writes it back.
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontThred->trigger();
        QCOMPARE(shown, QStringLiteral("clGreen"));
        QCOMPARE(platform::IniFile(ini).ReadString("ThredFont", "Color", ""), std::string("clGreen"));

        // A system colour stored by hand is kept by an unchanged choice.
        platform::IniFile(ini).WriteString("ViewerFont", "Color", "clWindowText");
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontView->trigger();
        QCOMPARE(shown, QStringLiteral("clWindowText"));
        QCOMPARE(platform::IniFile(ini).ReadString("ViewerFont", "Color", ""), std::string("clWindowText"));

        // Cancel writes nothing.
        WhenDialogShows([](FontColorDialog* dialog) {
            dialog->SelectColor(settings::clRed);
            dialog->reject();
        });
        Tavix->menuFontThred->trigger();
        QCOMPARE(platform::IniFile(ini).ReadString("ThredFont", "Color", ""), std::string("clGreen"));
    }
};

TAVIX_GUI_TEST_MAIN(FontDialogTest)
#include "font_dialog_test.moc"
