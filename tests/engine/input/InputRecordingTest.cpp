// Recording a run's input and reading it back: every event kind survives the file exactly, a
// replayed input system ends every frame in the same state as the recorded one, and a file that
// was cut, changed or written by a newer game is refused with its name and what is wrong.

#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/input/InputSystem.h"

namespace engine::input {
namespace {

// Gives each test a directory of its own, and one set of bindings for both recorder and reader.
// Axes are stored by name, and a name the reader's bindings lack is refused.
class InputRecordingTest : public ::testing::Test {
protected:
    InputRecordingTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ironstride_recording_XXXXXX").string();
        // mkdtemp fills in the six X's in place, so `pattern` must stay a writable string, and it
        // is copied to `dir` only when the directory was really made. A constructor cannot stop a
        // test, so the tests that write files check `dir` first.
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~InputRecordingTest() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    static std::string readAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// `body` (every line before the end line) sealed with a correct end line.
    static std::string sealed(const std::string& body, int frames) {
        // The checksum covers the body alone, its last newline included, and is written as 16 hex
        // digits padded with zeros. The frame count comes from the caller and is not counted from
        // the body, so a test can put a wrong count under a correct checksum.
        return body + fmt::format("end {} {:016x}\n", frames, checksumOf(body));
    }

    std::filesystem::path dir;
    InputBindings bindings = InputBindings::defaults();
    const std::vector<std::pair<std::string, std::string>> settings = {{"seed", "42"},
                                                                       {"scene", "ZN_Gameplay"}};
};

// One event of every kind, with values a text format could lose (fractions, negative zero is
// not needed, large finger ids, names with spaces).
std::vector<InputEvent> everyKind() {
    using K = InputEventKind;
    // Values such as 1/3, 1/7 and 0.1 have no short exact decimal form as floats, so printing too
    // few digits would give back a different float. 1234567890123 does not fit in 32 bits, which
    // catches a finger id cut to an int.
    return {
        {.kind = K::Key, .key = KeyCode::W, .down = true},
        {.kind = K::MouseButton, .key = KeyCode::Mouse1, .down = false, .point = {10.25f, 719.0f}},
        {.kind = K::MouseMove, .point = {0.1f, 1e-3f}, .delta = {-3.0f, 1.0f / 3.0f}},
        {.kind = K::MouseWheel, .value = -1.5f},
        {.kind = K::TouchBegin, .index = 1234567890123, .point = {1200.5f, 40.0f}},
        {.kind = K::TouchMove, .scripted = true, .index = 3, .point = {1.0f / 7.0f, 2.0f}},
        {.kind = K::TouchEnd, .index = 1234567890123},
        {.kind = K::PadConnect, .index = 2},
        {.kind = K::PadButton, .key = KeyCode::GamepadY, .down = true, .index = 2},
        {.kind = K::PadAxis, .index = 2, .axis = 5, .value = 0.30001f},
        {.kind = K::PadDisconnect, .index = 2},
        {.kind = K::ScriptKey, .key = KeyCode::Space, .down = true},
        {.kind = K::ScriptReleaseAll},
        {.kind = K::ScriptPointer, .point = {5.0f, 6.0f}},
        {.kind = K::ScriptMouseDelta, .delta = {7.5f, -8.0f}},
        {.kind = K::ScriptAxis, .axis = 2, .value = 4.75f},  // "Mouse X": a name with a space
        {.kind = K::ScriptClearAxis, .axis = 2},
    };
}

TEST_F(InputRecordingTest, EveryEventKindAndFrameTimeReadsBackExactly) {
    ASSERT_FALSE(dir.empty());
    const std::vector<InputEvent> events = everyKind();
    const float frameTimes[] = {1.0f / 60.0f, 0.0371f, 0.1f};
    std::string error;
    auto recorder = InputRecorder::create(dir / "run.txt", bindings, settings, error);
    ASSERT_TRUE(recorder) << error;
    for (float t : frameTimes) {
        recorder->beginFrame(t);
        // `t` is a copy of an array element and the three times differ, so this exact comparison
        // picks the middle frame alone. Frames 0 and 2 stay empty, which shows that the reader
        // keeps frames without events and puts the events under the right one.
        if (t == frameTimes[1])
            for (const InputEvent& e : events)
                recorder->onInputEvent(e);
    }
    ASSERT_TRUE(recorder->finish(error)) << error;

    const auto read = readInputRecording(dir / "run.txt", bindings, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->settings, settings);
    ASSERT_EQ(read->frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(read->frames[i].seconds, frameTimes[i]) << "frame " << i;
    EXPECT_EQ(read->frames[0].eventCount, 0u);
    const auto replayed = read->eventsOf(read->frames[1]);
    ASSERT_EQ(replayed.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_TRUE(replayed[i] == events[i])
            << "event " << i << " (kind " << static_cast<int>(events[i].kind) << ")";
}

// The whole path: an input system's applied events go to the recorder, and a second one fed
// with the read-back events is in the same state at the end of every frame.
TEST_F(InputRecordingTest, AReplayedInputSystemMatchesTheRecordedOneEveryFrame) {
    ASSERT_FALSE(dir.empty());
    std::string error;
    auto recorder = InputRecorder::create(dir / "run.txt", bindings, settings, error);
    ASSERT_TRUE(recorder) << error;
    InputSystem live(bindings);
    live.setScreenSize(2400, 1080);
    // The input system gets a bare pointer to the recorder. `recorder` is declared before `live`,
    // so it is destroyed after it and the pointer stays good for the whole life of `live`.
    live.setEventSink(recorder.get());
    const auto script = [&](int frame) {
        ScriptedInput& s = live.scripted();
        if (frame == 1) s.keyDown(KeyCode::W);
        if (frame == 2) s.touchBegin(1, {300.0f, 300.0f});  // the move stick
        if (frame == 3) s.touchMove(1, {400.0f, 320.0f});
        if (frame == 4) s.setAxis("Mouse X", 3.0f);
        if (frame == 6) s.clearAxis("Mouse X");
        if (frame == 7) s.touchBegin(2, {2100.0f, 150.0f});  // the jump button
        if (frame == 8) s.touchEnd(2);
        if (frame == 9) s.releaseAll();
    };
    struct Seen {
        float horizontal, vertical, mouseX;
        bool w, space;
    };
    std::vector<Seen> recorded;
    for (int frame = 0; frame < 12; ++frame) {
        script(frame);
        // The recorder's frame is opened before the input system begins its own, so events applied
        // from here to endPolling are filed under this frame. Both get 0.02, because the replay
        // takes its time step from the file.
        recorder->beginFrame(0.02f);
        live.beginFrame();
        live.endPolling(0.02f);
        const InputState& st = live.state();
        recorded.push_back({st.axis("Horizontal"), st.axis("Vertical"), st.axis("Mouse X"),
                            st.held(KeyCode::W), st.pressed(KeyCode::Space)});
    }
    ASSERT_TRUE(recorder->finish(error)) << error;
    const auto read = readInputRecording(dir / "run.txt", bindings, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->frames.size(), recorded.size());

    InputSystem replay(bindings);
    replay.setScreenSize(2400, 1080);
    // With devices ignored, the recorded events are the sole input. The bindings and the screen
    // size must equal those of the live system, since touches are matched to on-screen controls by
    // their place on the screen.
    replay.setDevicesIgnored(true);
    for (std::size_t f = 0; f < read->frames.size(); ++f) {
        replay.beginFrame();
        for (const InputEvent& e : read->eventsOf(read->frames[f]))
            replay.apply(e);
        replay.endPolling(read->frames[f].seconds);
        const InputState& st = replay.state();
        const Seen& want = recorded[f];
        EXPECT_EQ(st.axis("Horizontal"), want.horizontal) << "frame " << f;
        EXPECT_EQ(st.axis("Vertical"), want.vertical) << "frame " << f;
        EXPECT_EQ(st.axis("Mouse X"), want.mouseX) << "frame " << f;
        EXPECT_EQ(st.held(KeyCode::W), want.w) << "frame " << f;
        EXPECT_EQ(st.pressed(KeyCode::Space), want.space) << "frame " << f;
    }
    // Two systems that both did nothing would match as well, so these checks rule that out: the
    // axis set on frame 4 is not cleared until frame 6 and still reads 3 on frame 5, and the touch
    // of frame 7 presses Space.
    EXPECT_EQ(recorded[5].mouseX, 3.0f);  // the run did what the script asked
    EXPECT_TRUE(recorded[7].space);
}

TEST_F(InputRecordingTest, CutChangedAndNewerFilesAreRefusedSayingWhatIsWrong) {
    const std::string head =
        "ironstride-input 1\nset seed 42\nframe 0.016666668\nkey W down\nframe 0.016666668\n";
    const std::string good = sealed(head, 2);
    std::string flipped = good;
    // `good` starts with `head`, so an offset found in `head` is valid in `good`. The changed line
    // still has the form of a key event, so it takes the checksum to notice the change.
    flipped[head.find("W")] = 'S';
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // The cases also fix the order of the checks. The newer file keeps the old end line, whose
    // checksum no longer fits, yet the version must be what is reported. The sealed cases carry a
    // correct checksum, so the parser gets past it to the fault inside, and the number after
    // run.txt counts lines from 1.
    const Case cases[] = {
        {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
        {"cut before the end line", head, "truncated"},
        {"a changed byte", flipped, "damaged (its checksum"},
        {"a newer format", "ironstride-input 2\n" + good.substr(good.find('\n') + 1),
         "newer game (format version 2"},
        {"no recording at all", "PNG\x1a\n", "not an input recording"},
        {"an empty file", "", "not an input recording"},
        {"a broken end line", head + "end two 0\n", "damaged (its end line"},
        {"frames miscounted", sealed(head, 3), "the end line counts 3 frames, the file holds 2"},
        {"an event before the first frame", sealed("ironstride-input 1\nkey W down\nframe 0.01\n", 1),
         "run.txt:2: an event before the first frame"},
        {"an axis the bindings lack", sealed("ironstride-input 1\nframe 0.01\nscript-axis 1 Lift\n", 1),
         "run.txt:3: names no axis"},
        {"a bad number", sealed("ironstride-input 1\nframe 0.01\nwheel nan\n", 1),
         "run.txt:3: expected a number"},
        {"an unknown line", sealed("ironstride-input 1\nframe 0.01\nteleport 1 2\n", 1),
         "run.txt:3: unknown line \"teleport\""},
    };
    std::string error;
    // The unchanged file must parse, or the refusals below would prove nothing.
    ASSERT_TRUE(parseInputRecording(good, "run.txt", bindings, error)) << error;
    for (const Case& c : cases) {
        // Cleared so that a message left by the case before cannot satisfy the checks.
        error.clear();
        EXPECT_FALSE(parseInputRecording(c.text, "run.txt", bindings, error)) << c.what;
        EXPECT_NE(error.find("run.txt"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace engine::input
