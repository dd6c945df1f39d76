// Frame times gathered per section of the timeline, for --benchmark: median and 95th percentile,
// frames per second and GL calls per frame, printed as JSON; with a profile, also the median of each
// step of the frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

class FrameStats
{
public:
    struct Section
    {
        const char* name;
        double fromRow; // the section holds rows from fromRow up to the next section's
    };

    FrameStats();

    void Add(double row, double frameSeconds, long glCalls);
    // One frame's steps (name, seconds). A step's median is over the frames of its section that ran it.
    void AddSteps(double row, const std::vector<std::pair<std::string, double>>& steps);

    std::string Json(int width, int height, double firstFrameSeconds) const;

private:
    struct Samples
    {
        std::vector<double> seconds;
        long glCalls = 0;
        std::vector<std::pair<std::string, std::vector<double>>> steps; // in the order they first ran
    };

    Samples& SectionAt(double row);
    static std::string StepsJson(const Samples& sample);

    std::vector<Section> sections;
    std::vector<Samples> samples;
};
