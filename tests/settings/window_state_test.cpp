/*
 * Tests CWindowState, which stores the placement of the main window and its MDI child forms in the
 * WindowSate section of an ini file. Each widget gets Top, Left, Height and Width keys prefixed
 * with its name. Frame builds a window tree like the program's. SaveForms and LoadForms walk that
 * tree, while SaveForm and LoadForm handle one widget. The cases cover first-run defaults, a round
 * trip between runs, the outer frame of a shown window, hand-edited values, Clear, unnamed
 * sub-windows and a failing write.
 */
#include "settings/CWindowState.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "platform/core/IniFile.h"
#include "tests/Utils/TempFolder.h"

namespace {

// A main window "Tavix" with an MDI area and the named child forms.
struct Frame {
    QMainWindow main;
    // Created without a parent; setCentralWidget in the constructor makes main its owner.
    QMdiArea* area = new QMdiArea;
    std::vector<QMdiSubWindow*> children;

    explicit Frame(const std::vector<QString>& names)
    {
        main.setObjectName("Tavix");
        main.setCentralWidget(area);
        main.resize(900, 700);
        for (const QString& name : names) {
            auto* form = new QWidget;
            form->setObjectName(name);
            // addSubWindow wraps the form in a QMdiSubWindow that has no object name, so the
            // stored name comes from the form, as ComponentName shows below.
            QMdiSubWindow* sub = area->addSubWindow(form);
            sub->show();
            children.push_back(sub);
        }
    }
};

class WindowStateTest : public ::testing::Test {
protected:
    testutils::TempFolder dir;
    std::string ini = dir.File("Tavix.ini");
};

// A top-level window is compared by its frame and a child by its geometry within the parent, so
// positions match however each was set.
QRect Outer(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry() : w->geometry();
}

TEST_F(WindowStateTest, FirstRunGivesTheDefaults)
{
    Frame frame({"frmFile"});
    CWindowState(ini).LoadForms(&frame.main);
    // Every form defaults to left 10, top 10, width 300, height 150. Loading writes nothing, so no
    // ini is created.
    EXPECT_EQ(Outer(&frame.main), QRect(10, 10, 300, 150));
    EXPECT_EQ(Outer(frame.children[0]), QRect(10, 10, 300, 150));
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(WindowStateTest, SavedPlacementComesBackOnTheNextRun)
{
    {
        Frame frame({"frmFile", "frmSerch"});
        frame.main.setGeometry(120, 80, 640, 480);
        frame.children[0]->setGeometry(5, 6, 250, 200);
        frame.children[1]->setGeometry(40, 30, 320, 260);
        CWindowState state(ini);
        state.Clear();
        state.SaveForms(&frame.main);
    }
    const QRect main = [&] {
        platform::IniFile file(ini);
        // Keys come in save order: main first, then the children in the order they were added.
        // Each widget gets four keys, in the order Top, Left, Height, Width.
        EXPECT_EQ(file.ReadSection("WindowSate"),
                  (std::vector<std::string>{"TavixTop", "TavixLeft", "TavixHeight", "TavixWidth",
                                            "frmFileTop", "frmFileLeft", "frmFileHeight", "frmFileWidth",
                                            "frmSerchTop", "frmSerchLeft", "frmSerchHeight",
                                            "frmSerchWidth"}));
        // Top is y and Left is x, so setGeometry(5, 6, 250, 200) stores Top 6 and Left 5.
        EXPECT_EQ(file.ReadInteger("WindowSate", "frmFileTop", 0), 6);
        EXPECT_EQ(file.ReadInteger("WindowSate", "frmFileLeft", 0), 5);
        EXPECT_EQ(file.ReadInteger("WindowSate", "frmFileHeight", 0), 200);
        EXPECT_EQ(file.ReadInteger("WindowSate", "frmFileWidth", 0), 250);
        return QRect(file.ReadInteger("WindowSate", "TavixLeft", 0), file.ReadInteger("WindowSate", "TavixTop", 0),
                     file.ReadInteger("WindowSate", "TavixWidth", 0),
                     file.ReadInteger("WindowSate", "TavixHeight", 0));
    }();
    EXPECT_EQ(main.topLeft(), QPoint(120, 80));

    // Next run: only the file list window exists when the placement is read.
    Frame frame({"frmFile"});
    CWindowState(ini).LoadForms(&frame.main);
    // main is compared with its own stored rectangle. The frmSerch entries go unused because that
    // form is absent on this run.
    EXPECT_EQ(Outer(&frame.main), main);
    EXPECT_EQ(Outer(frame.children[0]), QRect(5, 6, 250, 200));
}

TEST_F(WindowStateTest, ShownMainWindowStoresItsOuterFrame)
{
    Frame frame({"frmFile"});
    frame.main.setGeometry(50, 60, 500, 400);
    frame.main.show();
    // Once shown, main has a window frame, so the stored values are its frameGeometry, and
    // LoadForm puts the same outer rectangle back.
    CWindowState(ini).SaveForm(&frame.main);
    platform::IniFile file(ini);
    const QRect outer = frame.main.frameGeometry();
    EXPECT_EQ(file.ReadInteger("WindowSate", "TavixTop", -1), outer.top());
    EXPECT_EQ(file.ReadInteger("WindowSate", "TavixLeft", -1), outer.left());
    EXPECT_EQ(file.ReadInteger("WindowSate", "TavixHeight", -1), outer.height());
    EXPECT_EQ(file.ReadInteger("WindowSate", "TavixWidth", -1), outer.width());

    Frame next({"frmFile"});
    next.main.show();
    CWindowState(ini).LoadForm(&next.main);
    EXPECT_EQ(next.main.frameGeometry(), outer);
}

TEST_F(WindowStateTest, HandEditedValuesThatAreNoNumbersGiveTheDefaults)
{
    // TAVIXTOP=33 is read, so section and key names match regardless of case. The quotes around
    // 222 are removed. left, the empty value and 1e2 are not integers, so those keys give the
    // defaults 10 and 150.
    testutils::PutFile(ini,
            "[windowsate]\r\n"
            "TAVIXTOP=33\r\n"
            "TavixLeft=left\r\n"
            "TavixHeight=\r\n"
            "frmFileWidth=\"222\"\r\n"
            "frmFileTop=1e2\r\n");
    Frame frame({"frmFile"});
    CWindowState(ini).LoadForms(&frame.main);
    EXPECT_EQ(Outer(&frame.main), QRect(10, 33, 300, 150));
    EXPECT_EQ(Outer(frame.children[0]), QRect(10, 10, 222, 150));
}

TEST_F(WindowStateTest, ClearErasesOnlyThePlacement)
{
    testutils::PutFile(ini,
            "[FileNames]\nFileName0=/a.log\n"
            "[WindowSate]\nfrmViewTop=1\nfrmOldLeft=2\n"
            "[FileFont]\nName=Face\n");
    Frame frame({"frmFile"});
    CWindowState state(ini);
    state.Clear();
    // Clear removes the WindowSate section with its stale keys and leaves the other sections
    // intact.
    EXPECT_EQ(testutils::FileBytes(ini), "[FileNames]\nFileName0=/a.log\n[FileFont]\nName=Face\n");
    state.SaveForms(&frame.main);
    const std::vector<std::string> keys = platform::IniFile(ini).ReadSection("WindowSate");
    // Eight keys, four for main and four for frmFile, show that the stale frmView and frmOld keys
    // did not come back.
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys.front(), "TavixTop");
    EXPECT_EQ(keys.back(), "frmFileWidth");
}

TEST_F(WindowStateTest, SubWindowWithoutNameTakesTheNameOfItsForm)
{
    Frame frame({"frmFile"});
    auto* unnamed = new QWidget;
    QMdiSubWindow* sub = frame.area->addSubWindow(unnamed);
    EXPECT_EQ(CWindowState::ComponentName(frame.children[0]), "frmFile");
    // The unnamed form gives an empty name. A name set on the sub-window itself takes precedence
    // over its form's name.
    EXPECT_EQ(CWindowState::ComponentName(sub), "");
    frame.children[0]->setObjectName("outer");
    EXPECT_EQ(CWindowState::ComponentName(frame.children[0]), "outer");

    CWindowState state(ini);
    // With an empty name nothing is written, so the file is not even created.
    state.SaveForm(sub);  // no name: nothing stored
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(WindowStateTest, SavingIntoAFolderThatIsAFileRaises)
{
    testutils::PutFile(dir.File("file"), "x");
    const std::string bad = dir.File("file") + "/Tavix.ini";
    Frame frame({"frmFile"});
    CWindowState state(bad);
    // Clear and LoadForms on a path under a regular file do not throw. SaveForms has to write
    // there and raises IniWriteError.
    EXPECT_NO_THROW(state.Clear());  // nothing to erase
    EXPECT_NO_THROW(state.LoadForms(&frame.main));
    EXPECT_THROW(state.SaveForms(&frame.main), platform::IniWriteError);
}

}  // namespace
