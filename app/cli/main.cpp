// tavix-cli: the Tavix log model from scripts.
#include "app/cli/CliCommon.h"

int main(int argc, char** argv) { return cli::Main(argc, argv); }
