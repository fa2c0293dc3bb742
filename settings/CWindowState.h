#pragma once
// The placement of windows in section "WindowSate" of the settings file:
// for each window the keys <name>Top, <name>Left, <name>Height and
// <name>Width, where <name> is the window's component name (its
// objectName; for an MDI sub-window without one, the objectName of the
// form inside it). The values are the outer bounds in pixels: a top-level
// window's frame relative to the screen, an MDI child's relative to the MDI
// area. The window state (minimised, maximised) is not stored; a minimised
// window stores the bounds it is restored to, not its icon's. A top-level
// window's stored frame is applied so that its frame comes back there under
// a window manager too.
// Each call reads or writes the file afresh; nothing is kept between calls.
#include <string>

class QMdiArea;
class QWidget;
class QString;

class CWindowState {
public:
    explicit CWindowState(std::string iniPath, std::string section = "WindowSate");

    // Writes the four keys of one window (in one rewrite of the file).
    // Throws platform::IniWriteError. A window without a name is not stored.
    void SaveForm(const QWidget* form);
    // Reads and applies top (default 10), left (10), height (150) and width
    // (300), in this order; a missing key or one that is not a number gives
    // the default. A top-level frame on no screen is moved onto the primary
    // screen; an MDI child of a shown main window keeps its title bar inside
    // the area (settings/ReachableBounds.h). Nothing is written.
    void LoadForm(QWidget* form);
    // The main window, then every sub-window of its MDI area in creation
    // order. The MDI area is found among the main window's children unless given.
    void SaveForms(const QWidget* mainWindow, const QMdiArea* area = nullptr);
    void LoadForms(QWidget* mainWindow, QMdiArea* area = nullptr);
    // Erases the whole section.
    void Clear();

    static QString ComponentName(const QWidget* form);

private:
    std::string iniPath_;
    std::string section_;
};
