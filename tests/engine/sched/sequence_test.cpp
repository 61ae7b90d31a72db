/*
 * Checks how a sequence lays out tweens, callbacks and pauses on one timeline and plays them as a
 * unit. The tests build the timeline, run to a chosen frame at 1/60 s each, and then compare the
 * tweened value or a journal of notes stamped with the frame. Because the tweens are linear unless
 * a test says otherwise, a value at a given frame can be worked out by hand. A sequence has to be
 * laid out before its first frame, and from then on it controls the tweens inside it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sched/tweens.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::SchedulerTest;

using Journal = std::vector<std::string>;

// Steps made by this fixture drive the same x, so the value shows which item wrote last and where
// each item took its start value.
class SequenceTest : public SchedulerTest {
protected:
    // Stamps the note with the current frame, so one comparison checks both the order and the
    // timing.
    void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(Frame())); }
    // A linear tween of x that notes when it starts and completes.
    Tween Step(const std::string& name, float end, float duration) {
        // The callbacks hold pointers to the fixture, so x and journal must outlive the tween. The
        // name is copied because the caller's string may be a temporary.
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(name + ".start"); })
            .OnComplete([this, name] { Note(name + ".end"); });
    }

    float x = 0.0f;
    Journal journal;
};

TEST_F(SequenceTest, ItemsAndCallbacksRunWhereTheTimelinePlacesThem) {
    float y = 0.0f;
    // Uses a value of its own, so that it can overlap the other steps without disturbing x.
    Tween other = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.25f)
                      .OnStart([this] { Note("d.start"); })
                      .OnComplete([this] { Note("d.end"); });
    // Join starts beside the last appended item, Append after the end so far, and Insert at a
    // given time. The final PrependInterval moves everything already placed by 0.5 s: the tween
    // inserted at 0.25 starts at 0.75, which is frame 45.
    Sequence seq = Tweens::Sequence();
    // Times as they end up once the interval is prepended.
    seq.Append(Step("a", 1.0f, 0.5f))                   // 0.5 .. 1.0
        .Join(Step("b", 1.0f, 0.25f).SetDelay(0.25f))   // 0.75 .. 1.0
        .AppendInterval(0.25f)                          // 1.0 .. 1.25
        .AppendCallback([this] { Note("cb1"); })        // 1.25
        .Append(Step("c", 2.0f, 0.5f))                  // 1.25 .. 1.75
        .Insert(0.25f, other)                           // 0.75 .. 1.0
        .InsertCallback(0.5f, [this] { Note("cb2"); })  // 1.0
        .PrependInterval(0.5f)
        .OnComplete([this] { Note("seq.end"); });
    // 0.5 s in front, 0.5 s for a and b together, 0.25 s of pause and 0.5 s for c. The inserted
    // items fall inside that span and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
    app.RunFrames(120);
    EXPECT_THAT(journal,
                ElementsAre("a.start@30", "b.start@45", "d.start@45", "a.end@60", "b.end@60", "d.end@60",
                            "cb2@60", "cb1@75", "c.start@75", "c.end@105", "seq.end@105"));
    EXPECT_EQ(x, 2.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, EachTweenReadsItsStartValueWhenTheSequenceReachesIt) {
    Sequence seq = Tweens::Sequence();
    seq.Append(Step("a", 10.0f, 1.0f)).Append(Step("b", 20.0f, 1.0f));
    RunUntilFrame(90);
    // Frame 90 is the middle of b. It reads 10 as its start, where a left x, and so stands at 15;
    // had it read 0 when it was made, x would be 10.
    EXPECT_NEAR(x, 15.0f, 1e-3f);
    RunUntilFrame(120);
    EXPECT_EQ(x, 20.0f);
}

TEST_F(SequenceTest, ARestartingLoopStartsEveryItemAgainFromItsFirstStartValue) {
    Sequence seq = Tweens::Sequence();
    seq.Append(Step("a", 10.0f, 0.5f)).Append(Step("b", 20.0f, 0.5f)).AppendCallback([this] { Note("cb"); });
    seq.SetLoops(2);
    RunUntilFrame(75);
    // Frame 75 is 0.25 s into the second loop, the middle of a. Starting from the remembered 0
    // gives 5, whereas reading x anew would start from 20.
    EXPECT_NEAR(x, 5.0f, 1e-3f) << "the second loop plays a from 0 again";
    RunUntilFrame(130);
    EXPECT_EQ(x, 20.0f);
    // Ends and callbacks are noted in both loops, but OnStart fires only once per tween, so there
    // is no second start note.
    EXPECT_THAT(journal, ElementsAre("a.start@1", "a.end@30", "b.start@30", "b.end@60", "cb@60", "a.end@90",
                                     "b.end@120", "cb@120"));
}

TEST_F(SequenceTest, AYoyoLoopPlaysTheTimelineBackwards) {
    Sequence seq = Tweens::Sequence();
    seq.Append(Step("a", 10.0f, 0.5f)).Append(Step("b", 20.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // 15 frames into the way back, the timeline stands at 0.75 s, the middle of b. Frame 105
    // stands at 0.25 s, the middle of a, and frame 120 is back at the beginning.
    RunUntilFrame(75);
    EXPECT_NEAR(x, 15.0f, 1e-3f);
    RunUntilFrame(105);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    RunUntilFrame(120);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, ASequenceEaseShapesTheWholeTimeline) {
    Sequence seq = Tweens::Sequence();
    seq.Append(Step("a", 10.0f, 0.5f)).Append(Step("b", 20.0f, 0.5f)).SetEase(Ease::InQuad);
    RunUntilFrame(30);
    // InQuad turns 0.5 into 0.25, so the timeline stands at 0.25 s of its 1 s. That is the middle
    // of a, which gives 5; without the ease a would be finished at 10.
    EXPECT_NEAR(x, 5.0f, 1e-3f) << "a quarter of the way at half time";
}

TEST_F(SequenceTest, AnUnscaledSequenceRunsWhileTheTimeScaleIsZero) {
    Sequence seq = Tweens::Sequence();
    // Set on the sequence alone; the tween inside follows the clock of its sequence.
    seq.Append(Step("a", 10.0f, 0.5f)).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    RunUntilFrame(30);
    EXPECT_EQ(x, 10.0f);
}

TEST_F(SequenceTest, KillingASequenceEndsItsTweensWhereTheyAre) {
    Tween a = Step("a", 10.0f, 1.0f);
    Sequence seq = Tweens::Sequence();
    seq.Append(a).AppendCallback([this] { Note("cb"); });
    RunUntilFrame(30);
    // Half of a's second has passed, so x stays at 5. Neither the tween's end note nor the
    // sequence's callback may follow.
    seq.Kill();
    EXPECT_FALSE(a.IsActive());
    RunUntilFrame(90);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    EXPECT_THAT(journal, ElementsAre("a.start@1"));
}

TEST_F(SequenceTest, CompletingJumpsEveryTweenToItsEndSkippingTheSequencesOwnCallbacks) {
    for (bool withCallbacks : {false, true}) {
        // Both rounds share the fixture, so the journal and x are reset; otherwise the second
        // round would start from 20 and keep the old notes.
        journal.clear();
        x = 0.0f;
        Sequence seq = Tweens::Sequence();
        seq.Append(Step("a", 10.0f, 1.0f))
            .AppendCallback([this] { Note("cb"); })
            .Append(Step("b", 20.0f, 1.0f));
        app.RunFrame();
        // Tweens still start and end in timeline order within this one call, which is why the
        // notes carry the same frame. The flag adds only the callback that was appended to the
        // sequence itself.
        seq.Complete(withCallbacks);
        EXPECT_EQ(x, 20.0f);
        EXPECT_FALSE(seq.IsActive());
        const int f = Frame();
        if (withCallbacks) {
            EXPECT_THAT(journal, ElementsAre("a.start@" + std::to_string(f), "a.end@" + std::to_string(f),
                                             "cb@" + std::to_string(f), "b.start@" + std::to_string(f),
                                             "b.end@" + std::to_string(f)));
        } else {
            EXPECT_THAT(journal, ElementsAre("a.start@" + std::to_string(f), "a.end@" + std::to_string(f),
                                             "b.start@" + std::to_string(f), "b.end@" + std::to_string(f)));
        }
    }
}

TEST_F(SequenceTest, ItsTweensBelongToItAndItIsLaidOutBeforeItStarts) {
    Tween a = Step("a", 10.0f, 1.0f);
    // Deliberately not appended yet: it begins on its own in the frame below, and a tween that has
    // started can no longer join a sequence.
    Tween started = Step("s", 1.0f, 1.0f);
    // An endless tween is refused because whatever follows it would have no place on the timeline.
    Tween forever = Step("f", 1.0f, 1.0f).SetLoops(-1);
    Sequence seq = Tweens::Sequence();
    seq.Append(a);
    EXPECT_THROW(a.Kill(), InvalidOperationError);
    EXPECT_THROW(a.Pause(), InvalidOperationError);
    EXPECT_THROW(a.SetDelay(1.0f), InvalidOperationError);
    EXPECT_THROW(Tweens::Sequence().Append(a), InvalidOperationError) << "one sequence at a time";
    EXPECT_THROW(seq.Append(seq), ArgumentError);
    EXPECT_THROW(seq.Append(forever), ArgumentError);
    EXPECT_THROW(seq.Append(Tween()), ArgumentError);
    // This frame starts the sequence, which closes its layout; the appends below must now fail.
    app.RunFrame();
    EXPECT_THROW(seq.Append(Step("late", 1.0f, 1.0f)), InvalidOperationError);
    EXPECT_THROW(Tweens::Sequence().Append(started), InvalidOperationError);
    EXPECT_TRUE(a.IsPlaying());
    seq.Pause();
    EXPECT_FALSE(a.IsPlaying()) << "a tween plays as its sequence does";
    // The appended tween is not counted apart from its sequence, yet it ends with it. A refused
    // append leaves its tween standing on its own, so it still counts here.
    EXPECT_EQ(Tweens::KillAll(), 5) << "two sequences, the started tween and two never-appended ones";
    EXPECT_FALSE(a.IsActive());
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence inner = Tweens::Sequence();
    inner.Append(Step("a", 10.0f, 0.5f)).AppendCallback([this] { Note("inner.cb"); });
    Sequence outer = Tweens::Sequence();
    // One loop lasts 1.5 s, or 90 frames, with the inner sequence on frames 30 to 60. The second
    // loop therefore repeats the end notes 90 frames later, and the inner callback fires again
    // with them.
    outer.AppendInterval(0.5f).Append(inner).Append(Step("b", 0.0f, 0.5f)).SetLoops(2);
    RunUntilFrame(200);
    EXPECT_THAT(journal, ElementsAre("a.start@30", "a.end@60", "inner.cb@60", "b.start@60", "b.end@90",
                                     "a.end@150", "inner.cb@150", "b.end@180"));
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, ATweenWhoseTargetIsDestroyedIsSkippedAndTheRestPlaysOn) {
    GameObject& target = GameObject::Create("gone");
    float y = 0.0f;
    int writes = 0;
    Tween bound = Tweens::To([&] { return y; },
                             [&](float v) {
                                 y = v;
                                 ++writes;
                             },
                             1.0f, 1.0f)
                      .SetTarget(target);
    Sequence seq = Tweens::Sequence();
    seq.Append(Step("a", 10.0f, 1.0f)).Join(bound);
    RunUntilFrame(10);
    // The tween has written once in each of the first 10 frames. The count must stay at 10
    // although its sequence keeps running.
    Object::DestroyImmediate(&target);
    RunUntilFrame(70);
    EXPECT_EQ(writes, 10);
    EXPECT_EQ(x, 10.0f);
}

TEST_F(SequenceTest, AnErrorInsideASequenceEndsTheWholeSequence) {
    LogCapture log;
    Sequence seq = Tweens::Sequence();
    // Throws at 0.5 s, after a has reached 10. If only the callback were dropped, b would go on
    // and take x to 20.
    seq.Append(Step("a", 10.0f, 0.5f)).AppendCallback([] { throw InvalidOperationError("no panel"); });
    seq.Append(Step("b", 20.0f, 0.5f));
    RunUntilFrame(90);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(log.Contains("InvalidOperationError: no panel in Tween.callback", LogLevel::Error));
}

}  // namespace
}  // namespace engine
