#pragma once
// The font dialog of the font command: Qt's font chooser with a colour
// choice below it. The colour list holds the sixteen basic colours by their
// identifiers (clBlack ... clWhite); a starting colour outside them (a
// system colour such as clWindowText, or a "$00BBGGRR" value) stands first
// under its own identifier; "その他の色..." at the end opens a colour dialog
// whose choice joins the list. An unchanged choice gives back the starting
// colour value itself.
#include <functional>
#include <optional>

#include <QColor>
#include <QDialog>

#include "settings/FontSetting.h"

class QComboBox;
class QFontDialog;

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
    void ColorPicked(int index);
    int IndexOfColor(ColorValue color) const;
    int AddColor(int at, ColorValue color);

    int lastColorIndex_ = 0;
};

}  // namespace settings
