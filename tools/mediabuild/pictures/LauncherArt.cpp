/*
 * Paints the launcher's banner and icon procedurally and returns each as PNG bytes. Both pictures
 * start from the shared underwater gradient in Water, sampled per pixel through Image::Fill. The
 * banner then adds weed silhouettes and blends in two separately drawn text coverages plus a
 * shadow of the title. The icon cuts a disc with a soft alpha edge and draws a bell and threads
 * inside it.
 */
#include "pictures/LauncherArt.h"

#include "core/Noise.h"
#include "pictures/Image.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace media
{
namespace
{

Color Water(float u, float v)
{
    const Color surface{0.45f, 0.85f, 0.88f}, deep{0.01f, 0.08f, 0.14f};
    // The exponent below 1 darkens the water quickly near the top: v = 0.25 already goes 0.38 of
    // the way to the deep colour.
    Color c = Mix(surface, deep, std::pow(v, 0.7f));
    // Shafts of light slanting down from the surface.
    float shaft =
        std::pow(0.5f + 0.5f * std::sin(u * 23 + v * 6 + 2.0f * PeriodicNoise(u * 6, 0, 6, 9101)), 8.0f);
    // Raising the sine to the 8th power narrows its peaks into thin bands. The (1 - v) factor
    // fades the shafts with depth, so they are strongest at v = 0, where they move at most 35%
    // toward the pale colour.
    return Mix(c, {0.8f, 1.0f, 0.95f}, shaft * (1 - v) * 0.35f);
}

} // namespace

std::vector<uint8_t> MakeLauncherBanner()
{
    Image banner(450, 190);
    banner.Fill(
        [](float u, float v)
        {
            Color c = Water(u, v);
            // Sea weed silhouettes rising from the bottom edge.
            float weed = 0.82f + 0.1f * std::sin(u * 40) * std::sin(u * 7 + 1) +
                         0.05f * PeriodicNoise(u * 30, 0, 30, 9102);
            // The weed line wobbles around v = 0.82, moved by up to 0.1 by the sine product plus
            // the noise term. Pixels below it are pulled 85% toward near-black.
            return v > weed ? Mix(c, {0.0f, 0.04f, 0.05f}, 0.85f) : c;
        });
    TextRenderer text;
    Coverage title;
    title.width = banner.width, title.height = banner.height;
    // Starts from zero so that Draw has a blank layer to mark.
    title.values.assign(static_cast<size_t>(title.width) * title.height, 0.0f);
    text.Draw(title, {"SALTMARSH"}, 58, 40, 0);
    // Copying the title keeps the banner's size, and the clear then makes the subtitle its own
    // layer, so that only the title casts a shadow.
    Coverage subtitle = title;
    std::fill(subtitle.values.begin(), subtitle.values.end(), 0.0f);
    text.Draw(subtitle, {"an invitation from below"}, 18, 112, 0);
    for (int y = 0; y < banner.height; ++y)
        for (int x = 0; x < banner.width; ++x)
        {
            // The text takes the brighter of the two layers, with the subtitle capped at 90%.
            float t = std::max(title.At(x, y), subtitle.At(x, y) * 0.9f);
            // Sampling the title 3 pixels up and to the left puts its shadow down and to the
            // right. The guard keeps the lookup off negative coordinates.
            float shadow = y >= 3 && x >= 3 ? title.At(x - 3, y - 3) : 0;
            Color c = Mix(banner.Get(x, y), {0, 0.05f, 0.08f}, shadow * 0.6f);
            // The shadow darkens the water first, so text laid on top covers its own shadow.
            banner.Set(x, y, Mix(c, {0.95f, 1.0f, 0.98f}, t));
        }
    return EncodePng(banner);
}

std::vector<uint8_t> MakeLauncherIcon()
{
    Image icon(48, 48);
    icon.Fill(
        [](float u, float v)
        {
            // Centred coordinates, where r is the distance from the icon's middle.
            float x = 2 * u - 1, y = 2 * v - 1, r = std::hypot(x, y);
            if (r > 0.98f)
                return Color{0, 0, 0, 0};
            // Maps v into 0.3–0.9, so the icon uses only the middle of the water gradient and
            // skips the brightest surface and the darkest depth.
            Color c = Water(u, v * 0.6f + 0.3f);
            // A bell above four trailing threads.
            float bell = std::hypot(x / 0.55f, (y + 0.2f) / 0.4f);
            // An ellipse 0.55 wide and 0.4 tall centred at y = -0.2, cut off just below its centre
            // so that only the dome remains.
            bool inBell = bell < 1 && y < -0.15f;
            // fmod with period 0.3 makes stripes 0.06 wide. Before the sine sway, they centre at x
            // = -0.45, -0.15, 0.15 and 0.45, and |x| < 0.45 clips the outer two.
            bool thread = y > -0.15f && y < 0.75f &&
                          std::fabs(std::fmod(x + 0.6f + 0.05f * std::sin(y * 12), 0.3f) - 0.15f) < 0.03f &&
                          std::fabs(x) < 0.45f;
            if (inBell)
                c = Mix(c, {0.95f, 0.85f, 1.0f}, 0.9f - 0.4f * bell);
            if (thread)
                c = Mix(c, {0.85f, 0.8f, 1.0f}, 0.8f);
            // Alpha ramps from 0 at r = 0.98 up to 1 at r ≈ 0.94 (1/24 inward), giving the disc a
            // soft edge.
            c.a = std::clamp((0.98f - r) * 24, 0.0f, 1.0f);
            return c;
        });
    return EncodePng(icon);
}

} // namespace media
