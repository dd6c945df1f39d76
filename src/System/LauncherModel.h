// What the launcher offers and what it writes, without any toolkit: the displays and their
// modes, the modes worth offering, the preselected mode and aspect ratio per display, the texts
// of the lists, the current selection, and the settings record "DESCEND" produces. The dialog
// (LauncherDialog) only shows this model and forwards the user's choices to it.
//
// Decision for displays the usual rules leave without a default: a display whose largest mode
// is not offered preselects the largest mode that is offered; a display with nothing worth
// offering offers its largest mode anyway (it is what the display can do); a display that
// reports no modes at all, and a system without displays, offer the settings record's initial
// mode (1280x720 at 32 bits per pixel and 100 Hz). So a mode is always selected.
#pragma once

#include "System/DemoSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Demo
{

struct Display
{
    struct Settings
    {
        int32_t width;
        int32_t height;
        int32_t bitsPerPixel;
        int32_t frequency;
    };

    std::string deviceName;
    std::vector<Settings> modes; // every mode the display reports, in the order reported

    // The index of the largest mode (by width, then height, bits per pixel, frequency) among
    // those that match every non-zero argument, the first of equals; -1 when none matches.
    int FindBest(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t frequency) const;
};

struct AspectRatio
{
    int x;
    int y;
};

// Modes narrower than this or shallower than kMinOfferedBits are never offered.
constexpr int32_t kMinOfferedWidth = 640;
constexpr int32_t kMinOfferedBits = 24;

class LauncherModel
{
public:
    explicit LauncherModel(std::vector<Display> displays);

    // The lists, as the boxes show them.
    std::vector<std::string> DisplayLabels() const;
    std::vector<std::string> ModeTexts(int display) const;
    std::vector<std::string> AspectTexts() const;
    static const std::vector<AspectRatio>& AspectRatios();

    const std::vector<Display::Settings>& OfferedModes(int display) const { return offeredModes[display]; }
    int DefaultMode(int display) const { return defaultMode[display]; }
    int DefaultAspect(int display) const { return defaultAspect[display]; }
    int DisplayCount() const { return int(displays.size()); }

    // The current choices. Choosing another display moves the mode and the aspect ratio to that
    // display's defaults. Out-of-range indices are ignored.
    int SelectedDisplay() const { return selectedDisplay; }
    int SelectedMode() const { return selectedMode; }
    int SelectedAspect() const { return selectedAspect; }
    void SelectDisplay(int display);
    void SelectMode(int mode);
    void SelectAspect(int aspect);
    bool fullscreen = true;
    bool vsync = true;

    // "DESCEND": the chosen mode, aspect ratio and switches written over `settings`.
    void WriteSettings(DemoSettings& settings) const;

private:
    void AddDisplay(const Display& display);

    std::vector<Display> displays;
    std::vector<std::vector<Display::Settings>> offeredModes;
    std::vector<int> defaultMode;
    std::vector<int> defaultAspect;
    int selectedDisplay = 0;
    int selectedMode = 0;
    int selectedAspect = 0;
};

// The aspect ratio nearest to width / height (compared in single precision, the first of
// equals), as an index into LauncherModel::AspectRatios().
int NearestAspect(int32_t width, int32_t height);

} // namespace Demo
