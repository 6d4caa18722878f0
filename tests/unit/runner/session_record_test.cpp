// Recorded sessions: what the recorder writes plays back in nullgrid-run to the same end, frames of
// uneven length, a blocking wait and clicks included; the script lines it writes are checked.
#include "runner/session_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/log.h"
#include "platform/headless/headless.h"
#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/views.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "state/engine_state.h"

namespace fs = std::filesystem;

namespace {

struct Scratch : ::testing::Test {
    fs::path old, base;
    void SetUp() override {
        old = fs::current_path();
        base = fs::temp_directory_path() /
               ("ng-record-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(base);
    }
    fs::path freshData(const char* name) {
        fs::path d = base / name;
        fs::copy(fs::path(NG_SOURCE_DIR) / "data", d, fs::copy_options::recursive);
        return d;
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The comment lines a recording ends with, without their "# ", and without the real clock.
std::vector<std::string> recordedEnd(const std::string& rec) {
    std::vector<std::string> out;
    std::istringstream in(rec);
    std::string line;
    bool inEnd = false;
    while (std::getline(in, line)) {
        if (line == "# The game at the end of the session:") {
            inEnd = true;
            continue;
        }
        if (inEnd && line.rfind("# ", 0) == 0 && line.rfind("# clockms=", 0) != 0)
            out.push_back(line.substr(2));
    }
    return out;
}

std::vector<std::string> withoutClock(std::vector<std::string> lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("clockms=", 0) != 0) out.push_back(l);
    return out;
}

TEST(SessionScript, RecordedLinesAreCheckedLikeEveryOther) {
    struct Case {
        const char* script;
        const char* said;  // "" = accepted
    } cases[] = {
        {"seed 4294967295\nframes-ms 20 2\nmousemove 3 4\nmousedown 1 3 4\nmouseup 3 3 4\n"
         "lose-focus\nkeydown vk18\nkeyup vk18\n",
         ""},
        {"seed 4294967296\n", "line 1: script error: not a seed: 4294967296"},
        {"seed -1\n", "line 1: script error: not a seed: -1"},
        {"frames-ms 0 3\n", "line 1: script error: not a length and a count: 0 3"},
        {"frames-ms 16\n", "line 1: script error: 'frames-ms' takes 2 argument(s)"},
        {"mousedown 1 5\n", "line 1: script error: 'mousedown' takes 3 argument(s)"},
        {"mouseup 9 1 1\n", "line 1: script error: not a button and a position: 9 1 1"},
        {"mousemove 1 -1\n", "line 1: script error: not a button and a position: 1 -1"},
        {"keydown vk300\n", "line 1: script error: unknown key: vk300"},
        {"keydown vk\n", "line 1: script error: unknown key: vk"},
        {"lose-focus now\n", "line 1: script error: 'lose-focus' takes 0 argument(s)"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ScriptRunner r(out);
        int rc = r.load(c.script);
        EXPECT_EQ(rc, c.said[0] ? RUN_SCRIPT_ERROR : RUN_OK) << c.script;
        EXPECT_NE(out.str().find(c.said), std::string::npos) << c.script << out.str();
    }
}

TEST(SessionScript, EveryKeyHasANameTheScriptReadsBack) {
    for (int vk = 1; vk < 256; ++vk) {
        std::string name = scriptKeyName(vk);
        std::ostringstream out;
        ScriptRunner r(out);
        ASSERT_EQ(r.load("keydown " + name + "\n"), RUN_OK) << vk << " " << name << out.str();
    }
    EXPECT_EQ(scriptKeyName(0x0D), "enter");
    EXPECT_EQ(scriptKeyName('A'), "a");
    EXPECT_EQ(scriptKeyName(0x12), "vk18");  // Alt has no name of its own
}

// Plays a real main loop on the headless platform with the recorder between input and game:
// frames of uneven length, the menu by keys and the mouse, a new profile (whose two-second wait
// moves the clock inside a frame), a click, a lost focus. The replay must end alike.
TEST_F(Scratch, ARecordedSessionReplaysToTheSameEnd) {
    const fs::path played = freshData("played"), replayed = freshData("replayed");
    const fs::path rec = base / "session.ngs";
    {
        fs::current_path(played);
        ng::headless::HeadlessPlatform hp;
        hp.install();
        resetGame();
        ASSERT_TRUE(logOpen("application.log"));
        SessionRecorder recorder(hp.input, rec.string());
        ASSERT_TRUE(recorder.ok());
        ng::Platform p = ng::platform();
        p.input = &recorder;
        ng::setPlatform(p);
        ASSERT_TRUE(startGame());
        recorder.seed(4242);

        // What arrives before which frame (by frame number).
        auto key = [&](int vk) {
            hp.input.push({ng::EventType::KeyDown, vk});
            hp.input.push({ng::EventType::KeyUp, vk});
        };
        MainLoopStep step;
        for (int f = 0; f < 160 && !quitRequested; ++f) {
            if (f == 5) key(vkey::DOWN), key(vkey::RETURN);
            if (f == 12) key('A'), key('Y'), key('U'), key(vkey::RETURN);
            if (f == 30) hp.input.push({ng::EventType::MouseMove, 0, 700, 300});
            if (f == 31) {
                hp.input.push({ng::EventType::MouseDown, 0, 700, 300, ng::MOUSE_LEFT});
                hp.input.push({ng::EventType::MouseUp, 0, 700, 300, ng::MOUSE_LEFT});
            }
            if (f == 90) hp.input.push({ng::EventType::FocusLost});
            if (f == 100) key(vkey::RETURN);
            recorder.frameDone(step.run([&] {
                hp.clock.advance(9 + (f * 7) % 23);  // 9 to 31 ms, never twice alike in a row
                return hp.clock.now;
            }));
        }
        recorder.close();
        shutdownEngine();
        logClose();
        resetGame();
    }
    const std::string script = slurp(rec);
    const std::vector<std::string> end = recordedEnd(script);
    ASSERT_FALSE(end.empty()) << script;
    // The session went where it was meant to: a profile named, the level under way.
    EXPECT_NE(std::find(end.begin(), end.end(), "nickname=ayu"), end.end()) << script;
    EXPECT_NE(script.find("seed 4242\n"), std::string::npos);
    EXPECT_NE(script.find("mousedown 1 700 300\n"), std::string::npos);
    EXPECT_NE(script.find("lose-focus\n"), std::string::npos);

    fs::current_path(replayed);
    std::ostringstream out;
    ScriptRunner runner(out);
    ASSERT_EQ(runner.load(script), RUN_OK) << out.str();
    ASSERT_EQ(runner.start(), RUN_OK) << out.str();
    ASSERT_EQ(runner.play(), RUN_OK) << out.str();
    EXPECT_EQ(withoutClock(endOfSessionLines()), end);
    runner.finish();
}

}  // namespace
