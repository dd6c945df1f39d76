// Where the jellyfish's 33 threads hang from its bell, in the bell's own frame: the demo's built-in
// attachment points moved by its fixed thread offset (+1.94938, +0.00003, +0.028816 - 10), so the
// bell generator can put its rim around them.
#pragma once

#include "core/Vec.h"

#include <array>

namespace media
{

inline std::array<Vec3, 33> JellyAttachmentPoints()
{
    static const float xy[33][2] = {
        {-0.024559f, -14.6169f}, {-12.1322f, -15.9166f}, {0.792341f, -26.7497f},  {17.7956f, -18.5958f},
        {10.8791f, -28.1784f},   {12.3092f, -10.0289f},  {-4.36631f, 15.7177f},   {-16.4739f, 14.418f},
        {-3.54941f, 3.58486f},   {13.4538f, 11.7388f},   {6.53733f, 2.1561f},     {7.96743f, 20.3056f},
        {30.0467f, 4.87163f},    {26.3127f, 16.4622f},   {18.3333f, 1.60525f},    {29.7736f, -13.3853f},
        {18.9849f, -8.56133f},   {37.0462f, -6.27185f},  {-24.5038f, -0.348801f}, {-28.2378f, 11.2418f},
        {-36.2172f, -3.61518f},  {-24.7769f, -18.6057f}, {-35.5655f, -13.7817f},  {-17.5043f, -11.4923f},
        {1.26078f, 27.4412f},    {-10.8468f, 26.1415f},  {19.0809f, 23.4623f},    {13.5945f, 32.0292f},
        {-22.6107f, 22.9653f},   {-16.0687f, -25.6274f}, {-3.14415f, -36.4605f},  {13.8591f, -28.3066f},
        {6.9426f, -37.8893f},
    };
    std::array<Vec3, 33> points;
    for (int i = 0; i < 33; ++i)
        points[i] = {xy[i][0] + 1.94938f, xy[i][1] + 0.00003f, 33.9825f + 0.028816f - 10};
    return points;
}

} // namespace media
