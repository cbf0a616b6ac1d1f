// The kitchen executable: exit codes and messages, and a run of the sample scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests start the built program through the shell and judge it from outside, by what is
// gathered here: its exit code and the full text of its two output streams. The fixture gives each
// test a temporary directory for the prefs, input scripts, scenes and captured output, and run()
// puts the command together, waits for it and reads the results back. An exitCode of -1 means that
// the command did not end in a normal exit. The game's log is looked for in err, while media and
// input reports are looked for in out.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps a string in single quotes so that the shell passes spaces, newlines and other special
// characters through unchanged. A single quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Binary mode keeps the bytes as they are, which the PNG check needs. A file that cannot be opened
// gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for fixtures within one process.
        dir = fs::temp_directory_path() / ("app_test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir);
    }
    ~AppTest() override { fs::remove_all(dir); }

    // Runs kitchen with the repository's scenes and a private prefs file, then `args`.
    Outcome run(const std::vector<std::string>& args) const {
        // The fixed options come first and args after them, so a test can repeat an option to
        // replace the value given here, as the broken scene test does with --scenes.
        std::string cmd = quoted(KITCHEN_BINARY_DIR "/app/kitchen") + " --scenes " +
                          quoted(KITCHEN_SOURCE_DIR "/scenes") + " --prefs " + quoted((dir / "prefs.json").string());
        for (const auto& a : args) cmd += " " + quoted(a);
        // Each run truncates both output files, so they hold one run's text. Input comes from
        // /dev/null, so the program cannot wait on the terminal.
        cmd += " >" + quoted((dir / "out.txt").string()) + " 2>" + quoted((dir / "err.txt").string()) + " </dev/null";
        Outcome r;
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status and not the exit code itself, so the code has to be
        // unpacked, and only after a normal exit.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readAll(dir / "out.txt");
        r.err = readAll(dir / "err.txt");
        return r;
    }
    fs::path file(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to a run. An existing file of that name is replaced.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Drops the trailing newlines first, so "a\nb\n" gives "b" and not an empty string. Text
    // without a newline comes back whole.
    static std::string lastLine(const std::string& text) {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
    }

    fs::path dir;
};

TEST_F(AppTest, HelpPrintsUsageAndSucceeds) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Usage: kitchen"), std::string::npos);
    EXPECT_NE(r.out.find("--input FILE"), std::string::npos);
}

// One refused command line. The reason is matched as a substring, so a temporary path may stand
// before it in the message.
struct Refusal {
    std::vector<std::string> args;
    int exitCode;
    std::string reason;  // in the last line of stderr
};

TEST_F(AppTest, BadArgumentsAndScenesExitNonZeroWithAOneLineReason) {
    // The first line is valid and the second misspells the action, so the 2 in the expected
    // message checks the line count.
    const fs::path badScript = file("bad-input.txt", "0.5 press screen 1 2\n1.0 prss screen 1 2\n");
    // Exit code 2 stands for bad arguments or a bad input script, 1 for a scene that cannot be
    // used and 3 for a screenshot that cannot be written. The last case has a newline in the scene
    // name: printed raw, it would leave a last line that looks like a normal end of run, so it has
    // to appear escaped.
    const std::vector<Refusal> cases = {
        {{"--bogus"}, 2, "kitchen: unknown argument \"--bogus\""},
        {{"--frames"}, 2, "kitchen: --frames needs a value"},
        {{"--seed", "12x"}, 2, "kitchen: --seed needs a whole number"},
        {{"--seed", "-1"}, 2, "kitchen: --seed needs a whole number"},
        {{"--seconds", "-1"}, 2, "kitchen: --seconds needs a number of seconds"},
        {{"--seconds", "nan"}, 2, "kitchen: --seconds needs a number of seconds"},
        {{"--fps", "0"}, 2, "kitchen: --fps needs a whole number from 1 to 1000"},
        {{"--seconds", "1", "--frames", "2"}, 2, "kitchen: give --seconds or --frames, not both"},
        {{"--input", (dir / "missing.txt").string()}, 2, "missing.txt: cannot read the input script"},
        {{"--input", badScript.string()}, 2, "bad-input.txt:2: unknown action \"prss\""},
        {{"--scene", "Nowhere"}, 1, "kitchen: no scene \"Nowhere\""},
        {{"--scene", "../scenes/sample"}, 1, "kitchen: \"../scenes/sample\" is not a scene name"},
        {{"--window", "--headless"}, 2, "kitchen: give --window or --headless, not both"},
        {{"--screenshot", "shot.png"}, 2, "kitchen: --screenshot needs --frames N or --seconds S"},
        {{"--screenshot", "shot.png", "--frames", "1", "--headless"}, 2, "it cannot go with --headless"},
        {{"--screenshot", (dir / "no" / "such" / "shot.png").string(), "--frames", "1"}, 3, "cannot write"},
        {{"--scene", "Home\nkitchen: end of run"}, 1, "kitchen: no scene \"Home\\nkitchen: end of run\""},
    };
    for (const Refusal& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << "\n" << r.err;
        EXPECT_NE(lastLine(r.err).find(c.reason), std::string::npos) << c.args[0] << "\n" << r.err;
    }
}

TEST_F(AppTest, InputScriptsTakeOnlyPlainDecimalNumbers) {
    // Hexadecimal and a leading plus sign are refused even where a C number parser would take
    // them. The third case starts with a space and still fails on its coordinate, so leading
    // blanks are allowed. 1e300 is beyond the range of a float, while the 3e38 of the next test
    // fits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0x10 back\n", "a line starts with a time"},
        {"+0.1 back\n", "a line starts with a time"},
        {" 0.1 press screen 0x10 1\n", "screen needs two numbers"},
        {"0.1 press world 1e300 1\n", "world needs two numbers"},
    };
    for (const auto& [text, reason] : cases) {
        const Outcome r = run({"--scene", "sample", "--frames", "1", "--input", file("in.txt", text).string()});
        EXPECT_EQ(r.exitCode, 2) << text;
        EXPECT_NE(lastLine(r.err).find("in.txt:1: " + reason), std::string::npos) << text << r.err;
    }
}

// The screen is [0, 1080) x [0, 1920); a world point too far out maps to no screen point.
TEST_F(AppTest, OnlyPointsOnTheScreenArePressed) {
    // The upper bounds are exclusive, so (1080, 1920) is just outside and 1079.5 just inside. All
    // three presses are due at time 0, so two frames are enough.
    const fs::path script = file("edges.txt",
                                 "0 press screen 1080 1920\n"
                                 "0 press world 3e38 0\n"
                                 "0 press screen 1079.5 0\n");
    const Outcome r = run({"--scene", "sample", "--frames", "2", "--input", script.string()});
    // A skipped press is reported but is no failure: the run goes on and exits with 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("input line 1: press skipped: screen (1080, 1920)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("input line 2: press skipped: world (3e+38, 0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("input line 3: press at screen (1079.5, 0)"), std::string::npos) << r.out;
}

// The prefs are read while the engine is built, before the app has set up its output.
TEST_F(AppTest, ADamagedPrefsFileIsReportedAtStart) {
    // 1e999 follows the JSON grammar but overflows a double, so the parser rejects the file. The
    // name has to be prefs.json, the one that run() passes to --prefs.
    file("prefs.json", R"({"version": 1, "values": {"BGMVolume": {"float": 1e999}}})");
    const Outcome r = run({"--scene", "sample", "--frames", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("PrefsStore: " + (dir / "prefs.json").string() + " is not valid JSON"), std::string::npos)
        << r.err;
    // The damaged content is kept under a numbered name, and the run goes on without it.
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt-1"));
}

TEST_F(AppTest, ABrokenSceneIsNamedWithItsErrorsAndTheAppExits) {
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "ColliderBox", "fields": {"size": "big"}}]}]})";
    // This second --scenes takes the place of the one that run() puts first.
    const Outcome r = run({"--scenes", (dir / "scenes").string(), "--scene", "Broken"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Broken.json: A: ColliderBox.size: expected an array of 2 numbers"), std::string::npos)
        << r.err;
    EXPECT_NE(lastLine(r.err).find("kitchen: scene \"Broken\" failed to load"), std::string::npos) << r.err;
}

TEST_F(AppTest, SampleSceneRunsItsStoryAndTakesInput) {
    const fs::path script = file("input.txt",
                                 "# a click on the button, a drag of the cake, then the back key\n"
                                 "0.2 click Canvas/Play\n"
                                 "0.3 press object Cake\n"
                                 "0.35 move world 1 1\n"
                                 "0.4 release\n"
                                 "0.45 press object Nothing/Here\n"
                                 "2.0 back\n");
    const Outcome r = run({"--scene", "sample", "--input", script.string(), "--seed", "7"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The scene's own story goes to stderr. The countdown steps are 0.5 s apart, so the third
    // comes at 1.5 s, before the back key ends the run.
    for (const char* line : {"Tween: moving \"Cake\" for 1.00 s", "Delayed call: Hello at 0.50 s",
                             "Routine: Countdown 1/3 at 0.50 s", "Routine: Countdown 3/3 at 1.50 s",
                             "Trigger contact: \"Cake\" entered \"Plate\"", "Tween: \"Cake\" arrived at 1.00 s",
                             "Button: clicked", "Back key: quitting"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    for (const char* line : {"media: Director SoundSource play \"Click\"", "media: Plate SoundSource play \"Pop\"",
                             "input line 2: click at \"Canvas/Play\"", "input line 5: release at where the pointer is",
                             "input line 6: press skipped: no object \"Nothing/Here\""})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The back key quits at 2 s, long before the default 5 s.
    EXPECT_NE(lastLine(r.err).find("kitchen: quit requested after 121 frames"), std::string::npos) << r.err;
}

TEST_F(AppTest, AScreenshotRunDrawsTheHeadlessRunAndWritesItsLastFrame) {
    const fs::path shot = dir / "home.png";
    // The asset directory does not exist, so this also shows that a drawn run gets by without any
    // art.
    const Outcome drawn = run({"--frames", "90", "--screenshot", shot.string(), "--assets", (dir / "no-art").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_NE(lastLine(drawn.err).find("kitchen: end of run after 90 frames"), std::string::npos) << drawn.err;
    // The same run without a screenshot. It overwrites the captured output files, but the first
    // run's text is already held in drawn.
    const Outcome headless = run({"--frames", "90"});
    EXPECT_EQ(drawn.out, headless.out) << "the window changes nothing the game does";

    // A PNG of the game's portrait screen: its header names the width and height.
    const std::string png = readAll(shot);
    // The width and height end at byte 24: 8 bytes of signature, 8 of chunk length and type, then
    // 4 for each number. The assertion keeps the reads below inside the string.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter, so the comparison starts at byte 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads four bytes with the highest first, as PNG stores them: 00 00 04 38 gives 1080. The
    // cast to unsigned char stops bytes from 0x80 up being sign-extended and spoiling the higher
    // bits.
    auto word = [&png](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    EXPECT_EQ(word(16), 1080u);
    EXPECT_EQ(word(20), 1920u);
}

TEST_F(AppTest, FramesBoundTheRun) {
    // The first countdown step is due at 0.5 s, which is frame 15 at this rate, so 12 frames end
    // before it.
    const Outcome r = run({"--scene", "sample", "--frames", "12", "--fps", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(lastLine(r.err).find("end of run after 12 frames, in scene \"sample\""), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Routine: Countdown 1/3"), std::string::npos);  // 0.4 s is too short for it
}

}  // namespace

namespace {

TEST_F(AppTest, OpensInTheHubWhoseButtonsLeadToTheFamilies) {
    // No scene is named, so the program opens its default one, and the click has to find its
    // button there. The other half second is left for the change of scene.
    const fs::path script = file("hub.txt", "0.5 click Canvas/Families/Bakery\n");
    const Outcome r = run({"--input", script.string(), "--seconds", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("scene: \"Selection\" loaded"), std::string::npos) << r.out;
    EXPECT_NE(lastLine(r.err).find("in scene \"Selection\""), std::string::npos) << r.err;
}

TEST_F(AppTest, GradeHomeReportsLoadsAndRefusesTapsNoFingerCouldMake) {
    // The first click names an object that exists but lies outside the screen, so it is skipped
    // for its place and not for its name. The second opens the settings, and Reset is clicked a
    // second later, when its button has come into view.
    const fs::path script = file("home.txt",
                                 "1.0 click ExitPanel/Panel/Yes\n"  // parked out of view
                                 "1.5 click Canvas/SettingPanel/SettingsBtn\n"
                                 "2.5 click Canvas/SettingPanel/Mask/Buttons/Reset\n");
    const Outcome r = run({"--scene", "HomeTitle", "--input", script.string(), "--seconds", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("input line 1: click skipped: \"ExitPanel/Panel/Yes\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("is off the screen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene: \"HomeTitle\" loaded"), std::string::npos) << r.out;  // the reset's reload
    EXPECT_NE(lastLine(r.err).find("end of run"), std::string::npos) << r.err;
}

}  // namespace
