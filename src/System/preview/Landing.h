// A jump of the preview that lands on the recorded picture. The director starts again from the top
// and replays, without drawing, every frame a recording at `fps` has before the row, a slice at a
// time between the preview's frames, so that the window keeps taking keys and the approximate
// picture of the jump shows meanwhile. Then the frame at the row is drawn as a recording draws it:
// exactly so where the row is one of the recording's frames (a bar is at 30 and 60 fps), otherwise
// with a last step shorter than a frame.
#pragma once

#include "audio/Audio.h"

class Director;

namespace Preview
{

class Landing
{
public:
    Landing(Director& director, audio::Stream stream, int fps, double row);

    // Replays frames for about `seconds` of wall-clock time; true once all are replayed.
    bool Advance(double seconds);
    // Puts the music at the row and sets the clock of the frame landed on; call once Advance is done.
    void Land() const;

    int Replayed() const { return next; }
    int Total() const { return frames; }
    double Row() const { return row; }
    int Fps() const { return fps; }
    bool OnFrame() const { return onFrame; }

private:
    Director& director;
    audio::Stream stream;
    int fps;
    double row;
    int frames;   // replayed before the row
    bool onFrame; // the row is the time of one of the recording's frames
    int next = -1; // the next frame to replay; -1 before the director has started again
};

} // namespace Preview
