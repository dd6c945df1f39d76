/*
 * Gathers benchmark samples into fixed timeline sections by sync row. Add and AddSteps pick the
 * section with SectionAt and append a frame time, GL call count or named step times. Json reads
 * them back as nearest-rank percentiles in milliseconds and leaves out sections that got no
 * frames.
 */
#include "System/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Takes the values by copy so that sorting leaves the caller's order alone. The index rounds p *
// (n - 1): with 20 values and p 0.95, 18.05 + 0.5 gives index 18, the 19th smallest. An empty list
// yields 0.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * (values.size() - 1) + 0.5));
    return values[index];
}
} // namespace

// SectionAt scans forward, so fromRow must rise from one section to the next. Samples keeps one
// entry per section, in the same order.
FrameStats::FrameStats()
    : sections{{"opening", 0},  {"wreck", 32},   {"title and credits", 544}, {"squid and greetings", 2080},
               {"plant", 2888}, {"jellyfish", 3616}, {"scroller", 4192}},
      samples(sections.size())
{
}

// Stops at the last section whose start is at or below the row. Row 2100 ends at "squid and
// greetings" because the next start, 2888, is above it. Rows before 0 fall into the first section.
FrameStats::Samples& FrameStats::SectionAt(double row)
{
    std::size_t s = 0;
    while (s + 1 < sections.size() && row >= sections[s + 1].fromRow)
        ++s;
    return samples[s];
}

void FrameStats::Add(double row, double frameSeconds, long glCalls)
{
    Samples& sample = SectionAt(row);
    sample.seconds.push_back(frameSeconds);
    sample.glCalls += glCalls;
}

void FrameStats::AddSteps(double row, const std::vector<std::pair<std::string, double>>& steps)
{
    auto& known = SectionAt(row).steps;
    for (const auto& [name, seconds] : steps)
    {
        // Steps are matched by name in a linear search. A new name is appended, which keeps the
        // order of first appearance.
        auto found = std::find_if(known.begin(), known.end(), [&](const auto& step) { return step.first == name; });
        if (found == known.end())
            found = known.insert(known.end(), {name, {}});
        found->second.push_back(seconds);
    }
}

std::string FrameStats::StepsJson(const Samples& sample)
{
    // An empty result adds nothing to the section's JSON line.
    if (sample.steps.empty())
        return {};
    std::string json = ", \"steps_ms\": {";
    for (std::size_t i = 0; i < sample.steps.size(); ++i)
    {
        char value[64];
        std::snprintf(value, sizeof value, "%s\"%s\": %.3f", i ? ", " : "", sample.steps[i].first.c_str(),
                      Percentile(sample.steps[i].second, 0.5) * 1000);
        json += value;
    }
    return json + "}";
}

std::string FrameStats::Json(int width, int height, double firstFrameSeconds) const
{
    std::string json = "{\n  \"width\": " + std::to_string(width) + ",\n  \"height\": " + std::to_string(height) +
                       ",\n  \"first_frame_ms\": " + std::to_string(firstFrameSeconds * 1000) +
                       ",\n  \"sections\": [";
    bool first = true;
    for (std::size_t s = 0; s < sections.size(); ++s)
    {
        const Samples& sample = samples[s];
        // Skipped sections must not move the comma, so the first flag only clears once a section
        // is written.
        if (sample.seconds.empty())
            continue;
        const double median = Percentile(sample.seconds, 0.5);
        char line[512];
        std::snprintf(line, sizeof line,
                      "%s\n    {\"name\": \"%s\", \"from_row\": %g, \"frames\": %zu, \"median_ms\": %.3f, "
                      "\"p95_ms\": %.3f, \"fps\": %.1f, \"gl_calls_per_frame\": %.1f",
                      first ? "" : ",", sections[s].name, sections[s].fromRow, sample.seconds.size(), median * 1000,
                      Percentile(sample.seconds, 0.95) * 1000, median > 0 ? 1.0 / median : 0.0,
                      double(sample.glCalls) / sample.seconds.size());
        json += line + StepsJson(sample) + "}";
        first = false;
    }
    return json + "\n  ]\n}\n";
}
