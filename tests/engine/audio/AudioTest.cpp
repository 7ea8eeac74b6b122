/*
 * Plays real clips through the engine's AudioSystem and checks when an AudioSource reports that it
 * is playing. Clips are loaded by path from the audio system, handed to a source, and followed
 * through Play, Stop, disabling and destruction. Sound advances on its own clock and not with
 * engine ticks, so the test that waits for a clip to end polls for it. The fixture uses the small
 * test sounds, while the streaming test makes its own engine over the game's assets.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class AudioScene : public ::testing::Test
{
  protected:
    // The path is joined by literal concatenation, so CHALKDASH_FIXTURES has to be defined as a
    // string literal.
    AudioScene() : engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render")) {}
    AudioSource& Source() { return engine.CreateObject("Speaker").AddComponent<AudioSource>(); }
    Engine engine;
    // Must stay below engine: members are initialised in order of declaration, and this reference
    // is taken from the engine.
    AudioSystem& audio = engine.GetSubsystem<AudioSystem>();
};
} // namespace

TEST_F(AudioScene, OggAndWavClipsLoadByPath)
{
    ASSERT_TRUE(audio.HasDevice()) << "the dummy driver counts as a device";
    // The same sound is asked for without and with an extension, and both forms must resolve. The
    // tolerance on the lengths leaves room for encoding differences.
    AudioClipPtr ogg = audio.LoadClip("beep");
    AudioClipPtr wav = audio.LoadClip("beep.wav");
    ASSERT_FALSE(ogg->IsSilent());
    EXPECT_NEAR(ogg->Length(), 0.3f, 0.02f);
    EXPECT_NEAR(wav->Length(), 0.3f, 0.02f);
    EXPECT_EQ(audio.LoadClip("beep"), ogg) << "loaded once";
    EXPECT_THROW(audio.LoadClip("no_such_sound"), ResourceError);
    EXPECT_THROW(audio.LoadClip("pattern.png"), ResourceError) << "not a sound";
}

TEST_F(AudioScene, ASilentRunOpensNoDeviceAndPlaysNothing)
{
    // A headless run asks for silence before its first sound, though the dummy driver is there.
    audio.RunSilent();
    // Loading still succeeds after this, but yields silent clips, so game code can set and play
    // them without checking for a device.
    EXPECT_FALSE(audio.HasDevice());
    AudioSource& source = Source();
    source.SetClip(audio.LoadClip("beep"));
    EXPECT_TRUE(source.Clip()->IsSilent());
    source.Play();
    source.PlayOneShot(audio.LoadClip("beep.wav"));
    EXPECT_FALSE(source.IsPlaying());
    engine.Tick(0.02);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioScene, PlayRestartsStopEndsAndOneShotsOverlap)
{
    AudioSource& source = Source();
    EXPECT_FALSE(source.IsPlaying());
    source.Play(); // no clip: nothing happens
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(audio.LoadClip("beep"));
    // Looping keeps the 0.3 s clip from running out between the calls, so whatever IsPlaying
    // reports below comes from the calls and not from elapsed time.
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(audio.LoadClip("beep.wav"));
    source.PlayOneShot(audio.LoadClip("beep.wav"), 0.5f);
    EXPECT_TRUE(source.IsPlaying()) << "one-shots leave the clip playing";
    source.Play(); // again from the start, still one play of the clip
    EXPECT_TRUE(source.IsPlaying());
    // One Stop is enough although Play was called twice, because the second Play replaced the
    // first.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioScene, ClipEndsUnlessLoopingAndDisablingStops)
{
    AudioSource& once = Source();
    once.SetClip(audio.LoadClip("beep"));
    once.Play();
    AudioSource& looping = Source();
    looping.SetClip(audio.LoadClip("beep"));
    looping.SetLoop(true);
    looping.Play();
    // No Tick is called while waiting, so a source has to notice the end of its clip without help
    // from the frame loop.
    ASSERT_TRUE(testsupport::Eventually([&] { return !once.IsPlaying(); })) << "a 0.3 s clip ends";
    EXPECT_TRUE(looping.IsPlaying()) << "a looping clip goes on past its end";
    looping.SetEnabled(false);
    EXPECT_FALSE(looping.IsPlaying());
    // A new sound on the freed channel does not make the old source think it plays.
    AudioSource& next = Source();
    next.SetClip(audio.LoadClip("beep"));
    next.SetLoop(true);
    next.Play();
    EXPECT_TRUE(next.IsPlaying());
    // The finished source must answer for its own play of the clip and not merely for a channel
    // that happens to be busy.
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AudioScene, PlayOnAwakeAndDestroyStop)
{
    GameObject& object = engine.CreateObject("Music");
    // Switched off before the component is added, so the clip, the loop and the play-on-awake flag
    // are all set by the time the object first becomes active.
    object.SetActive(false);
    AudioSource& music = object.AddComponent<AudioSource>();
    music.SetClip(audio.LoadClip("beep"));
    music.SetLoop(true);
    music.SetPlayOnAwake(true);
    object.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    engine.Destroy(object);
    // Destroy takes effect with the frame, so a tick is needed before the music object is really
    // gone. The probe then shows that sound still works afterwards.
    engine.Tick(0.016);
    AudioSource& probe = Source();
    probe.SetClip(audio.LoadClip("beep"));
    probe.Play();
    EXPECT_TRUE(probe.IsPlaying());
}

// The game's music files are long enough to be streamed; there is one stream, so a second
// piece replaces the first, and sources that played the first no longer think they play.
TEST(AudioMusic, LongClipsStreamOneAtATime)
{
    Engine engine(std::make_unique<Resources>(CHALKDASH_SOURCE_ASSETS));
    AudioSystem& audio = engine.GetSubsystem<AudioSystem>();
    ASSERT_TRUE(audio.HasDevice());
    AudioClipPtr title = audio.LoadClip("audio/bgm/bgm_title");
    AudioClipPtr action = audio.LoadClip("audio/bgm/bgm_action");
    EXPECT_TRUE(title->IsStreamed());
    // The short effect is the counterpart: streaming depends on the clip, not on the folder or the
    // engine.
    EXPECT_FALSE(audio.LoadClip("audio/se/tap")->IsStreamed());
    EXPECT_GT(title->Length(), 1.0f);

    auto& first = engine.CreateObject("Bgm").AddComponent<AudioSource>();
    first.SetClip(title);
    first.SetLoop(true);
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    // The volume is changed in mid-play, before another source takes over the stream.
    first.SetVolume(0.3f);
    auto& second = engine.CreateObject("Other").AddComponent<AudioSource>();
    second.SetClip(action);
    second.Play();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying()) << "replaced by the second piece";
    first.Stop(); // no longer its stream: leaves the second alone
    EXPECT_TRUE(second.IsPlaying());
    second.Stop();
    EXPECT_FALSE(second.IsPlaying());
}
