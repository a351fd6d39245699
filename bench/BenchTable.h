#pragma once
// Runs the registered benchmarks and prints, after Google Benchmark's own report, one table row
// per goal: measure, baseline, ratio, goal and whether it was met. scripts/bench.sh collects the
// rows (lines starting with "ROW\t") of every program into one table.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vasq::bench {

// Mean wall time of one iteration of each benchmark of the run, in seconds, by name; each
// counter of a benchmark as "name#counter".
using Timings = std::map<std::string, double>;

// Runs the benchmarks (argc/argv as Google Benchmark takes them) and returns their timings.
Timings RunBenchmarks(int argc, char** argv);
// The timing of that name, or -1 when the run has none (the row then says so).
double Find(const Timings& timings, const std::string& name);

// A goal that a measure stays below a multiple of its baseline.
void PrintRatioRow(const std::string& what, double measure, double baseline, double maxRatio);
// A goal that a measure stays below a limit; unit "ms", "us" or "MB".
void PrintLimitRow(const std::string& what, double measure, double limit, const std::string& unit);
// A figure without a goal of its own.
void PrintInfoRow(const std::string& what, double measure, const std::string& unit,
                  double baseline = -1);

// Seconds or bytes written for the table.
std::string Seconds(double seconds);

}  // namespace vasq::bench
