// The roads kept as input scripts (tests/roads/scripts/), replayed by the kitchen executable as
// a user replays them (README, "Replaying a road from an input script"): each must still reach
// its end, skip no gesture and raise no script error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Replay {
    const char* script;
    const char* seconds;
    const char* lastLoad;  // the scene the road ends in
};

class RoadReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(RoadReplay, TheExecutablePlaysTheScriptToTheRoadsEnd) {
    const Replay& r = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("road-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Fixed arguments only: the paths are the build's own.
    const std::string cmd = std::string(KITCHEN_BINARY_DIR "/app/kitchen --headless --scenes '" KITCHEN_SOURCE_DIR
                                        "/scenes' --input '" KITCHEN_SOURCE_DIR "/tests/roads/scripts/") +
                            r.script + "' --seconds " + r.seconds + " --prefs '" + (dir / "prefs.json").string() +
                            "' >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    const std::string out = readAll(dir / "out.txt"), err = readAll(dir / "err.txt");
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

    EXPECT_EQ(out.find("skipped"), std::string::npos) << "every gesture finds its object:\n" << out;
    static const std::regex scriptError(R"((^|\] )(\S+ on ".*"|engine) in [^:]+: )");
    std::smatch m;
    EXPECT_FALSE(std::regex_search(err, m, scriptError)) << "a script error: " << m.suffix().str().substr(0, 200);
    const std::size_t last = out.rfind("scene: \"");
    ASSERT_NE(last, std::string::npos) << out;
    EXPECT_EQ(out.substr(last, out.find('\n', last) - last), "scene: \"" + std::string(r.lastLoad) + "\" loaded");
}

INSTANTIATE_TEST_SUITE_P(Scripts, RoadReplay,
                         ::testing::Values(Replay{"cake_baking.txt", "160", "levelSelection"},
                                           Replay{"bakery.txt", "300", "Level4"}),
                         [](const auto& test_info) {
                             std::string name = test_info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
