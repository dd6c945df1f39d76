// Lengths and sample positions of decoded MP3 files are exact: what was encoded is what comes out,
// frame for frame.
#include "audio_session.h"
#include "recipes.h"

#include "audio/Mp3Decoder.h"


namespace
{

// The shift of the decoded left channel against the source that matches best, over a window in the
// middle: encoder delay or padding left in (or trimmed twice) shows as a non-zero lag.
int BestLag(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded, int frames)
{
    const int window = 4096, maxLag = 1800;
    // The window is centred on the file; the loop reads decoded frames up to start + window +
    // maxLag, so each recipe needs at least window / 2 + maxLag frames past its middle.
    int start = frames / 2 - window / 2;
    int best = 0;
    double bestScore = -1e300;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double score = 0;
        // Only the left channel is scored, at the even indices of the interleaved samples, as a
        // dot product of the source against the decoded samples shifted by lag.
        for (int i = start; i < start + window; ++i)
            score += double(source[2 * i]) * decoded[2 * (i + lag)];
        // A strict comparison keeps the first lag of a tie, which is the most negative one.
        if (score > bestScore)
            bestScore = score, best = lag;
    }
    return best;
}

TEST(Mp3Decode, GivesBackEveryEncodedFrameAtItsPlace)
{
    for (const Mp3Recipe& recipe : kRecipes)
    {
        // Decodes the whole file in memory, apart from the stream functions, so the decoder alone
        // is checked.
        std::optional<audio::Pcm> pcm = audio::DecodeMp3(ReadBytes(Mp3File(recipe)));
        ASSERT_TRUE(pcm) << recipe.name;
        EXPECT_EQ(pcm->rate, recipe.rate) << recipe.name;
        // The count must match exactly: any encoder delay or padding left in, or trimmed twice,
        // changes it.
        EXPECT_EQ(pcm->Frames(), std::uint64_t(recipe.frames)) << recipe.name;
        EXPECT_EQ(BestLag(MakeChirp(recipe.rate, recipe.frames), pcm->samples, recipe.frames), 0) << recipe.name;
        if (recipe.channels == 1)
        {
            // Samples are interleaved left and right, so indices 2000 and 2001 are the two
            // channels of frame 1000; equal values show the single channel was copied to both.
            EXPECT_EQ(pcm->samples[2000], pcm->samples[2001]) << "mono is played on both channels";
        }
    }
}

TEST(Mp3Stream, LengthAndDurationAreExactToTheSample)
{
    FixedStepSession session(60);
    for (const Mp3Recipe& recipe : kRecipes)
    {
        audio::Stream stream = audio::StreamCreateFile(false, Mp3File(recipe).c_str(), 0, 0, audio::kStreamPrescan);
        ASSERT_NE(stream, 0u) << recipe.name;
        std::uint64_t length = audio::ChannelGetLength(stream, audio::kPosByte);
        // The byte length is 4 bytes per frame, with nothing added or cut at either end.
        EXPECT_EQ(length, std::uint64_t(recipe.frames) * 4) << recipe.name;
        // Compared with exact equality: frames / rate must come back with no rounding.
        EXPECT_EQ(audio::ChannelBytes2Seconds(stream, length), double(recipe.frames) / recipe.rate) << recipe.name;
        audio::StreamFree(stream);
    }
}

TEST(Mp3Stream, SecondsAndBytesConvertBothWaysWithoutLosingAFrame)
{
    FixedStepSession session(60);
    for (const Mp3Recipe* recipe : {&kTone44, &kTone48})
    {
        audio::Stream stream = audio::StreamCreateFile(false, Mp3File(*recipe).c_str(), 0, 0, audio::kStreamPrescan);
        ASSERT_NE(stream, 0u);
        // 1.5 s gives 1.5 × rate frames, truncated to a whole frame, then 4 bytes per frame.
        EXPECT_EQ(audio::ChannelSeconds2Bytes(stream, 1.5), std::uint64_t(1.5 * recipe->rate) * 4) << recipe->name;
        EXPECT_EQ(audio::ChannelBytes2Seconds(stream, std::uint64_t(recipe->rate) * 4), 1.0) << recipe->name;
        // The round trip from frame to seconds and back must land on the same frame, at 0, at the
        // end and in between; a conversion that truncated a value slightly below the exact one
        // would lose a frame.
        for (std::uint64_t frame : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(735), std::uint64_t(33333),
                                    std::uint64_t(44099), std::uint64_t(recipe->frames)})
        {
            double seconds = audio::ChannelBytes2Seconds(stream, frame * 4);
            EXPECT_EQ(audio::ChannelSeconds2Bytes(stream, seconds), frame * 4) << recipe->name << " frame " << frame;
        }
        audio::StreamFree(stream);
    }
}

TEST(Mp3Stream, APartOfAFileOrAFileInMemoryDecodesLikeTheFile)
{
    FixedStepSession session(60);
    std::vector<unsigned char> bytes = ReadBytes(Mp3File(kTone44));
    // 100 bytes before and 50 after the MP3, all 0x55, so the stream decodes the same length only
    // if it reads exactly the given offset and length.
    std::vector<unsigned char> padded(100 + bytes.size() + 50, 0x55);
    std::copy(bytes.begin(), bytes.end(), padded.begin() + 100);
    std::string paddedFile = WriteFile("padded.bin", padded);

    audio::Stream fromPart = audio::StreamCreateFile(false, paddedFile.c_str(), 100, bytes.size(), 0);
    // With the first argument true, the name pointer is read as the file's bytes in memory, with
    // bytes.size() as their length.
    audio::Stream fromMemory = audio::StreamCreateFile(true, reinterpret_cast<const char*>(bytes.data()), 0,
                                                       bytes.size(), 0);
    for (audio::Stream stream : {fromPart, fromMemory})
    {
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(audio::ChannelGetLength(stream, audio::kPosByte), std::uint64_t(kTone44.frames) * 4);
    }
}

TEST(Mp3Stream, FilesThatAreNotWholeMp3sAreRefused)
{
    FixedStepSession session(60);
    std::vector<unsigned char> good = ReadBytes(Mp3File(kTone44));
    // The first half of a valid file, cut mid-stream.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::string text = "This is not music, only text that happens to sit in a file named like music.\n";
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.resize(4000, 0);
    struct Case
    {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", "no-such-file.mp3"},
        {"a directory", "."},
        {"empty", WriteFile("empty.mp3", {})},
        {"text", WriteFile("text.mp3", std::vector<unsigned char>(text.begin(), text.end()))},
        {"png", WriteFile("picture.mp3", png)},
        {"truncated", WriteFile("truncated.mp3", truncated)},
    };
    // Each case must be refused at open with handle 0, never opened with a partial length.
    for (const Case& c : cases)
        EXPECT_EQ(audio::StreamCreateFile(false, c.path.c_str(), 0, 0, audio::kStreamPrescan), 0u) << c.name;
}

// Whole frames whose rate changes half way through decode to no stream: refused as it opens or,
// found only while decoding, with a handle that turns invalid, never with half the samples.
TEST(Mp3Stream, AFileThatFailsWhileDecodingLeavesNoStream)
{
    FixedStepSession session(60);
    std::vector<unsigned char> joined = ReadBytes(Mp3File(kTone44));
    const std::vector<unsigned char> second = ReadBytes(Mp3File(kTone48));
    // The 48 file is appended to the 44 file, so whole valid frames change rate at the join.
    joined.insert(joined.end(), second.begin(), second.end());
    const std::string path = WriteFile("two-rates.mp3", joined);
    const audio::Stream stream = audio::StreamCreateFile(false, path.c_str(), 0, 0, audio::kStreamPrescan);
    // Both outcomes are accepted: 0 at open, or a handle that is not ready, refuses to play and
    // reports a length of all ones.
    if (stream != 0)
    {
        EXPECT_FALSE(audio::StreamReady(stream));
        EXPECT_FALSE(audio::ChannelPlay(stream, false));
        EXPECT_EQ(audio::ChannelGetLength(stream, audio::kPosByte), ~std::uint64_t(0));
    }
}

} // namespace

// DecodeFileAhead starts decoding before the stream is opened; opening must use that early result
// only when the file still holds the bytes it was started on.
TEST(Mp3Stream, ADecodeStartedEarlyIsTakenOnlyForTheSameBytes)
{
    FixedStepSession session(60);
    // Started early and opened unchanged: the stream has the file's frames.
    const std::string path = WriteFile("early.mp3", ReadBytes(Mp3File(kTone44)));
    audio::DecodeFileAhead(path.c_str());
    audio::Stream same = audio::StreamCreateFile(false, path.c_str(), 0, 0, audio::kStreamPrescan);
    ASSERT_TRUE(audio::StreamReady(same));
    EXPECT_EQ(audio::ChannelGetLength(same, audio::kPosByte), std::uint64_t(kTone44.frames) * 4);
    audio::StreamFree(same);

    // Replaced between the early start and the opening: the stream has the new file's frames.
    audio::DecodeFileAhead(path.c_str());
    // Overwritten after the early start; the length shows which content the stream took, since the
    // two recipes' frame counts are checked against different values.
    WriteFile("early.mp3", ReadBytes(Mp3File(kTone48)));
    audio::Stream replaced = audio::StreamCreateFile(false, path.c_str(), 0, 0, audio::kStreamPrescan);
    ASSERT_TRUE(audio::StreamReady(replaced));
    EXPECT_EQ(audio::ChannelGetLength(replaced, audio::kPosByte), std::uint64_t(kTone48.frames) * 4);
    audio::StreamFree(replaced);
}
