// Golden frames: chosen rows rendered by the program itself (--frames, fixed clock, small size) and
// compared with reviewed reference pictures by PSNR. A change of look fails here until the
// references are regenerated on purpose (scripts/regen-golden) and looked at.
#include <Vesk/BufferStream.h>
#include <Vesk/Map2D.h>
#include <Vesk/PngReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr double kMinimumPsnr = 30.0;
constexpr int kFps = 30;
constexpr double kRowsPerSecond = 64.0 / 3.0;

// A compared row and the row the render starts from: particle clouds need the frames since their
// emission, so their rows start earlier (scripts/regen-golden lists the same rows).
struct GoldenRow
{
    int row;
    int from;
};
const GoldenRow kRows[] = {{100, 100},   {510, 510},   {600, 600},   {1200, 1200}, {1600, 1600},
                           {1900, 1900}, {2200, 2200}, {2730, 2730}, {2848, 2848}, {3000, 3000},
                           {3450, 3450}, {3900, 3900}, {4110, 4110}, {4300, 4300}, {5000, 5000},
                           {2112, 2112}, {2636, 2636}, {3300, 3300}, // the squid whole, its close pass, the plant
                           {610, 540},   {1140, 1040}, {2170, 2130}, {4420, 4380}};

struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture ReadPng(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return {};
    auto* buffer = new Vesk::Buffer(int(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data);
    Vesk::BufferStream stream(buffer);
    Vesk::Managed<Vesk::PngReader> reader(Vesk::PngReader::Create(&stream, true));
    Vesk::Managed<Vesk::Bitmap> bitmap(reader->ReadBitmap());
    Picture picture;
    picture.width = bitmap->width;
    picture.height = bitmap->height;
    for (int y = 0; y < picture.height; ++y)
    {
        const unsigned char* row = bitmap->pixels + std::size_t(y) * bitmap->pitch;
        picture.rgba.insert(picture.rgba.end(), row, row + std::size_t(picture.width) * 4);
    }
    return picture;
}

double Psnr(const Picture& a, const Picture& b)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
    {
        if (i % 4 == 3)
            continue; // alpha carries nothing on screen
        const double d = double(a.rgba[i]) - double(b.rgba[i]);
        sum += d * d;
        ++n;
    }
    const double mse = sum / double(n);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

class GoldenFrames : public ::testing::TestWithParam<GoldenRow>
{
};

TEST_P(GoldenFrames, MatchTheReference)
{
    const int row = GetParam().row, from = GetParam().from;
    // A folder of this process's own: two runs of the suite at once must not share frames.
    const fs::path out =
        fs::temp_directory_path() / ("saltmarsh-golden-" + std::to_string(getpid()) + "-" + std::to_string(row));
    fs::remove_all(out);
    const std::string command = "cd '" SALTMARSH_RUN_DIR
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY ./saltmarsh --frames '" +
                                out.string() + "' --size 320x180 --fps 30 --fresh --from " + std::to_string(from) +
                                " --to " + std::to_string(row + 1) + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<fs::path> frames;
    for (const auto& entry : fs::directory_iterator(out))
        frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    // Frame k of the render is at music time from + k / fps.
    const auto compared = std::size_t(std::lround((row - from) / kRowsPerSecond * kFps));
    ASSERT_LT(compared, frames.size());
    const Picture rendered = ReadPng(frames[compared]);

    char name[32];
    std::snprintf(name, sizeof name, "row_%04d.png", row);
    const Picture reference = ReadPng(fs::path(SALTMARSH_GOLDEN_DIR) / name);
    ASSERT_EQ(reference.width, 320) << "missing reference " << name << ": run scripts/regen-golden";
    ASSERT_EQ(rendered.width, reference.width);
    ASSERT_EQ(rendered.height, reference.height);
    EXPECT_GE(Psnr(rendered, reference), kMinimumPsnr) << "row " << row << " looks different from " << name;
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Rows, GoldenFrames, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "row" + std::to_string(info.param.row); });
} // namespace
