// main() of tavix-gui-bench: the benchmarks run inside the program's
// application object on Qt's offscreen platform; message boxes are answered.
#include <benchmark/benchmark.h>

#include "app/TavixApplication.h"
#include "platform/widgets/MessageBox.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TavixApplication app(argc, argv);
    platform::SetMessageBoxHook([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
