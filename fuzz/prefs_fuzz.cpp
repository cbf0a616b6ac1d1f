// Prefs files from outside (a damaged disk, an edited file): whatever the bytes, the store
// opens; a file it refuses is set aside and never written over; a file it accepts comes
// back, after a save, as a file it accepts again.
#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.hpp"

namespace {

namespace fs = std::filesystem;

// A directory of this process's own, in memory when the system has one (saves sync).
const fs::path& workDir() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "prefs_fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(workDir(), ec);
    }
} cleanup;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "prefs_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path path = workDir() / "prefs.json";
    fs::path aside = path;
    aside += ".corrupt-1";
    for (const auto& entry : fs::directory_iterator(workDir())) fs::remove(entry.path());
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << text;

    std::vector<std::string> logs;
    const auto logger = [&logs](const std::string& line) { logs.push_back(line); };
    {
        eng::PrefsStore store(path, logger);
        if (!logs.empty()) {
            if (logs.size() != 1 || logs[0].find('\n') != std::string::npos) fail("a damaged file takes one line");
            if (fs::exists(path) || !fs::exists(aside)) fail("a damaged file is set aside");
            std::ifstream in(aside, std::ios::binary);
            if (std::string(std::istreambuf_iterator<char>(in), {}) != text) fail("the damaged file is kept as it was");
        }
        store.SetString("fuzz", text);
        store.SetFloat("fuzz-float", static_cast<float>(size) * 1.5f);
        if (!store.Flush()) fail("a save fails");
    }
    logs.clear();
    const eng::PrefsStore again(path, logger);
    if (!logs.empty()) fail("a file the store wrote is refused");
    // Bytes that are not UTF-8 are saved as U+FFFD; any UTF-8 text comes back whole.
    bool utf8 = true;
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception&) {
        utf8 = false;
    }
    if (utf8 && again.GetString("fuzz") != text) fail("a string comes back changed");
    if (again.GetFloat("fuzz-float") != static_cast<float>(size) * 1.5f) fail("a float comes back changed");
    return 0;
}
