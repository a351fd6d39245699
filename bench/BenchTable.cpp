/*
 * Runs the registered benchmarks while a reporter copies the mean time and counters of successful
 * runs into a map keyed by name; separate printers turn figures into tab-separated rows on
 * standard output. RunBenchmarks has to come first, since Find reads the map it returns. A name
 * with no entry travels as -1 from Find into the printers, which take zero or less as not
 * measured.
 */
#include "bench/BenchTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>

namespace vasq::bench {

namespace {

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Without colour: the table rows are picked out of the output line by line.
    explicit CollectingReporter(Timings& timings) : ConsoleReporter(OO_Tabular), timings_(timings) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class still prints the usual report; the map is filled beside it.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed or empty run leaves no entry, so Find later gives -1 for it. Zero
            // iterations would also break the division below.
            if (run.iterations == 0 || run.error_occurred) continue;
            // The accumulated time is a total in seconds whatever unit the benchmark displays: 0.5
            // over 250 iterations is stored as 0.002.
            timings_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            // Counters arrive as reported (averages already divided).
            for (const auto& [name, counter] : run.counters) timings_[run.benchmark_name() + "#" + name] = counter.value;
        }
    }

private:
    // Refers to the local map of RunBenchmarks, which has to outlive the reporter.
    Timings& timings_;
};

std::string Format(double value, const std::string& unit) {
    char buffer[64];
    if (unit == "s") return Seconds(value);
    std::snprintf(buffer, sizeof buffer, "%.3g %s", value, unit.c_str());
    return buffer;
}

// Tabs separate the fields and a line end closes the row, so no argument may contain either.
void Row(const std::string& what, const std::string& measure, const std::string& baseline,
         const std::string& ratio, const std::string& goal, const std::string& verdict) {
    std::cout << "ROW\t" << what << '\t' << measure << '\t' << baseline << '\t' << ratio << '\t'
              << goal << '\t' << verdict << std::endl;
}

}  // namespace

double Find(const Timings& timings, const std::string& name) {
    const auto found = timings.find(name);
    return found == timings.end() ? -1 : found->second;
}

// The first threshold reached picks the unit: 0.0002 is below 1e-3 but not below 1e-6, so it
// prints as "200 us".
std::string Seconds(double seconds) {
    char buffer[64];
    if (seconds >= 1.0) {
        std::snprintf(buffer, sizeof buffer, "%.3g s", seconds);
    } else if (seconds >= 1e-3) {
        std::snprintf(buffer, sizeof buffer, "%.3g ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
        std::snprintf(buffer, sizeof buffer, "%.3g us", seconds * 1e6);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.3g ns", seconds * 1e9);
    }
    return buffer;
}

Timings RunBenchmarks(int argc, char** argv) {
    Timings timings;
    // Initialize removes the flags it recognises from argv, but lowers only this function's copy
    // of argc.
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter(timings);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return timings;
}

void PrintRatioRow(const std::string& what, double measure, double baseline, double maxRatio) {
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %gx", maxRatio);
    // Without this test two missing figures of -1 would give a ratio of 1 and could count as met.
    if (measure <= 0 || baseline <= 0) {
        Row(what, "-", "-", "-", goal, "missed (not measured)");
        return;
    }
    const double ratio = measure / baseline;
    char ratioText[32];
    std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
    // The verdict uses the unrounded ratio: 1.304 against a goal of 1.3 shows as "1.30x" yet is
    // missed.
    Row(what, Seconds(measure), Seconds(baseline), ratioText, goal, ratio <= maxRatio ? "met" : "missed");
}

void PrintLimitRow(const std::string& what, double measure, double limit, const std::string& unit) {
    // Only "MB" takes the value as bytes. With any other unit it is seconds and Seconds picks the
    // scale, so "ms" does not force milliseconds.
    auto shown = [&unit](double v) {
        if (unit == "MB") return Format(v / 1e6, "MB");
        return Seconds(v);
    };
    if (measure <= 0) {
        Row(what, "-", "-", "-", "< " + shown(limit), "missed (not measured)");
        return;
    }
    // Reaching the limit exactly is a miss, while a ratio equal to its goal is met.
    Row(what, shown(measure), "-", "-", "< " + shown(limit), measure < limit ? "met" : "missed");
}

void PrintInfoRow(const std::string& what, double measure, const std::string& unit, double baseline) {
    auto shown = [&unit](double v) { return unit == "MB" ? Format(v / 1e6, "MB") : Seconds(v); };
    // The default baseline of -1 fails this test, which leaves the baseline and ratio columns as
    // dashes.
    if (baseline > 0 && measure > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2fx", measure / baseline);
        Row(what, shown(measure), shown(baseline), ratio, "-", "info");
    } else {
        Row(what, measure > 0 ? shown(measure) : "-", "-", "-", "-", "info");
    }
}

}  // namespace vasq::bench
