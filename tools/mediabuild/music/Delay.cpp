#include "Delay.h"

#include "Filter.h"
#include "Oscillators.h"

#include <cmath>
#include <vector>

namespace music
{

void AddPingPongDelay(const std::vector<float>& send, StereoBuffer& out, const DelaySettings& settings)
{
    const size_t length = size_t(std::llround(settings.seconds * kSampleRate));
    std::vector<float> lineL(length, 0.0f), lineR(length, 0.0f);
    OnePoleLowpass dampL, dampR;
    dampL.SetCutoff(settings.dampingHz);
    dampR.SetCutoff(settings.dampingHz);
    size_t position = 0;
    for (size_t i = 0; i < send.size(); ++i)
    {
        float echoL = lineL[position];
        float echoR = lineR[position];
        // The input enters on the left only; the right line is fed from the left's output.
        lineL[position] = 0.5f * send[i] + dampL.Process(echoR) * settings.feedback;
        lineR[position] = dampR.Process(echoL);
        position = position + 1 == length ? 0 : position + 1;
        out.left[i] += echoL;
        out.right[i] += echoR;
    }
}

} // namespace music
