#pragma once
// Runs the built tavix-cli with arguments and collects what it wrote and its
// exit code.
#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

CliResult RunCli(const std::vector<std::string>& args);
