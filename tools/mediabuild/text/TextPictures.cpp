/*
 * Builds the demo's text pictures from files in the content directory and returns archive path and
 * PNG pairs in this order: the titled pictures from pictures.txt, one picture per group name from
 * greetings.txt, then one scroller column from scroller.txt. TextRenderer draws each into a
 * Coverage of grey values, and ToImage turns that into an opaque grey image, optionally flipped
 * top to bottom or mirrored. The greetings use their own renderer and font, while the other two
 * share one. Malformed input stops with a std::runtime_error naming the file.
 */
#include "text/TextPictures.h"

#include "core/Files.h"
#include "core/Vec.h"
#include "pictures/Image.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace media
{
namespace
{

// The scroller is a 512 × 1024 column with 32-pixel text on a 37-pixel line pitch.
constexpr int kScrollerWidth = 512, kScrollerHeight = 1024, kScrollerSize = 32, kScrollerLineHeight = 37;
constexpr int kGreetingSize = 64;
// The greetings' clouds hold as many points as a short name needs: in regular strokes they stay
// dense and their letters open, where bold ones read as blots.
constexpr const char* kGreetingFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// flipped reverses the rows and mirrored reverses the columns. Coverage goes into all three
// channels, and alpha is always 1.
Image ToImage(const Coverage& coverage, bool flipped, bool mirrored = false)
{
    Image image(coverage.width, coverage.height);
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x)
        {
            float c =
                coverage.At(mirrored ? coverage.width - 1 - x : x, flipped ? coverage.height - 1 - y : y);
            image.Set(x, y, {c, c, c, 1});
        }
    return image;
}

// The organisers' emblem above their name: a ring with three waves running through it.
Coverage WithEmblem(const Coverage& name)
{
    constexpr int kEmblem = 180;
    Coverage logo;
    logo.width = std::max(name.width, kEmblem + 40);
    // The logo is at least 220 pixels wide, with a 200-pixel emblem band above the name.
    logo.height = name.height + kEmblem + 20;
    logo.values.assign(static_cast<size_t>(logo.width) * logo.height, 0.0f);
    // The circle is centred 110 pixels down and has a radius of 82.
    float cx = logo.width / 2.0f, cy = 20 + kEmblem / 2.0f, radius = kEmblem / 2.0f - 8;
    for (int y = 0; y < kEmblem + 20; ++y)
        for (int x = 0; x < logo.width; ++x)
        {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Distance to the circle minus 6, so the ring is drawn 12 pixels thick.
            float ring = std::fabs(std::hypot(dx, dy) - radius) - 6;
            float wave = 1e9f;
            for (int k = -1; k <= 1; ++k)
            {
                // Waves sit at dy = -30, 0 and 30, each bent by a 10-pixel sine that runs two
                // periods across the circle's diameter.
                float waveY = static_cast<float>(k) * 30 + 10 * std::sin(dx / radius * 2 * kPi);
                // Outside the circle, wave stays at 1e9, so only the ring shows there.
                if (std::hypot(dx, dy) < radius)
                    wave = std::min(wave, std::fabs(dy - waveY) - 5);
            }
            float d = std::min(ring, wave);
            // The minimum of the distances joins the shapes. 0.5 - d gives a one-pixel soft edge:
            // d = -0.5 maps to 1 and d = 0.5 maps to 0.
            logo.values[static_cast<size_t>(y) * logo.width + x] = std::clamp(0.5f - d, 0.0f, 1.0f);
        }
    // The name is centred horizontally and placed directly under the emblem band.
    int offsetX = (logo.width - name.width) / 2, offsetY = kEmblem + 20;
    for (int y = 0; y < name.height; ++y)
        for (int x = 0; x < name.width; ++x)
            logo.values[static_cast<size_t>(y + offsetY) * logo.width + x + offsetX] = name.At(x, y);
    return logo;
}

// Splits only on " / " with its spaces: "A / B" gives "A" and "B", and text without it stays one
// line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t slash; (slash = text.find(" / ", start)) != std::string::npos; start = slash + 3)
        lines.push_back(text.substr(start, slash - start));
    lines.push_back(text.substr(start));
    return lines;
}

// pictures.txt: "<archive path> <pixel size> <upright|flipped|emblem> <text>", where " / " breaks a line.
void AddTitledPictures(TextRenderer& renderer, const std::string& contentDir,
                       std::vector<std::pair<std::string, std::vector<uint8_t>>>& out)
{
    std::string path = contentDir + "/text/pictures.txt";
    for (const SourceLine& line : ReadSourceLines(path))
    {
        std::vector<std::string> words = SplitWords(line.text);
        if (words.size() < 4)
            throw std::runtime_error(path + ":" + std::to_string(line.number) +
                                     ": expected <path> <size> <style> <text>");
        // The text begins at the fourth word, searched for after the end of the third, so spacing
        // inside the text is kept.
        size_t textStart = line.text.find(words[3], line.text.find(words[2]) + words[2].size());
        std::string text = line.text.substr(textStart);
        text.erase(text.find_last_not_of(" \t\r") + 1);
        // std::stoi throws if the size is not a number.
        Coverage coverage = renderer.Render(SplitLines(text), std::stoi(words[1]), 12);
        const std::string& style = words[2];
        // An emblem picture is stored upright, since only "flipped" flips.
        if (style == "emblem")
            coverage = WithEmblem(coverage);
        else if (style != "upright" && style != "flipped")
            throw std::runtime_error(path + ":" + std::to_string(line.number) +
                                     ": style must be upright, flipped or emblem");
        // The title is emitted with the opposite rotation from the credits; storing it upside down lets
        // it read upright from the same camera direction.
        out.emplace_back(words[0], EncodePng(ToImage(coverage, style == "flipped")));
    }
}

void AddGreetings(const std::string& contentDir,
                  std::vector<std::pair<std::string, std::vector<uint8_t>>>& out)
{
    TextRenderer renderer(kGreetingFont);
    std::string path = contentDir + "/text/greetings.txt";
    std::vector<SourceLine> names = ReadSourceLines(path);
    // Exactly 23 names are required; each name's position becomes its file number, 0 to 22.
    if (names.size() != 23)
        throw std::runtime_error(path + ": expected 23 group names, found " + std::to_string(names.size()));
    for (size_t k = 0; k < names.size(); ++k)
    {
        std::string name = names[k].text;
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        // "~": stored mirrored, for greetings whose placement turns their front side away from the sky.
        const bool mirrored = !name.empty() && name[0] == '~';
        // Removes the "~" and any blanks after it. A lone "~" leaves an empty name.
        if (mirrored)
            name.erase(0, name.find_first_not_of(" \t", 1));
        out.emplace_back("Data/greets/" + std::to_string(k) + ".png",
                         EncodePng(ToImage(renderer.Render({name}, kGreetingSize, 12), false, mirrored)));
    }
}

void AddScroller(TextRenderer& renderer, const std::string& contentDir,
                 std::vector<std::pair<std::string, std::vector<uint8_t>>>& out)
{
    std::string path = contentDir + "/text/scroller.txt";
    std::string text = ReadText(path);
    std::vector<std::string> lines;
    // <= lets the text after the last newline count as a line. Trailing empty lines are removed
    // below.
    for (size_t start = 0; start <= text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // '#' lines are dropped entirely, while blank lines stay as empty lines and still take up
        // a line's height.
        if (!line.empty() && line[0] == '#')
            continue;
        line.erase(line.find_last_not_of(" \t\r") + 1);
        lines.push_back(line);
    }
    // Trailing blank lines would otherwise count against the column's height limit.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (const std::string& line : lines)
        if (renderer.Measure(line, kScrollerSize) > kScrollerWidth - 16)
            throw std::runtime_error(path + ": line too wide for the column: " + line);
    // 26 lines need 26·37 + 32 = 994 pixels and fit; 27 need 1031 and are rejected.
    if (static_cast<int>(lines.size()) * kScrollerLineHeight + 32 > kScrollerHeight)
        throw std::runtime_error(path + ": too many lines for the column");
    Coverage column;
    column.width = kScrollerWidth, column.height = kScrollerHeight;
    column.values.assign(static_cast<size_t>(kScrollerWidth) * kScrollerHeight, 0.0f);
    renderer.Draw(column, lines, kScrollerSize, 16, kScrollerLineHeight);
    out.emplace_back("Data/scroller.png", EncodePng(ToImage(column, false)));
}

} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTextPictures(const std::string& contentDir)
{
    // Shared by the titled pictures and the scroller; the greetings build their own renderer with
    // kGreetingFont.
    TextRenderer renderer;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    AddTitledPictures(renderer, contentDir, out);
    AddGreetings(contentDir, out);
    AddScroller(renderer, contentDir, out);
    return out;
}

} // namespace media
