#include "models/Models.h"

namespace media
{

std::vector<ModelEntry> ModelEntries()
{
    // The plant draws depth 0 with ding2, depth 1 with ding1, depth 2 with ding0 and depth 3 with ding4.
    return {
        {"Data/sphere/sphere.psg", MakeSphere},
        {"Data/squid/squid.psg", MakeSquid},
        {"Data/chocolate.psg", MakeSeaFloorTile},
        {"Data/plante.psg", MakeWeed},
        {"Data/crash/crash.psg", MakeWreck},
        {"Data/squidland.psg", MakeSquidland},
        {"Data/sjefen.psg", MakeSjefen},
        {"Data/minifish.psg", MakeMinifish},
        {"Data/plante/ding2.psg", [] { return MakePlantSegment(0); }},
        {"Data/plante/ding1.psg", [] { return MakePlantSegment(1); }},
        {"Data/plante/ding0.psg", [] { return MakePlantSegment(2); }},
        {"Data/plante/ding4.psg", [] { return MakePlantSegment(3); }},
        {"Data/jelly/jelly.psg", MakeJellyBell},
        {"Data/jelly/threads.psg", MakeJellyThread},
    };
}

} // namespace media
