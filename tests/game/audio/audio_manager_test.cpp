/*
 * Drives the audio manager by hand over a small table of generated clips and reads the results
 * back from mixer parameters, sources and the manager's own fields. The fixture builds a registry
 * with an event bus and in-memory preferences, fills the table and leaves Initialize to the test
 * bodies, so a test can change the table or the settings first. Game events go in through the bus,
 * and time moves through Run at 60 frames a second, which turns fade lengths, repeat gaps and
 * track lengths into frame counts.
 */
#include "game/audio/audio_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_data.h"
#include "game/audio/scriptable_audio.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/services/settings_manager.h"

namespace Vorn::Managers {
namespace {

using Audio::AudioData;
using Audio::ScriptableAudio;

// Builds a mono sine at a quarter of full scale. The length is cut to whole frames at 48000 a
// second, so 0.2 s gives 9600 samples.
engine::AudioClipRef Tone(const char* name, float seconds) {
    const size_t frames = static_cast<size_t>(seconds * 48000.0f);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
    return engine::AudioClip::Create(name, 48000, 1, std::move(samples));
}

AudioData Sound(const char* name, float seconds) {
    AudioData entry;
    entry.audioName = name;
    entry.clip = Tone(name, seconds);
    entry.volume = 0.8f;
    return entry;
}

// A track is a sound entry flagged as music. The flag decides the mixer group, and the 0.3 s
// length lets a test sit through many track changes.
AudioData Track(const char* name) {
    AudioData entry = Sound(name, 0.3f);
    entry.isMusic = true;
    return entry;
}

// A registry with its bus and settings, and an audio manager over a small table of short clips.
class AudioManagerTest : public ::testing::Test {
protected:
    // Leaves the manager ready but not started. The seed is fixed, so random track choices repeat
    // from run to run. Members are built before this body, so the application already exists when
    // the scene and its objects are made.
    AudioManagerTest() {
        engine::Random::InitState(7);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry = &engine::GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry->eventManager = std::make_unique<Events::EventManager>();
        registry->eventManager->Initialize();
        registry->settingsManager = &settings;

        // The order matters: the ids address entries by position, so AudioID::Put is audioData[1]
        // and MusicID::Music3 is musics[3].
        table.audioData = {Sound("Collect", 0.2f), Sound("Put", 0.2f), Sound("Throw", 0.2f)};
        table.musics = {Track("Music0"), Track("Music1"), Track("Music2"), Track("Music3")};
        // Both cutoffs differ from the 100 set at boot, so a test can tell which of the three
        // values was applied.
        table.lowFreq = 300.0f;
        table.highFreq = 8000.0f;

        // The table and the mixer groups are assigned by hand before Initialize, which hands the
        // groups on to the sources it makes.
        audio = &engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
        registry->audioManager = audio;
        audio->scriptableAudio = &table;
        audio->soundMixerGroup = engine::AudioSystem::Mixer().FindGroup("SFX");
        audio->musicMixerGroup = engine::AudioSystem::Mixer().FindGroup("Music");
    }
    ~AudioManagerTest() override { engine::Prefs::Uninstall(); }

    static float Parameter(const char* name) {
        float value = NAN;
        engine::AudioSystem::Mixer().GetFloat(name, value);
        return value;
    }
    // LevelStart carries a level number, the other events carry null. The argument lives on this
    // stack frame, so it is valid just for the duration of the call.
    void Raise(EventTypes type) {
        Events::IntArgs level(0);
        registry->eventManager->InvokeEvent(type, type == EventTypes::LevelStart ? &level : nullptr);
    }
    // Sixty frames make one second of game time: Run(30) is 0.5 s.
    void Run(int frames) { app.RunFrames(frames); }
    // The dictionary holds pointers into the table, so this is the table's own entry and not a
    // copy. An id without an entry makes at() throw.
    AudioData& Playing() { return *audio->musicDict.at(audio->currentMusic); }

    engine::Application app;
    // The registry and the manager get plain pointers to these two members, so a test that changes
    // them after the constructor still reaches the manager.
    SettingsManager settings;
    ScriptableAudio table;
    MainManager* registry = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, StartingGivesEverySoundAndTrackItsOwnSourceAndPlaysATrack) {
    audio->Initialize();
    // Three sounds and four tracks make seven sources, all on the manager's own object.
    EXPECT_EQ(audio->gameObject().GetComponents<engine::AudioSource>().size(), 7u);
    ASSERT_EQ(audio->soundDict.size(), 3u);
    ASSERT_EQ(audio->musicDict.size(), 4u);
    EXPECT_EQ(audio->soundDict.at(AudioID::Put), &table.audioData[1]);
    EXPECT_EQ(audio->musicDict.at(MusicID::Music3), &table.musics[3]);

    EXPECT_EQ(table.audioData[0].source->outputAudioMixerGroup(), audio->soundMixerGroup);
    EXPECT_EQ(table.musics[2].source->outputAudioMixerGroup(), audio->musicMixerGroup);
    EXPECT_TRUE(table.musics[2].source->bypassReverbZones());
    EXPECT_FLOAT_EQ(table.musics[2].source->volume(), 0.8f);
    EXPECT_TRUE(Playing().source->isPlaying());
    EXPECT_EQ(engine::AudioSystem::Current().playingVoiceCount(), 1u) << "only the chosen track sounds";
}

// The three cases start the same manager again, so each one also shows that a new start overwrites
// the levels left by the case before. A switch that is off means -80 and one that is on means 0,
// while the cutoff is 100 in each case although lowFreq is 300.
TEST_F(AudioManagerTest, TheBootAppliesTheSwitchesAndMufflesTheMusic) {
    struct Case {
        bool soundFx, music;
        float soundVolume, musicVolume;
    };
    const Case cases[] = {{true, true, 0.0f, 0.0f}, {false, true, -80.0f, 0.0f}, {true, false, 0.0f, -80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "soundFx " << c.soundFx << ", music " << c.music);
        settings.soundFx = c.soundFx;
        settings.music = c.music;
        audio->Initialize();
        EXPECT_EQ(Parameter(AudioManager::kSoundVolume), c.soundVolume);
        EXPECT_EQ(Parameter(AudioManager::kMusicVolume), c.musicVolume);
        EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 100.0f) << "the fixed boot cutoff, not lowFreq";
        EXPECT_TRUE(Playing().source->isPlaying()) << "a silent track still plays";
    }
}

TEST_F(AudioManagerTest, MusicSwitchedOnAfterABootWithoutItFadesInOverHalfASecond) {
    settings.music = false;
    audio->Initialize();
    Run(1);
    EXPECT_EQ(Parameter(AudioManager::kMusicVolume), -80.0f);
    // The switch goes through the settings and not through the manager, so this also covers the
    // path from one to the other. The first 15 frames are half of the 0.5 s fade, hence a value
    // strictly between the ends.
    settings.SetMusic(true);
    Run(15);
    EXPECT_GT(Parameter(AudioManager::kMusicVolume), -80.0f);
    EXPECT_LT(Parameter(AudioManager::kMusicVolume), 0.0f);
    Run(15);
    EXPECT_EQ(Parameter(AudioManager::kMusicVolume), 0.0f);
}

TEST_F(AudioManagerTest, AFadeReachesItsTargetInItsDurationOfRealTimeWhileTheGameIsFrozen) {
    audio->Initialize();
    // With a time scale of zero, scaled time stands still, so a fade that used it would never
    // leave 0.
    engine::Time::SetTimeScale(0.0f);
    audio->SetSoundVolume(-80.0f, 0.5f);
    // Half a second is 30 frames: after 29 the fade must still be short of its target, and the
    // next frame must land on it exactly and release the tween.
    Run(29);
    EXPECT_GT(Parameter(AudioManager::kSoundVolume), -80.0f);
    EXPECT_LT(Parameter(AudioManager::kSoundVolume), -75.0f) << "eased out: nearly there";
    Run(1);
    EXPECT_EQ(Parameter(AudioManager::kSoundVolume), -80.0f);
    EXPECT_FALSE(audio->soundTween.IsActive());
}

TEST_F(AudioManagerTest, ANewFadeStartsFromTheValueTheStoppedOneReached) {
    audio->Initialize();
    audio->SetMusicLowpass(5000.0f, 1.0f);
    // Halfway through a one-second fade from 100 to 5000, so the value is well away from both
    // ends.
    Run(30);
    const float reached = Parameter(AudioManager::kMusicLowpass);
    ASSERT_GT(reached, 1000.0f);
    ASSERT_LT(reached, 5000.0f);

    audio->SetMusicLowpass(100.0f, 1.0f);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), reached) << "the stopped fade is not completed";
    // One frame here and 59 below make up the new fade's full second. The first shows where it
    // starts: just below the reached value, not near 5000 and not already near 100.
    Run(1);
    EXPECT_LT(Parameter(AudioManager::kMusicLowpass), reached);
    EXPECT_GT(Parameter(AudioManager::kMusicLowpass), reached * 0.9f) << "from where it was, not from 5000";
    Run(59);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 100.0f);
}

TEST_F(AudioManagerTest, SettingAtOnceStopsTheRunningFade) {
    audio->Initialize();
    audio->SetSoundVolume(-80.0f, 0.5f);
    Run(5);
    audio->SetSoundVolume(-12.0f);
    // The stopped fade had 25 frames left, so 40 frames would have carried it to -80 had it
    // survived.
    Run(40);
    EXPECT_EQ(Parameter(AudioManager::kSoundVolume), -12.0f);
    EXPECT_EQ(Parameter(AudioManager::kMusicVolume), 0.0f) << "each parameter has its own fade";
}

// The fraction in currentPitch grows by pitchIncrementValue on each quick repeat and is reset by a
// gap of half a second. With a range of 1 to 2 it adds straight onto minPitch: 0.25 gives 1.25 and
// 0.5 gives 1.5.
TEST_F(AudioManagerTest, QuickRepeatsRaiseThePitchAndAPauseBringsItBack) {
    AudioData& collect = table.audioData[0];
    collect.minPitch = 1.0f;
    collect.maxPitch = 2.0f;
    collect.pitchIncrementValue = 0.25f;
    collect.picthIncreaseMode = true;
    audio->Initialize();
    // A full second passes first, longer than the gap that counts as a pause, so the first play
    // starts at minPitch.
    Run(60);

    audio->PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(collect.source->pitch(), 1.0f) << "the first play after a pause";
    Run(12);  // 0.2 s
    audio->PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(collect.source->pitch(), 1.25f);
    Run(28);  // 0.47 s: still quick
    audio->PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(collect.source->pitch(), 1.5f);
    // Four more repeats take the fraction through 0.75, 1.0 and 1.25 to 1.5. The pitch stops at
    // 2.0 while the fraction keeps counting.
    for (int i = 0; i < 4; ++i) {
        Run(6);
        audio->PlayAudio(AudioID::Collect);
    }
    EXPECT_FLOAT_EQ(collect.source->pitch(), 2.0f) << "held at maxPitch";
    EXPECT_FLOAT_EQ(collect.currentPitch, 1.5f) << "the fraction itself goes on";

    Run(30);  // 0.5 s
    audio->PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(collect.source->pitch(), 1.0f);
    EXPECT_EQ(collect.currentPitch, 0.0f);
    EXPECT_TRUE(collect.source->isPlaying());
}

// The entry has a range and an increment but leaves picthIncreaseMode at its default, so plays
// 0.05 s apart must still sound at minPitch.
TEST_F(AudioManagerTest, RepeatsOfASoundWithoutRisingPitchKeepItsPitch) {
    AudioData& put = table.audioData[1];
    put.minPitch = 0.9f;
    put.maxPitch = 1.4f;
    put.pitchIncrementValue = 0.5f;
    audio->Initialize();
    for (int i = 0; i < 3; ++i) {
        audio->PlayAudio(AudioID::Put);
        Run(3);
    }
    EXPECT_FLOAT_EQ(put.source->pitch(), 0.9f);
}

TEST_F(AudioManagerTest, WhenATrackEndsADifferentOneFollows) {
    audio->Initialize();
    // Each track lasts 0.3 s, 18 frames; the end is seen in the frame after it.
    constexpr int kLongestStay = 19;
    std::vector<MusicID> order{audio->currentMusic};
    int sinceChange = 0;
    // Eight seconds are 480 frames, room for about 25 tracks, enough for the seeded choice to
    // reach all four.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Run(1);
        ++sinceChange;
        // A track followed by itself leaves currentMusic unchanged and so is not seen here. It
        // shows up in sinceChange, which would run past kLongestStay during the second playing.
        if (audio->currentMusic != order.back()) {
            order.push_back(audio->currentMusic);
            EXPECT_TRUE(Playing().source->isPlaying()) << "the next track starts at once";
            sinceChange = 0;
        }
        ASSERT_LE(sinceChange, kLongestStay) << "a track that ended was followed by itself";
    }
    std::vector<int> counts(4);
    // The ids run from 0 to 3 in table order, so they can index the counts directly.
    for (MusicID id : order) ++counts[static_cast<size_t>(id)];
    for (int count : counts) EXPECT_GT(count, 0) << "every track comes up";
}

TEST_F(AudioManagerTest, TheRaceOpensTheLowpassAndItsEndClosesIt) {
    audio->Initialize();
    Raise(EventTypes::LevelStart);
    EXPECT_TRUE(audio->isStarted);
    Run(30);
    EXPECT_GT(Parameter(AudioManager::kMusicLowpass), 100.0f);
    EXPECT_LT(Parameter(AudioManager::kMusicLowpass), 8000.0f);
    Run(30);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 8000.0f) << "highFreq, one second after LevelStart";

    // The fade back ends at lowFreq, 300, and not at the boot value of 100, which is not returned
    // to once a race has been run.
    Raise(EventTypes::LevelSuccess);
    Run(60);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 300.0f) << "lowFreq, one second after LevelSuccess";
}

// Walks one manager through a chain of events, each step starting from the state the last one
// left. Pause and resume act on the cutoff just while a race is on, so the same OnResume gives
// 100, 8000 or 300 depending on what came before it. Reordering the steps changes the expected
// values.
TEST_F(AudioManagerTest, TheCutoffFollowsTheEventsOfTheGame) {
    audio->Initialize();
    struct Step {
        EventTypes event;
        float cutoffAfter;
        const char* why;
    };
    const Step steps[] = {
        {EventTypes::OnPause, 100.0f, "a pause before any race leaves the boot cutoff"},
        {EventTypes::OnResume, 100.0f, "as does a resume"},
        {EventTypes::LevelStart, 8000.0f, "the race opens it"},
        {EventTypes::OnPause, 300.0f, "a pause in the race closes it"},
        {EventTypes::OnResume, 8000.0f, "and the resume opens it again"},
        {EventTypes::OnRestartClick, 300.0f, "a restart closes it"},
        {EventTypes::LevelLoaded, 300.0f, "a new level ends the race"},
        {EventTypes::OnResume, 300.0f, "so a resume after it changes nothing"},
        {EventTypes::LevelStart, 8000.0f, "the next race opens it"},
        {EventTypes::LevelFail, 300.0f, "a failed race closes it"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        Raise(step.event);
        // One second lets the fade of this step finish before the next event starts another.
        Run(60);
        EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), step.cutoffAfter);
    }
}

TEST_F(AudioManagerTest, AMusicEntryAmongTheSoundsIsALoopingBedInTheMusicGroup) {
    // The flag must be set before Initialize, which reads it when it chooses the group and the
    // looping of the source.
    table.audioData[1].isMusic = true;
    audio->Initialize();
    engine::AudioSource& bed = *table.audioData[1].source;
    EXPECT_EQ(bed.outputAudioMixerGroup(), audio->musicMixerGroup);
    EXPECT_TRUE(bed.loop());
    Run(60);
    EXPECT_TRUE(bed.isPlayingClip()) << "a 0.2 s clip that loops still sounds after a second";
}

// The isMusic flag decides the group, not the list an entry stands in: a null group means the
// source goes straight to the master.
TEST_F(AudioManagerTest, ATrackThatIsNotMusicKeepsTheMasterOutput) {
    table.musics[0].isMusic = false;
    audio->Initialize();
    EXPECT_EQ(table.musics[0].source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(table.musics[1].source->outputAudioMixerGroup(), audio->musicMixerGroup);
}

TEST_F(AudioManagerTest, ALaterStartKeepsTheSourcesAndListensOnTheNewBus) {
    audio->Initialize();
    // Assigning the new bus destroys the old one together with its listeners, so LevelStart below
    // can reach the manager just through a subscription made by the second Initialize.
    registry->eventManager = std::make_unique<Events::EventManager>();
    registry->eventManager->Initialize();
    // Moves the cutoff away from 100, so finding 100 afterwards proves that the second start wrote
    // it.
    audio->SetMusicLowpass(2000.0f);
    audio->Initialize();
    EXPECT_EQ(audio->gameObject().GetComponents<engine::AudioSource>().size(), 7u);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 100.0f);
    Raise(EventTypes::LevelStart);
    Run(60);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 8000.0f);
}

// Each fault is followed by a check that the work done before it still stands and that unrelated
// calls still run.
TEST_F(AudioManagerTest, FaultsStopAtTheirStep) {
    EXPECT_THROW(audio->PlayAudio(AudioID::Collect), engine::KeyError) << "before the tables are built";

    // Three tracks remain for four ids, so the build fails on the last one. The sounds are already
    // in their dictionary by then, which is why Throw can still be played.
    table.musics.pop_back();
    EXPECT_THROW(audio->Initialize(), engine::IndexError);
    EXPECT_EQ(audio->musicDict.size(), 3u) << "the entries before the missing one are in";
    EXPECT_NO_THROW(audio->PlayAudio(AudioID::Throw));
    EXPECT_THROW(audio->PlayAudio(static_cast<AudioID>(9)), engine::KeyError);

    // Both the fading and the immediate form need the sound group. The music volume uses its own
    // group and is unaffected.
    audio->soundMixerGroup = nullptr;
    EXPECT_THROW(audio->SetSoundVolume(0.0f, 0.5f), engine::NullReferenceError);
    EXPECT_THROW(audio->SetSoundVolume(0.0f), engine::NullReferenceError);
    EXPECT_NO_THROW(audio->SetMusicVolume(-80.0f));
}

}  // namespace
}  // namespace Vorn::Managers
