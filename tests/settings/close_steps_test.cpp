// Closing the main window when its settings cannot be written: the error is
// shown once and the close goes on to the end.
#include "settings/CloseSteps.h"

#include <QMainWindow>
#include <QMdiArea>

#include <gtest/gtest.h>

#include "platform/core/Message.h"
#include "settings/CWindowState.h"
#include "settings/OpenFileList.h"
#include "tests/Utils/TempFolder.h"

using namespace settings;

namespace {

// Records what the error callback received and whether the two later steps ran, so a test can
// check that steps after a failing one still execute.
struct CloseRun {
    std::vector<std::string> shown;
    bool viewersDestroyed = false;
    bool resultWindowDestroyed = false;
};

// The close steps of the main window, in their order.
void CloseMainWindow(CloseSteps& steps, CloseRun& run, const std::string& iniFileName,
                     const std::string& settingsFile, QMainWindow& main)
{
    // Writes the file list to iniFileName; when that path cannot be written, the throw is caught
    // by CloseSteps and counted instead of ending the close.
    steps.Run([&] { WriteFileNames(iniFileName, {"/logs/a.log", "/logs/b.log"}); });
    steps.Run([&] { run.viewersDestroyed = true; });
    // CWindowState writes to settingsFile, so the same unwritable path makes this step fail too,
    // giving the second failure.
    steps.Run([&] {
        CWindowState state(settingsFile);
        state.Clear();
        state.SaveForms(&main);
    });
    // This last step runs even after two earlier failures; the test checks the flag to prove it.
    steps.Run([&] { run.resultWindowDestroyed = true; });
}

TEST(CloseSteps, UnwritableSettingsShowTheErrorOnceAndTheCloseGoesOn)
{
    testutils::TempFolder dir;
    // "notafolder" is made as a plain file, so any path such as notafolder/Tavix.ini can never be
    // created, and every write under it fails.
    testutils::PutFile(dir.File("notafolder"), "x");
    const std::string ini = dir.File("notafolder") + "/Tavix.ini";
    QMainWindow main;
    main.setObjectName("Tavix");
    main.setCentralWidget(new QMdiArea);

    CloseRun run;
    // The callback stands in for the message display; only the first failure's text reaches it,
    // and FirstError keeps that same text.
    CloseSteps steps([&](const std::string& text) { run.shown.push_back(text); });
    CloseMainWindow(steps, run, ini, ini, main);

    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_NE(run.shown[0].find(ini), std::string::npos) << run.shown[0];
    EXPECT_EQ(steps.FirstError(), run.shown[0]);
    EXPECT_EQ(steps.Failures(), 2);  // the list and the placement
    EXPECT_TRUE(run.viewersDestroyed);
    EXPECT_TRUE(run.resultWindowDestroyed);
}

// Without a callback, CloseSteps sends the text to the platform message handler. Only the what()
// text of the first throw arrives. A non-exception throw such as 42 still counts as a failure: 3
// failures, 1 message.
TEST(CloseSteps, ErrorGoesToTheMessageDisplayByDefault)
{
    std::vector<std::string> messages;
    auto previous = platform::SetMessageHandler([&](const std::string& t) { messages.push_back(t); });
    CloseSteps steps;
    steps.Run([] { throw std::runtime_error("first"); });
    steps.Run([] { throw std::runtime_error("second"); });
    steps.Run([] { throw 42; });
    // Putting the previous handler back keeps this test's lambda, which refers to a local vector,
    // from being called by later tests.
    platform::SetMessageHandler(previous);
    EXPECT_EQ(messages, (std::vector<std::string>{"first"}));
    EXPECT_EQ(steps.Failures(), 3);
}

// With a writable path nothing is shown and no step fails. The file holds both names, and the
// placement section is found somewhere after its start.
TEST(CloseSteps, WritableSettingsCloseQuietly)
{
    testutils::TempFolder dir;
    const std::string ini = dir.File("Tavix.ini");
    QMainWindow main;
    main.setObjectName("Tavix");
    main.setCentralWidget(new QMdiArea);
    CloseRun run;
    CloseSteps steps([&](const std::string& text) { run.shown.push_back(text); });
    CloseMainWindow(steps, run, ini, ini, main);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_FALSE(steps.Failed());
    EXPECT_EQ(ReadFileNames(ini), (std::vector<std::string>{"/logs/a.log", "/logs/b.log"}));
    EXPECT_EQ(testutils::FileBytes(ini).rfind("[WindowSate]\nTavixTop=", 0), std::string::npos);  // list comes first
    EXPECT_NE(testutils::FileBytes(ini).find("[WindowSate]\nTavixTop="), std::string::npos);
}

}  // namespace
