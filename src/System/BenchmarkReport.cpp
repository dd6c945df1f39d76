#include "System/BenchmarkReport.h"

#include "System/capture/ReplaceFile.h"

#include <cstdio>
#include <unistd.h>

BenchmarkReport::BenchmarkReport(std::string path) : path(std::move(path))
{
    // Found out now, not after the whole run has been measured.
    if (!this->path.empty())
        CheckReplaceable(this->path);
    std::fflush(stdout);
    standardOutput = dup(STDOUT_FILENO);
    if (standardOutput >= 0)
        dup2(STDERR_FILENO, STDOUT_FILENO);
}

BenchmarkReport::~BenchmarkReport()
{
    if (standardOutput < 0)
        return;
    std::fflush(stdout);
    dup2(standardOutput, STDOUT_FILENO);
    close(standardOutput);
}

void BenchmarkReport::Write(const std::string& json)
{
    if (!path.empty())
    {
        ReplaceFile(path, std::vector<unsigned char>(json.begin(), json.end()));
        std::fprintf(stderr, "Wrote frame times to %s\n", path.c_str());
        return;
    }
    std::fflush(stdout);
    // A closed pipe needs no message: nobody is reading the report.
    WriteAll(standardOutput >= 0 ? standardOutput : STDOUT_FILENO, json.data(), json.size());
}
