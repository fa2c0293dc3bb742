// The font dialog's colour choice: the sixteen basic colours named as
// Japanese Windows names them, each with its swatch, the stored colour shown
// by its name or as #RRGGBB, "その他の色..." through a colour dialog, the
// sample text in the chosen colour, and the choice stored (by identifier or
// $00BBGGRR) and applied by the font command. The style list names each
// style once.
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/fViewer.h"
#include "platform/core/IniFile.h"
#include "settings/ColorText.h"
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

    void sixteenBasicColoursAndTheStoredOneByName_data()
    {
        QTest::addColumn<uint>("initial");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        const QStringList basic = {"黒", "茶",   "緑", "オリーブ", "紺", "紫",   "青緑", "灰色",
                                   "銀色", "赤", "黄緑", "黄",     "青", "赤紫", "水色", "白"};
        QTest::newRow("basic colour") << uint(settings::clRed) << basic + QStringList{kOther} << 9;
        QTest::newRow("system colour") << uint(settings::clWindowText)
                                       << QStringList{"既定の色"} + basic + QStringList{kOther} << 0;
        QTest::newRow("any value") << uint(0x00123456) << QStringList{"#563412"} + basic + QStringList{kOther}
                                   << 0;
    }
    void sixteenBasicColoursAndTheStoredOneByName()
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

    // Identifier (as the ini file holds it) -> the name the list shows.
    void shownNameOfEachColour_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("shown");
        const char* const rows[][2] = {
            {"clBlack", "黒"},     {"clMaroon", "茶"}, {"clGreen", "緑"},     {"clOlive", "オリーブ"},
            {"clNavy", "紺"},      {"clPurple", "紫"}, {"clTeal", "青緑"},    {"clGray", "灰色"},
            {"clSilver", "銀色"},  {"clRed", "赤"},    {"clLime", "黄緑"},    {"clYellow", "黄"},
            {"clBlue", "青"},      {"clFuchsia", "赤紫"}, {"clAqua", "水色"}, {"clWhite", "白"},
            {"clWindowText", "既定の色"}, {"$000040C0", "#C04000"}, {"clMoneyGreen", "#C0DCC0"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }
    void shownNameOfEachColour()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, shown);
        const std::optional<settings::ColorValue> color = settings::TextToColor(identifier.toStdString());
        QVERIFY(color);
        FontColorDialog dialog(Initial(*color));
        QCOMPARE(dialog.ColorBox->currentText(), shown);
        // The entry holds the value the ini file keeps, under its identifier.
        QCOMPARE(QString::fromStdString(settings::ColorToText(dialog.Chosen().color)), identifier);
        // Its swatch is the colour on screen.
        const QIcon icon = dialog.ColorBox->itemIcon(dialog.ColorBox->currentIndex());
        QVERIFY(!icon.isNull());
        const QImage swatch = icon.pixmap(QSize(16, 12)).toImage();
        QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2),
                 settings::ScreenColor(*color, QApplication::palette()));
    }

    void sampleTextShowsTheChosenColour()
    {
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(QColor(0xC0, 0x40, 0x00)); });
        FontColorDialog dialog(Initial(settings::clRed));
        const auto* sample = dialog.FontBox->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        QVERIFY(sample);
        const auto sampleColour = [sample] { return sample->palette().color(QPalette::Text); };
        QCOMPARE(sampleColour(), QColor(255, 0, 0));
        // Picked from the list, as a user does.
        const int navy = dialog.ColorBox->findText(QStringLiteral("紺"));
        dialog.ColorBox->setCurrentIndex(navy);
        emit dialog.ColorBox->activated(navy);
        QCOMPARE(sampleColour(), QColor(0, 0, 128));
        // From "その他の色...".
        const int other = dialog.ColorBox->count() - 1;
        dialog.ColorBox->setCurrentIndex(other);
        emit dialog.ColorBox->activated(other);
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("#C04000"));
        QCOMPARE(sampleColour(), QColor(0xC0, 0x40, 0x00));
        // Chosen by the program.
        QVERIFY(dialog.SelectColor(settings::ColorValue(0x008000)));
        QCOMPARE(sampleColour(), QColor(0, 128, 0));
    }

    void styleListNamesItalicOnce()
    {
        FontColorDialog dialog(Initial(settings::clRed));
        // The family, style and size lists of the chooser, in the order Qt makes them.
        const QList<QListView*> lists = dialog.FontBox->findChildren<QListView*>();
        QCOMPARE(lists.size(), 3);
        QListView* styles = lists[1];
        // Every family whose styles Qt names "斜体" more than once (both
        // "Italic" and "Oblique"), and at least the one it starts on.
        QStringList families = {dialog.FontBox->currentFont().family()};
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::styles(family).count(QStringLiteral("斜体")) > 1)
                families.append(family);
        if (QFontDatabase::styles(families[0]).count(QStringLiteral("斜体")) < 2 && families.size() == 1)
            QSKIP("no font here has two faces that Qt names 斜体");
        for (const QString& family : families) {
            dialog.FontBox->setCurrentFont(QFont(family));
            const QStringList shown = qobject_cast<QStringListModel*>(styles->model())->stringList();
            QVERIFY2(shown.count(QStringLiteral("斜体")) == 1, qPrintable(family + ": " + shown.join(',')));
            QCOMPARE(shown.size(), QSet<QString>(shown.begin(), shown.end()).size());
        }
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
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("#123456"));

        // A named colour found that way is selected by its identifier.
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(QColor(0, 0, 128)); });
        const int last = dialog.ColorBox->count() - 1;
        dialog.ColorBox->setCurrentIndex(last);
        emit dialog.ColorBox->activated(last);
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("紺"));

        // Cancelled: the choice before stays.
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(); });
        dialog.ColorBox->setCurrentIndex(last);
        emit dialog.ColorBox->activated(last);
        QCOMPARE(dialog.ColorBox->currentText(), QStringLiteral("紺"));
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
        QCOMPARE(shown, QStringLiteral("既定の色"));
        QCOMPARE(platform::IniFile(ini).ReadString("ThredFont", "Color", ""), std::string("clGreen"));
        QCOMPARE(Tavix->Window[0]->TreeView->palette().color(QPalette::Text), QColor(0, 128, 0));

        // Opened again on the stored colour; OK unchanged writes it back.
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontThred->trigger();
        QCOMPARE(shown, QStringLiteral("緑"));
        QCOMPARE(platform::IniFile(ini).ReadString("ThredFont", "Color", ""), std::string("clGreen"));

        // A system colour stored by hand is kept by an unchanged choice.
        platform::IniFile(ini).WriteString("ViewerFont", "Color", "clWindowText");
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontView->trigger();
        QCOMPARE(shown, QStringLiteral("既定の色"));
        QCOMPARE(platform::IniFile(ini).ReadString("ViewerFont", "Color", ""), std::string("clWindowText"));

        // A colour of "その他の色..." is shown as #RRGGBB and stored as $00BBGGRR.
        settings::SetColorDialogHook([](const QColor&) { return std::optional<QColor>(QColor(0xC0, 0x40, 0x00)); });
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            const int other = dialog->ColorBox->count() - 1;
            dialog->ColorBox->setCurrentIndex(other);
            emit dialog->ColorBox->activated(other);
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontView->trigger();
        QCOMPARE(shown, QStringLiteral("#C04000"));
        QCOMPARE(platform::IniFile(ini).ReadString("ViewerFont", "Color", ""), std::string("$000040C0"));
        WhenDialogShows([&shown](FontColorDialog* dialog) {
            shown = dialog->ColorBox->currentText();
            dialog->accept();
        });
        Tavix->menuFontView->trigger();
        QCOMPARE(shown, QStringLiteral("#C04000"));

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
