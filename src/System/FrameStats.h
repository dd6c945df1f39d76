// Frame times gathered per section of the timeline, for --benchmark: median and 95th percentile,
// frames per second and GL calls per frame, printed as JSON.
#pragma once

#include <string>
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

    std::string Json(int width, int height, double firstFrameSeconds) const;

private:
    struct Samples
    {
        std::vector<double> seconds;
        long glCalls = 0;
    };

    std::vector<Section> sections;
    std::vector<Samples> samples;
};
