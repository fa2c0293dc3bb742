#pragma once
// The font dialog of the font command: Qt's font chooser with a colour
// choice below it. The colour list holds the sixteen basic colours, each
// with its swatch and named as Japanese Windows names them ("黒" ... "白");
// a starting colour outside them stands first ("既定の色" for the system
// text colour clWindowText, "#RRGGBB" for any other); "その他の色..." at
// the end opens a colour dialog whose choice joins the list as "#RRGGBB".
// Each entry holds the stored value (settings/ColorText), so an unchanged
// choice gives back the starting colour value itself. The chooser's sample
// text shows the chosen colour.
#include <functional>
#include <optional>

#include <QColor>
#include <QDialog>

#include "settings/FontSetting.h"

class QComboBox;
class QFontDialog;
class QLineEdit;

namespace settings {

// Gets the colour to start from; returns the chosen one, or std::nullopt
// when the user cancels.
using ColorDialogHook = std::function<std::optional<QColor>(const QColor& initial)>;
// Installs a hook for "その他の色..." and returns the previous one; an empty
// hook shows Qt's colour dialog.
ColorDialogHook SetColorDialogHook(ColorDialogHook hook);

class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    static const char* const kOtherColors;  // "その他の色..."

    explicit FontColorDialog(const FontSetting& initial, QWidget* parent = nullptr);

    // The font and colour as chosen so far.
    FontSetting Chosen() const;
    // Selects the entry of the list that holds color; false when none does.
    bool SelectColor(ColorValue color);

    QFontDialog* FontBox;
    QComboBox* ColorBox;

private:
    void ShowColorInSample();
    void ColorPicked(int index);
    int IndexOfColor(ColorValue color) const;
    int AddColor(int at, ColorValue color);

    int lastColorIndex_ = 0;
    QLineEdit* sample_ = nullptr;  // the chooser's sample text
};

}  // namespace settings
