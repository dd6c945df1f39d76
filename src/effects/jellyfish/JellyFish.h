// A swimming jellyfish: a translucent bell that pulses, drawn additively, and 33 threads simulated
// as springs that trail behind it as it rises in slow circles. Each jellyfish draws itself at five
// places, so the director's three make a swarm of fifteen.
//
// The threads live in world space and step on the frame clock (0.016 s steps), not on the music:
// frames without a Draw pause them. Everything is drawn into the edge filter's scene targets,
// which stay bound afterwards. A copy whose threads or bell lie wholly outside the view is not
// drawn at all: it would not change a pixel.
#pragma once

#include "effects/jellyfish/JellyMotion.h"
#include "director/Tracks.h"

#include <Vesk/Matrix4.h>

#include <memory>

namespace DX10Wrapper
{
class Drawable;
class DrawableScene;
class Texture2D;
} // namespace DX10Wrapper

class JellyFish
{
public:
    using Vertex = ThreadVertex;

    static constexpr const char* kJellyTimeTrack = Tracks::JellyTime;

    // The argument has no effect; the director passes 0.
    explicit JellyFish(int unused);
    ~JellyFish();
    JellyFish(const JellyFish&) = delete;
    JellyFish& operator=(const JellyFish&) = delete;

    void Draw();

    JellyMotion motion;
    std::unique_ptr<DX10Wrapper::DrawableScene> body;  // drawn through everything (no depth test)
    std::unique_ptr<DX10Wrapper::DrawableScene> body2; // the same bell, depth-tested
    std::unique_ptr<DX10Wrapper::Drawable> threadDrawable;
    DX10Wrapper::Texture2D* bodyEnvMap = nullptr; // the textures are the proxy's
    DX10Wrapper::Texture2D* threadEnvMap = nullptr;
    BoundingSphere bellBounds; // in the bell model's frame, with room for its pulse

private:
    void LoadThreads();
    void LoadBellBounds();
    void DrawPlacement(const Vesk::Matrix4t<float>& placement, const Vesk::Matrix4t<float>& viewProj,
                       const ViewFrustum& view);
};
