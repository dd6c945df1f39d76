// The water around the viewer: a sphere centred on the eye, drawn behind the models (tested against
// their depth, writing none), with a far plane of its own so it lies beyond everything else.
#pragma once

#include <Vesk/Object.h>

namespace DX10Wrapper
{
class DrawableScene;
class Texture2D;
} // namespace DX10Wrapper

class SkyDome : public Vesk::Object
{
public:
    SkyDome();
    ~SkyDome() override;
    void Draw();

    DX10Wrapper::DrawableScene* scene;
    DX10Wrapper::Texture2D* gradient;
    DX10Wrapper::Texture2D* dots;
};
