/*
 * Builds a dialog that combines an embedded Qt font chooser, a combo box of colours and OK/Cancel.
 * Each colour entry keeps its value as item data, and the trailing "その他の色..." entry keeps none;
 * that invalid data is how ColorPicked and IndexOfColor tell it apart. lastColorIndex_ remembers
 * the last real colour entry, so a cancelled colour dialog can return to it. Each change of
 * selection ends in ShowColorInSample, which reads the colour through Chosen, so the current index
 * must be set first.
 */
#include "settings/FontColorDialog.h"

#include <utility>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSet>
#include <QStringListModel>
#include <QVBoxLayout>

namespace settings {
namespace {

// The sixteen basic colours, in the order colour lists show them.
constexpr ColorValue kBasicColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

ColorDialogHook& InstalledColorHook()
{
    // A function-local static: an empty std::function here means no hook is installed.
    static ColorDialogHook hook;
    return hook;
}

std::optional<QColor> RunColorDialog(QWidget* parent, const QColor& initial)
{
    if (const ColorDialogHook& hook = InstalledColorHook())
        return hook(initial);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog::getColor returns an invalid colour when the user cancels, and that becomes
    // std::nullopt.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QIcon Swatch(ColorValue color)
{
    QPixmap pixmap(16, 12);
    // ScreenColor turns the stored value into a colour with the application palette, so the swatch
    // shows what the text would show.
    pixmap.fill(ScreenColor(color, QApplication::palette()));
    return QIcon(pixmap);
}

// Qt's Japanese translation calls both "Italic" and "Oblique" "斜体", and a
// font whose slanted faces the system makes up offers both: the style list
// would show "斜体" twice. Each list of the font chooser shows a text once
// (the first; choosing either face by that name gives the same font).
void ShowEachTextOnce(QStringListModel* model)
{
    // Keeps the first of each text, in order; e.g. [Normal, 斜体, Bold, 斜体] becomes [Normal, 斜体,
    // Bold].
    const QStringList texts = model->stringList();
    QStringList once;
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (!seen.contains(text)) {
            seen.insert(text);
            once.append(text);
        }
    }
    // setStringList resets the model, and that fires the modelReset handler, which calls this
    // again; the second pass finds no duplicates and stops here.
    if (once.size() != texts.size())
        model->setStringList(once);
}

void ListEachTextOnce(QFontDialog* fontBox)
{
    for (QListView* list : fontBox->findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(list->model());
        if (!model)
            continue;
        // The font chooser refills its lists as the family changes.
        QObject::connect(model, &QAbstractItemModel::modelReset, fontBox, [model] { ShowEachTextOnce(model); });
        // This first pass reduces the lists as they stand now; the connection handles every later
        // refill.
        ShowEachTextOnce(model);
    }
}

}  // namespace

const char* const FontColorDialog::kOtherColors = "その他の色...";

ColorDialogHook SetColorDialogHook(ColorDialogHook hook)
{
    // std::exchange installs the new hook and hands back the old one, so a caller can put it back
    // later.
    return std::exchange(InstalledColorHook(), std::move(hook));
}

FontColorDialog::FontColorDialog(const FontSetting& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("ﾌｫﾝﾄ"));

    FontBox = new QFontDialog(initial.font);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    // NoButtons leaves OK/Cancel to this dialog's own button box; the non-native chooser has the
    // child lists and sample edit that are searched for below.
    FontBox->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FontBox->setWindowFlags(Qt::Widget);
    // The hook is in place before setCurrentFont, so any list that call refills is reduced too.
    ListEachTextOnce(FontBox);
    FontBox->setCurrentFont(initial.font);
    // If no child has this name, sample_ stays null and ShowColorInSample does nothing.
    sample_ = FontBox->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));

    ColorBox = new QComboBox;
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    for (ColorValue color : kBasicColors)
        AddColor(ColorBox->count(), color);
    // Added without item data: the invalid QVariant marks the entry that opens the colour dialog.
    ColorBox->addItem(QString::fromUtf8(kOtherColors));
    // A starting colour outside the basic ones is inserted at index 0, so IndexOfColor below finds
    // it.
    if (IndexOfColor(initial.color) < 0)
        AddColor(0, initial.color);
    lastColorIndex_ = IndexOfColor(initial.color);
    ColorBox->setCurrentIndex(lastColorIndex_);
    ShowColorInSample();
    // activated fires only on the user's choices, so the setCurrentIndex calls in this class do
    // not reach ColorPicked.
    connect(ColorBox, &QComboBox::activated, this, &FontColorDialog::ColorPicked);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("色(&C):"), ColorBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FontBox);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

FontSetting FontColorDialog::Chosen() const
{
    FontSetting chosen;
    chosen.font = FontBox->currentFont();
    // The current entry's item data is the value AddColor stored, so an unchanged choice gives
    // back the starting value exactly.
    chosen.color = static_cast<ColorValue>(ColorBox->itemData(ColorBox->currentIndex()).toUInt());
    return chosen;
}

bool FontColorDialog::SelectColor(ColorValue color)
{
    const int index = IndexOfColor(color);
    if (index < 0)
        return false;
    ColorBox->setCurrentIndex(index);
    lastColorIndex_ = index;
    ShowColorInSample();
    return true;
}

int FontColorDialog::IndexOfColor(ColorValue color) const
{
    // A linear search from the top; the "その他の色..." entry is skipped because its data is invalid.
    for (int i = 0; i < ColorBox->count(); ++i) {
        const QVariant data = ColorBox->itemData(i);
        if (data.isValid() && static_cast<ColorValue>(data.toUInt()) == color)
            return i;
    }
    return -1;
}

int FontColorDialog::AddColor(int at, ColorValue color)
{
    ColorBox->insertItem(at, Swatch(color), ColorDisplayName(color, QApplication::palette()),
                         QVariant::fromValue(static_cast<uint>(color)));
    return at;
}

void FontColorDialog::ColorPicked(int index)
{
    if (ColorBox->itemData(index).isValid()) {
        lastColorIndex_ = index;
        ShowColorInSample();
        return;
    }
    // "その他の色...": the colour dialog starts from the colour chosen so far.
    const ColorValue current = static_cast<ColorValue>(ColorBox->itemData(lastColorIndex_).toUInt());
    const std::optional<QColor> picked = RunColorDialog(this, ScreenColor(current, palette()));
    if (!picked) {
        // Cancelled: the selection goes back from "その他の色..." to the previous colour.
        ColorBox->setCurrentIndex(lastColorIndex_);
        return;
    }
    const ColorValue color = ColorOf(*picked);
    int at = IndexOfColor(color);
    if (at < 0)
        at = AddColor(ColorBox->count() - 1, color);  // just above "その他の色..."
    ColorBox->setCurrentIndex(at);
    lastColorIndex_ = at;
    ShowColorInSample();
}

void FontColorDialog::ShowColorInSample()
{
    if (!sample_)
        return;
    // Only the Text role of a copy of the sample's palette changes; its other colours stay as they
    // are.
    QPalette sample = sample_->palette();
    sample.setColor(QPalette::Text, ScreenColor(Chosen().color, QApplication::palette()));
    sample_->setPalette(sample);
}

}  // namespace settings
