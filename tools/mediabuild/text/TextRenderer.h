// Sets text into pictures with FreeType and the DejaVu Sans Bold font of the fonts-dejavu-core package.
//
// Produces coverage (0 to 1 per pixel), which the callers turn into white-on-black pictures or tint.
// Lines are centred on the picture's width. Hinting is left on and the font file is fixed, so the
// same text gives the same pixels on every build with the same FreeType. Does not wrap lines: the
// sources break their own lines.
#pragma once

#include <string>
#include <vector>

namespace media
{

struct Coverage
{
    int width = 0, height = 0;
    std::vector<float> values; // width × height, top row first

    float At(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

class TextRenderer
{
public:
    explicit TextRenderer(
        const std::string& fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Width in pixels of one line at the given pixel size.
    int Measure(const std::string& line, int pixelSize);
    // Draws each line centred on the canvas, the first line's baseline at `top` + the font's ascent,
    // lines `lineHeight` pixels apart.
    void Draw(Coverage& canvas, const std::vector<std::string>& lines, int pixelSize, int top,
              int lineHeight);
    // A canvas just big enough for the lines plus `margin` pixels on every side.
    Coverage Render(const std::vector<std::string>& lines, int pixelSize, int margin);

private:
    struct Library;
    Library* library;
};

} // namespace media
