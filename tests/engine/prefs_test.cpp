/*
 * Exercises PrefsStore, which keeps int, float and string values by key and saves them as one JSON
 * file. A typical test writes through one store, lets it flush, then opens a second store on the
 * same path or looks at the directory, so that what reached the disk is judged and not what is
 * held in memory. The shared fixture supplies a fresh directory, the file path and a logger whose
 * lines pile up in a vector, which lets a test assert silence as well as messages. Damaged
 * contents run as a parameterized suite on that fixture, while the default path is tested by
 * changing the environment.
 */
#include "engine/prefs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using eng::PrefsStore;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the caller goes on. Earlier content is truncated.
    std::ofstream(p, std::ios::binary) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the fixtures within one process: process 812 gets prefs_test-812-1, then
        // prefs_test-812-2.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("prefs_test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir);
        path = dir / "prefs.json";
    }
    // Runs after the locals of the test body are gone, so a store's closing flush still finds its
    // directory.
    ~PrefsTest() override { fs::remove_all(dir); }

    PrefsStore::Logger logger() {
        // Captures the fixture, so a store given this logger must not outlive it. Stores that are
        // locals of a test body meet this.
        return [this](const std::string& line) { logs.push_back(line); };
    }
    std::vector<std::string> filesIn(const fs::path& d) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting lets callers compare with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path path;
    std::vector<std::string> logs;
};

TEST_F(PrefsTest, RelaunchKeepsValuesOfEveryType) {
    using Value = std::variant<int, float, std::string>;
    // Values that a trip through text could damage: 1/3 and the smallest denormal need enough
    // digits, negative zero needs its sign, "1000" must come back as a string and not a number,
    // and the last key needs escaping in JSON.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"Grade", 3},
        {"intMin", std::numeric_limits<int>::min()},
        {"intMax", std::numeric_limits<int>::max()},
        {"third", 1.0f / 3.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"negZero", -0.0f},
        {"level", std::string("1000")},
        {"empty", std::string()},
        {"text", std::string("quote \" back\\slash\nline two, caf\xC3\xA9")},
        {"key with \"quotes\"/and\nnewline", 7},
    };
    {
        PrefsStore store(path, logger());
        for (const auto& [key, value] : cases) {
            std::visit(
                [&, &k = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The setter follows the type held by the variant, and the reading loop below
                    // picks the getter the same way.
                    if constexpr (std::is_same_v<T, int>) store.SetInt(k, v);
                    else if constexpr (std::is_same_v<T, float>) store.SetFloat(k, v);
                    else store.SetString(k, v);
                },
                value);
        }
    }  // the destructor flushes, as at exit

    const PrefsStore store(path, logger());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        if (const int* i = std::get_if<int>(&value)) {
            // The fallbacks -1, -1.0f and "?" occur nowhere in the cases, so a lost key cannot
            // pass as a match.
            EXPECT_EQ(store.GetInt(key, -1), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Compares bits because == treats 0.0f and -0.0f as equal, although their patterns are
            // 0x00000000 and 0x80000000.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, -1.0f)), std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(store.GetString(key, "?"), std::get<std::string>(value));
        }
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsTest, TypeMismatchReadsLikeAnAbsentKey) {
    PrefsStore store;
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "7");  // a numeric string is still a string
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetString("f", "d"), "d");

    // Setting a key with another type replaces the old value: the int 5 must be gone, not kept
    // beside the text.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(PrefsTest, AbsentKeyReadsTheDefault) {
    const PrefsStore store;
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetString("level"), "");
    EXPECT_EQ(store.GetString("level", "1000"), "1000");
    EXPECT_EQ(store.GetInt("Grade"), 0);
    EXPECT_EQ(store.GetInt("Grade", 1), 1);
    EXPECT_EQ(store.GetFloat("BGMVolume", 0.75f), 0.75f);
}

TEST_F(PrefsTest, DeleteAndDeleteAllPersistAfterFlush) {
    {
        PrefsStore store(path, logger());
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        // Saves all three keys first, so that the deletion has to remove something already on
        // disk.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("a");
        ASSERT_TRUE(store.Flush());
    }
    {
        PrefsStore store(path, logger());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    const PrefsStore store(path, logger());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(logs.empty());
}

// What a crash before the end of the frame would find on disk.
TEST_F(PrefsTest, NothingReachesDiskBeforeFlush) {
    PrefsStore store(path, logger());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(store.Flush());

    store.SetInt("a", 2);
    store.SetString("b", "x");
    store.DeleteKey("a");
    // Opened while the first store still holds unsaved changes. It must see a as 1, neither 2 nor
    // deleted.
    const PrefsStore onDisk(path);
    EXPECT_EQ(onDisk.GetInt("a"), 1);
    EXPECT_FALSE(onDisk.HasKey("b"));
}

// The engine flushes every frame; only real changes may cost a write.
TEST_F(PrefsTest, OnlyRealChangesMakeTheStoreDirty) {
    PrefsStore store(path, logger());
    store.SetInt("a", 1);
    store.SetFloat("f", 0.0f);
    ASSERT_TRUE(store.dirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());

    store.SetInt("a", 1);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.dirty());
    // Equal to the stored 0.0f under ==, yet it must count as a change, or the new sign would
    // never be saved.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.dirty());
}

TEST_F(PrefsTest, FlushCreatesTheDirectoryAndLeavesNoTemporaryFile) {
    const fs::path nested = dir / "a" / "b";
    PrefsStore store(nested / "prefs.json", logger());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    // The first flush had to create the directories; this one covers replacing a file that already
    // exists.
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(filesIn(nested), std::vector<std::string>{"prefs.json"});
}

// Values the file cannot hold must not make the whole file unreadable on the next launch.
TEST_F(PrefsTest, UnencodableValuesDoNotSpoilTheFile) {
    {
        PrefsStore store(path, logger());
        store.SetInt("kept", 4);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetString("bytes", "\xFF ok");
        // In memory the value survives unchanged; only the saved form leaves it out.
        EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(logs.size(), 2u);
        // Cleared so that the check after reopening also covers the closing flush of this store,
        // which must add no further message.
        logs.clear();
    }
    const PrefsStore store(path, logger());
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(store.GetInt("kept"), 4);
    EXPECT_FALSE(store.HasKey("nan"));
    // The byte 0xFF is never valid in UTF-8. It comes back as U+FFFD, the three bytes EF BF BD,
    // and the rest of the string is kept.
    EXPECT_EQ(store.GetString("bytes"), "\xEF\xBF\xBD ok");
}

struct CorruptCase {
    const char* name;
    // A std::string with its own length, since one case starts with a zero byte, at which a plain
    // C string would end.
    std::string content;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw content.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptPrefsTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsTest, IsReportedKeptAsideAndTheStoreStartsEmpty) {
    const std::string& content = GetParam().content;
    writeAll(path, content);
    fs::path aside = path;
    // Numbering starts at 1, and the directory is new for each case.
    aside += ".corrupt-1";

    PrefsStore store(path, logger());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(path.string()), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(aside.string()), std::string::npos) << logs[0];
    // One problem makes one log line, even when the content itself holds a line break.
    EXPECT_EQ(logs[0].find('\n'), std::string::npos) << logs[0];
    // Several cases contain this valid entry next to the damage. It must not be loaded: a file is
    // taken whole or not at all.
    EXPECT_FALSE(store.HasKey("good"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readAll(aside), content);

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Flush());
    // Saving new values must leave the copy that was set aside untouched.
    EXPECT_EQ(readAll(aside), content);
    EXPECT_EQ(PrefsStore(path).GetInt("fresh"), 1);
}

const std::string kGood = R"("good": {"int": 1})";
// Cases that parse as JSON break the expected shape: version 1, a values object and nothing else,
// with one typed member per entry. The numbers sit just past a limit: 2147483648 is one above the
// largest 32-bit int, 1e39 fits a double but not a float (about 3.4e38), and 1e999 exceeds a
// double too. The lambda turns the case names into test names, so they must be plain letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptPrefsTest,
    ::testing::Values(
        CorruptCase{"Truncated", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"str)"},
        CorruptCase{"Garbage", std::string("\x00\xFF\xFE\x01garbage\n", 12)},
        CorruptCase{"Empty", ""},
        CorruptCase{"Array", "[1, 2, 3]"},
        CorruptCase{"NoValues", R"({"version": 1})"},
        CorruptCase{"ExtraMember", R"({"version": 1, "values": {)" + kGood + R"(}, "more": 0})"},
        CorruptCase{"UnknownVersion", R"({"version": 2, "values": {)" + kGood + "}}"},
        CorruptCase{"StringAsInt", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"int": "3"}}})"},
        CorruptCase{"UnknownType", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"bool": true}}})"},
        CorruptCase{"TwoTypes", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"int": 1, "float": 1}}})"},
        CorruptCase{"IntOutOfRange", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"int": 2147483648}}})"},
        CorruptCase{"FloatAsInt", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"int": 1.5}}})"},
        CorruptCase{"FloatOutOfRange", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"float": 1e39}}})"},
        CorruptCase{"FloatNull", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"float": null}}})"},
        CorruptCase{"BeyondDouble", R"({"version": 1, "values": {)" + kGood + R"(, "b": {"float": 1e999}}})"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsTest, EachCorruptFileIsKeptUnderItsOwnName) {
    const std::vector<std::string> contents = {"first {", "second ["};
    for (const std::string& content : contents) {
        writeAll(path, content);
        // Opened and closed without a change, so it must move the bad file away and write no new
        // one; the listing below would show an extra prefs.json.
        PrefsStore store(path, logger());
    }
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"prefs.json.corrupt-1", "prefs.json.corrupt-2"}));
    EXPECT_EQ(readAll(dir / "prefs.json.corrupt-1"), contents[0]);
    EXPECT_EQ(readAll(dir / "prefs.json.corrupt-2"), contents[1]);
    EXPECT_EQ(logs.size(), 2u);
}

// None of these may hold up the start or fill the memory: each is set aside like a damaged file.
TEST_F(PrefsTest, SpecialFilesAreNotReadButSetAside) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        const char* problem;
    };
    // Opening a fifo for reading normally waits for a writer, and /dev/zero never reaches an end,
    // so either would hang a plain read.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"oversized", [](const fs::path& p) {
             writeAll(p, "{");
             // 64 << 20 is 67108864 bytes, and the file is one byte longer. Resizing extends it
             // without writing that much data from here.
             fs::resize_file(p, (64u << 20) + 1);
         }, "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path);
        logs.clear();
        {
            PrefsStore store(path, logger());
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_NE(logs[0].find(c.problem), std::string::npos) << logs[0];
            store.SetInt("fresh", 1);
        }
        // The store above has been destroyed by now, so its closing flush must have put a normal
        // file at the path.
        EXPECT_EQ(PrefsStore(path).GetInt("fresh"), 1);
        // Starts the next case with an empty directory; mkfifo and create_symlink both fail if the
        // path already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

// The old fixed temporary name: a link planted there must not be followed.
TEST_F(PrefsTest, SavingNeverWritesThroughALinkBesideTheFile) {
    const fs::path victim = dir / "victim.txt";
    writeAll(victim, "precious");
    fs::path tmp = path;
    tmp += ".tmp";
    fs::create_symlink(victim, tmp);
    PrefsStore store(path, logger());
    store.SetString("k", "v");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(readAll(victim), "precious");
    // The link itself must stay as well: a save that removed it or renamed it over the prefs file
    // would fail here.
    EXPECT_TRUE(fs::is_symlink(tmp));
    EXPECT_EQ(PrefsStore(path).GetString("k"), "v");
}

// Two games on one prefs file: each save replaces the file whole, so a reader never finds it
// empty or half written.
TEST_F(PrefsTest, TwoStoresSavingOneFileNeverShowAPartialFile) {
    // Gives the reader a valid file from the start. A missing file reads as empty text, which is
    // not JSON and would count as bad.
    writeAll(path, R"({"version": 1, "values": {}})");
    std::atomic<bool> done{false};
    auto writer = [&](const std::string& key) {
        // Each thread owns its store and passes no logger, because the fixture's vector has no
        // lock.
        PrefsStore store(path);
        for (int i = 0; i < 40; ++i) {
            // The letter differs from the previous round (a to z, then a again at i = 26), so each
            // flush has a real change to save.
            store.SetString(key, std::string(4000, static_cast<char>('a' + i % 26)));
            store.Flush();
        }
    };
    std::thread a(writer, "a"), b(writer, "b");
    // A separate thread waits for both writers, which leaves the main thread free to read until
    // they are finished.
    std::thread stop([&] {
        a.join();
        b.join();
        done = true;
    });
    int bad = 0, reads = 0;
    while (!done) {
        const std::string text = readAll(path);
        ++reads;
        if (!nlohmann::json::accept(text)) ++bad;
    }
    stop.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"prefs.json"});
}

// A regular file where the directory should be blocks writing even for root.
TEST_F(PrefsTest, WriteFailureReturnsFalseLogsOnceAndRetries) {
    const fs::path blocker = dir / "blocker";
    writeAll(blocker, "");
    PrefsStore store(blocker / "prefs.json", logger());
    store.SetInt("a", 1);

    EXPECT_FALSE(store.Flush());
    // The second failure is still returned but not logged again.
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(store.path().string()), std::string::npos) << logs[0];
    // The change stays pending after a failure, so a later flush can save it once the obstacle is
    // gone.
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.GetInt("a"), 1);

    fs::remove(blocker);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PrefsStore(store.path()).GetInt("a"), 1);
}

TEST(PrefsDefaultPath, FollowsXdgThenHome) {
    struct Case {
        // An unset variable (nullopt) and one set to an empty string are distinct in the
        // environment, but both must fall through to HOME. So must a relative XDG path. With
        // neither variable set, the result is a bare file name in the current directory.
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/xdg", "/home/u", "/xdg/kitchen/prefs.json"},
        {std::nullopt, "/home/u", "/home/u/.local/share/kitchen/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/kitchen/prefs.json"},
        {"relative", "/home/u", "/home/u/.local/share/kitchen/prefs.json"},
        {std::nullopt, std::nullopt, "prefs.json"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // Copies the text, since later setenv calls may invalidate the pointer from getenv.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // EXPECT carries on after a mismatch, so the loop still reaches the restoring calls below.
        EXPECT_EQ(PrefsStore::defaultPath(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values.
    put("XDG_DATA_HOME", savedXdg);
    put("HOME", savedHome);
}

}  // namespace
