#include "settings/CWindowState.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/core/IniFile.h"
#include "platform/widgets/NormalBounds.h"
#include "settings/OuterFramePlacement.h"
#include "settings/ReachableBounds.h"

namespace {

constexpr int kDefaultTop = 10;
constexpr int kDefaultLeft = 10;
constexpr int kDefaultHeight = 150;
constexpr int kDefaultWidth = 300;

// The outer bounds: a top-level window's frame on the screen, a child's
// geometry in its parent (an MDI sub-window is its own frame). A minimised
// window gives the bounds it is restored to, not its icon's.
QRect OuterBounds(const QWidget* form)
{
    if (!form->isWindow())
        return platform::NormalBounds(form);
    if (form->isMinimized() && form->normalGeometry().isValid())
        return form->normalGeometry().marginsAdded(settings::FrameMargins(form));
    return form->frameGeometry();
}

void SetTop(QWidget* form, int top)
{
    form->move(form->pos().x(), top);
}

void SetLeft(QWidget* form, int left)
{
    form->move(left, form->pos().y());
}

void SetOuterHeight(QWidget* form, int height)
{
    form->resize(form->width(), std::max(0, height));
}

void SetOuterWidth(QWidget* form, int width)
{
    form->resize(std::max(0, width), form->height());
}

const QMdiArea* FindArea(const QWidget* mainWindow, const QMdiArea* area)
{
    return area ? area : mainWindow->findChild<const QMdiArea*>();
}

}  // namespace

CWindowState::CWindowState(std::string iniPath, std::string section)
    : iniPath_(std::move(iniPath)), section_(std::move(section))
{
}

QString CWindowState::ComponentName(const QWidget* form)
{
    if (!form)
        return QString();
    QString name = form->objectName();
    if (name.isEmpty()) {
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(form); sub && sub->widget())
            name = sub->widget()->objectName();
    }
    return name;
}

void CWindowState::SaveForm(const QWidget* form)
{
    const std::string prefix = ComponentName(form).toStdString();
    if (prefix.empty())
        return;
    const QRect r = OuterBounds(form);
    platform::IniFile(iniPath_).WriteStrings(section_, {
                                                           {prefix + "Top", std::to_string(r.top())},
                                                           {prefix + "Left", std::to_string(r.left())},
                                                           {prefix + "Height", std::to_string(r.height())},
                                                           {prefix + "Width", std::to_string(r.width())},
                                                       });
}

void CWindowState::LoadForm(QWidget* form)
{
    const std::string prefix = ComponentName(form).toStdString();
    if (prefix.empty())
        return;
    const platform::IniFile ini(iniPath_);
    if (form->isWindow()) {
        // The frame goes where it was: applied as a whole, and once more
        // when the window manager has put its frame around the window. A
        // frame on no screen (a monitor that is gone) comes onto the primary
        // one; the file keeps what it holds until the window is closed.
        const int top = ini.ReadInteger(section_, prefix + "Top", kDefaultTop);
        const int left = ini.ReadInteger(section_, prefix + "Left", kDefaultLeft);
        const int height = ini.ReadInteger(section_, prefix + "Height", kDefaultHeight);
        const int width = ini.ReadInteger(section_, prefix + "Width", kDefaultWidth);
        const QRect stored(left, top, width, height);
        settings::PlaceOuterFrame(form, settings::OntoScreens(stored, settings::AvailableScreenAreas()));
        return;
    }
    SetTop(form, ini.ReadInteger(section_, prefix + "Top", kDefaultTop));
    SetLeft(form, ini.ReadInteger(section_, prefix + "Left", kDefaultLeft));
    SetOuterHeight(form, ini.ReadInteger(section_, prefix + "Height", kDefaultHeight));
    SetOuterWidth(form, ini.ReadInteger(section_, prefix + "Width", kDefaultWidth));
    // A child stored beyond the edges of the area as it is now comes back
    // with its title bar inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form))
        settings::MakeSubWindowReachable(sub);
}

void CWindowState::SaveForms(const QWidget* mainWindow, const QMdiArea* area)
{
    if (!mainWindow)
        return;
    SaveForm(mainWindow);
    if (const QMdiArea* mdi = FindArea(mainWindow, area))
        for (const QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
            SaveForm(sub);
}

void CWindowState::LoadForms(QWidget* mainWindow, QMdiArea* area)
{
    if (!mainWindow)
        return;
    LoadForm(mainWindow);
    if (QMdiArea* mdi = const_cast<QMdiArea*>(FindArea(mainWindow, area)))
        for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
            LoadForm(sub);
}

void CWindowState::Clear()
{
    platform::IniFile(iniPath_).EraseSection(section_);
}
