// The preview's frame, kept from ending the preview: an edit can only be checked against the meshes
// its program has drawn, so code swapped in may still not fit a mesh first drawn later (a section
// the maker had not reached when saving). What a frame throws is said once on standard error and
// kept for the title line, until a frame draws whole again.
#pragma once

#include <string>

namespace Preview
{

class GuardedFrame
{
public:
    // Runs the drawing; false when it threw.
    template <class Draw> bool Run(Draw draw)
    {
        try
        {
            draw();
        }
        catch (...)
        {
            Failed(Describe());
            return false;
        }
        failure.clear();
        return true;
    }

    // Why the last frame did not draw whole ("" when it did).
    const std::string& Failure() const { return failure; }

private:
    static std::string Describe(); // of the exception being handled
    void Failed(const std::string& why);

    std::string failure;
};

} // namespace Preview
