// The plant program and the plant effect agree on when a segment starts to show: the effect draws
// only the segments the program gives a size.
#include "built_media.h"

#include "effects/plant/PlantBirths.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

TEST(PlantProgram, UnrollsOverTheSpanThePlantEffectDrawsBy)
{
    const std::vector<uint8_t> bytes = mediatest::ReadEntry("Data/plante/plante.hlsl");
    const std::string source(bytes.begin(), bytes.end());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(source, match, std::regex(R"(static const float kUnrollTime = ([0-9.]+);)")));
    EXPECT_FLOAT_EQ(std::stof(match[1]), Demo::kPlantUnrollTime);
}

} // namespace
