/*
 * Builds, for each display, the modes worth offering and the mode and aspect ratio to preselect,
 * then tracks the selection and writes it into a settings record. AddDisplay fills offeredModes,
 * defaultMode and defaultAspect in step, one entry per display in display order. SelectDisplay
 * copies that display's defaults into the selection, and SelectMode checks against the selected
 * display's list, so the display is chosen before the mode.
 */
#include "System/LauncherModel.h"

#include <cmath>
#include <tuple>

namespace Demo
{

int Display::FindBest(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t frequency) const
{
    // A zero filter matches any value, so the all-zero call AddDisplay makes ranks every mode.
    auto matches = [](int32_t filter, int32_t value) { return filter == 0 || filter == value; };
    int best = -1;
    std::tuple<int32_t, int32_t, int32_t, int32_t> bestKey{0, 0, 0, 0};
    for (size_t i = 0; i < modes.size(); ++i)
    {
        const Settings& m = modes[i];
        if (!matches(width, m.width) || !matches(height, m.height) ||
            !matches(bitsPerPixel, m.bitsPerPixel) || !matches(frequency, m.frequency))
            continue;
        std::tuple<int32_t, int32_t, int32_t, int32_t> key{m.width, m.height, m.bitsPerPixel, m.frequency};
        // Tuples compare field by field, so 1920x1080 at 144 Hz beats 1920x1080 at 60 Hz only on
        // frequency; the strict > keeps the first of equal modes.
        if (key > bestKey)
        {
            best = int(i);
            bestKey = key;
        }
    }
    return best;
}

const std::vector<AspectRatio>& LauncherModel::AspectRatios()
{
    // Built once; defaultAspect and the selected aspect are indices into this list, so its order
    // must stay fixed.
    static const std::vector<AspectRatio> ratios = {
        {4, 3}, {5, 4}, {16, 9}, {16, 10}, {2, 1}, {3, 2}, {3, 4}, {4, 5}, {9, 16}, {10, 16}, {1, 2}, {2, 3},
    };
    return ratios;
}

int NearestAspect(int32_t width, int32_t height)
{
    const float r = float(width) / float(height);
    int nearest = 0;
    // Larger than any difference these ratios give, so the first entry always becomes the
    // candidate. Example: 1366x768 is about 1.7786, nearest to 16:9 (1.7778), index 2.
    float smallest = 1000.0f;
    const std::vector<AspectRatio>& ratios = LauncherModel::AspectRatios();
    for (size_t i = 0; i < ratios.size(); ++i)
    {
        float difference = std::fabs(r - float(ratios[i].x) / float(ratios[i].y));
        if (difference < smallest)
        {
            smallest = difference;
            nearest = int(i);
        }
    }
    return nearest;
}

static bool IsOffered(const Display::Settings& mode)
{
    return mode.width >= kMinOfferedWidth && mode.bitsPerPixel >= kMinOfferedBits;
}

static Display::Settings FallbackMode()
{
    const DemoSettings initial;
    return {initial.width, initial.height, 32, initial.refreshRate};
}

LauncherModel::LauncherModel(std::vector<Display> displaysIn) : displays(std::move(displaysIn))
{
    // A placeholder without modes keeps display index 0 valid; AddDisplay then gives it the
    // fallback mode.
    if (displays.empty())
        displays.push_back(Display{"", {}});
    for (const Display& display : displays)
        AddDisplay(display);
    // The last display starts selected; the count is at least one here.
    SelectDisplay(DisplayCount() - 1);
}

void LauncherModel::AddDisplay(const Display& display)
{
    // Ranked over all reported modes, offered or not.
    const int best = display.FindBest(0, 0, 0, 0);
    std::vector<Display::Settings> offered;
    int defaultIndex = -1;
    for (size_t i = 0; i < display.modes.size(); ++i)
    {
        if (!IsOffered(display.modes[i]))
            continue;
        // Translates best's position among all modes into its position in the offered list.
        if (int(i) == best)
            defaultIndex = int(offered.size());
        offered.push_back(display.modes[i]);
    }
    // A display whose only mode is 800x600 at 16 bpp still offers that mode.
    if (offered.empty())
        offered.push_back(best >= 0 ? display.modes[size_t(best)] : FallbackMode());
    // Reached when the largest mode was filtered out: with 640x480 at 32 bpp and 2048x1536 at 16
    // bpp only the first is offered, so index 0 is preselected.
    if (defaultIndex < 0)
        defaultIndex = Display{display.deviceName, offered}.FindBest(0, 0, 0, 0);
    const Display::Settings& chosen = offered[size_t(defaultIndex)];
    offeredModes.push_back(std::move(offered));
    defaultMode.push_back(defaultIndex);
    defaultAspect.push_back(NearestAspect(chosen.width, chosen.height));
}

std::vector<std::string> LauncherModel::DisplayLabels() const
{
    std::vector<std::string> labels;
    // Numbered from 1 in list order; deviceName is not shown.
    for (int d = 0; d < DisplayCount(); ++d)
        labels.push_back("Display " + std::to_string(d + 1));
    return labels;
}

std::vector<std::string> LauncherModel::ModeTexts(int display) const
{
    std::vector<std::string> texts;
    for (const Display::Settings& m : offeredModes[size_t(display)])
    {
        texts.push_back(std::to_string(m.width) + "x" + std::to_string(m.height) + ": " +
                        std::to_string(m.bitsPerPixel) + "bpp @ " + std::to_string(m.frequency) + "hz");
    }
    return texts;
}

std::vector<std::string> LauncherModel::AspectTexts() const
{
    std::vector<std::string> texts;
    for (const AspectRatio& a : AspectRatios())
        texts.push_back(std::to_string(a.x) + ":" + std::to_string(a.y));
    return texts;
}

void LauncherModel::SelectDisplay(int display)
{
    if (display < 0 || display >= DisplayCount())
        return;
    selectedDisplay = display;
    // Mode indices belong to one display's list, so switching display resets them to that
    // display's defaults.
    selectedMode = defaultMode[size_t(display)];
    selectedAspect = defaultAspect[size_t(display)];
}

void LauncherModel::SelectMode(int mode)
{
    if (mode >= 0 && mode < int(offeredModes[size_t(selectedDisplay)].size()))
        selectedMode = mode;
}

void LauncherModel::SelectAspect(int aspect)
{
    if (aspect >= 0 && aspect < int(AspectRatios().size()))
        selectedAspect = aspect;
}

void LauncherModel::WriteSettings(DemoSettings& settings) const
{
    // Only the fields below change, and the mode's bitsPerPixel is not carried over; a 16:10
    // choice gives screenAspect 1.6.
    settings.fullscreen = fullscreen;
    settings.vsync = vsync;
    const AspectRatio& aspect = AspectRatios()[size_t(selectedAspect)];
    settings.screenAspect = double(aspect.x) / double(aspect.y);
    const Display::Settings& mode = offeredModes[size_t(selectedDisplay)][size_t(selectedMode)];
    settings.width = mode.width;
    settings.height = mode.height;
    settings.refreshRate = mode.frequency;
}

} // namespace Demo
