// The branching plant that grows on the floor from the reef scene to the end. Its shape is grown
// once, at construction, from the shared random generator (so it depends on what the effects built
// before it drew); each branch depth is then one instanced draw of its own segment model, its
// instances in order of birth so that a frame draws only those born by then, and of those only the
// ones that can reach the view. All
// animation is the plant program's: how far it has grown, how it twists, pulses and sways with the
// water, from the tracks and the music time set each frame.
#pragma once

#include "DX10Wrapper/DrawableScene.h"
#include "effects/plant/PlantCulling.h"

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
    // Off, every born segment is drawn: the picture must be the same.
    bool cullOutsideView = true;
    int drawnSegments = 0; // in the last frame

    Vesk::Array<DX10Wrapper::DrawableScene::Node> nodes;
    std::vector<std::unique_ptr<DX10Wrapper::DrawableScene>> scenes; // what the nodes draw with
    std::vector<std::vector<float>> births; // each node's instances' birth times, in draw order
    std::vector<std::vector<Demo::Key>> keys;    // each node's instances, in draw order
    std::vector<std::vector<Demo::Key>> visible; // this frame's instances of each node that can show

private:
    // The segment models' extents, measured again when a model is built anew while the demo runs.
    void MeasureSegments();
    int DrawnInstances(int node, int born, const Demo::PlantShape& shape, const ViewFrustum& view);

    std::vector<const char*> models; // each node's segment model
    std::vector<Demo::SegmentExtent> extents;
    std::vector<const void*> extentsMeasuredFor; // each node's vertex buffer when measured
    DX10Wrapper::Texture2D* envMap;
    DX10Wrapper::Texture2D* dispMap;
};
