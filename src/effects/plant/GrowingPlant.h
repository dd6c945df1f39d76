// The branching plant that grows on the floor from the reef scene to the end. Its shape is grown
// once, at construction, from the shared random generator (so it depends on what the effects built
// before it drew); each branch depth is then one instanced draw of its own segment model, its
// instances in order of birth so that a frame draws only those born by then. All
// animation is the plant program's: how far it has grown, how it twists, pulses and sways with the
// water, from the tracks and the music time set each frame.
#pragma once

#include "DX10Wrapper/DrawableScene.h"

#include <Vesk/Array.h>

#include <memory>
#include <vector>

namespace DX10Wrapper
{
class Texture2D;
}

class GrowingPlant
{
public:
    // Prints the number of segments grown on standard output.
    GrowingPlant();
    void Draw();

    Vesk::Array<DX10Wrapper::DrawableScene::Node> nodes;
    std::vector<std::unique_ptr<DX10Wrapper::DrawableScene>> scenes; // what the nodes draw with
    std::vector<std::vector<float>> births; // each node's instances' birth times, in draw order
    DX10Wrapper::Texture2D* envMap;
    DX10Wrapper::Texture2D* dispMap;
};
