// Where --benchmark's JSON goes: standard output, alone, so that `saltmarsh --benchmark | jq` works,
// or the file --benchmark-out names.
//
// While a report is open, whatever else the program and its libraries print on standard output
// (the monitor list, an effect's counts) goes to standard error: those lines are for people, and
// are printed with plain printf wherever they arise, knowing nothing of benchmarks.
#pragma once

#include <string>

class BenchmarkReport
{
public:
    // An empty path: standard output. Throws Vesk::Exception when the file could not be written.
    explicit BenchmarkReport(std::string path);
    ~BenchmarkReport();
    BenchmarkReport(const BenchmarkReport&) = delete;
    BenchmarkReport& operator=(const BenchmarkReport&) = delete;

    // Throws Vesk::Exception when the file cannot be written.
    void Write(const std::string& json);

private:
    std::string path;
    int standardOutput = -1; // the real one, while standard output goes to standard error
};
