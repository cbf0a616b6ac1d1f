// The prefs file is JSON, one object with exactly two members (member order is not significant):
//
//   {
//     "version": 1,
//     "values": {
//       "Grade":      { "int": 3 },
//       "BGMVolume":  { "float": 0.5 },
//       "level":      { "string": "1100" }
//     }
//   }
//
// Each value is an object with a single member whose name is its type. Ints are JSON integers
// in the 32-bit range. Floats are written as the double equal to the float, in the shortest
// form that reads back as that double, so they round-trip bit for bit; on reading any finite
// JSON number inside the float range is accepted. Strings are JSON strings (UTF-8).
//
// The file is all or nothing: anything else (unreadable, not a regular file, larger than
// 64 MiB, not JSON, a number beyond double range, another shape or version, a value of the
// wrong type or out of range) makes the whole file damaged. It is then logged, renamed to
// "<name>.corrupt-<N>" with the first N >= 1 not yet taken, and the store starts empty; it is
// never overwritten. If it cannot be renamed, this run does not write the file. A key given
// twice in "values" is not damage: the last one counts, as JSON readers commonly do (the game
// never writes one twice).
//
// Values the format cannot hold are kept for the running game but not written: a non-finite
// float is left out of the file (logged), and bytes of a string that are not UTF-8 are
// written as U+FFFD. Either would otherwise make the file unreadable on the next launch.
//
// Writing goes to a temporary file of a name of its own, "<name>.tmp-<pid>-<n>", in the same
// directory, created exclusively (so never through a link planted there, and never shared with
// another game writing the same prefs), flushed to the device and then renamed over the file:
// a crash leaves either the previous or the new file, whole, and a reader never sees a part.
#include "engine/prefs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/error.hpp"
#include "engine/files.hpp"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The same types as PrefsStore's own; the compiler checks that where load() calls decode().
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::string errnoMessage(int err) { return std::error_code(err, std::system_category()).message(); }

// Creates a temporary file beside `target` that no one else has: O_EXCL refuses any existing
// name, a symbolic link included. Returns the descriptor, or -1 with errno set.
int createTemporary(const fs::path& target, fs::path& tmp) {
    static std::atomic<unsigned> counter{0};
    static const auto salt = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0;; ++attempt) {
        tmp = target;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt ^ counter.fetch_add(1));
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST || attempt >= 100) return fd;
    }
}

// Writes `text` to `target` through a temporary file and a rename; returns "" or what failed.
std::string writeAtomically(const fs::path& target, const std::string& text) {
    const fs::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return "cannot create directory " + dir.string() + " (" + ec.message() + ")";
    }
    fs::path tmp;
    const int fd = createTemporary(target, tmp);
    if (fd < 0) return "cannot create " + tmp.string() + " (" + errnoMessage(errno) + ")";

    std::string failure;
    std::size_t done = 0;
    while (failure.empty() && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            failure = "cannot write " + tmp.string() + " (" + errnoMessage(errno) + ")";
        }
    }
    if (failure.empty() && ::fsync(fd) != 0) failure = "cannot sync " + tmp.string() + " (" + errnoMessage(errno) + ")";
    if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + tmp.string() + " (" + errnoMessage(errno) + ")";
    if (failure.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) {
        failure = "cannot rename " + tmp.string() + " to " + target.string() + " (" + errnoMessage(errno) + ")";
    }
    if (!failure.empty()) {
        ::unlink(tmp.c_str());
        return failure;
    }
    // Makes the rename itself durable; the file is already whole either way, so a failure
    // here only risks getting the previous version back after a power cut.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::optional<Value> decodeValue(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& type = entry.begin().key();
    const json& v = entry.begin().value();
    if (type == "int" && v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (type == "int" && v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    } else if (type == "float" && v.is_number()) {
        if (auto f = finiteFloat(v.get<double>())) return *f;
    } else if (type == "string" && v.is_string()) {
        return v.get<std::string>();
    }
    return std::nullopt;
}

// Fills `out` from the file's text; returns "" or what is wrong with it.
std::string decode(const std::string& text, Values& out) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return "is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
    } catch (const json::exception&) {
        // A number beyond double range, say: the library's text would quote the file.
        return "is not valid JSON (a number out of range)";
    }
    if (!root.is_object() || root.size() != 2 || !root.contains("version") || !root.contains("values") ||
        !root["values"].is_object()) {
        return "is not a prefs file (expected {\"version\": 1, \"values\": {...}})";
    }
    const json& version = root["version"];
    if (!version.is_number_integer() || version.get<std::int64_t>() != 1) return "has an unknown version";
    for (const auto& [key, entry] : root["values"].items()) {
        auto value = decodeValue(entry);
        if (!value) {
            return "has a bad value under key " + quote(key) +
                   " (expected {\"int\": n}, {\"float\": x} or {\"string\": s})";
        }
        out.emplace(key, std::move(*value));
    }
    return {};
}

// Equal including the bits of floats, so storing -0.0 over 0.0 still counts as a change.
bool sameValue(const Value& a, const Value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
    return a == b;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(fs::path path, Logger log) : path_(std::move(path)), log_(std::move(log)) {
    if (!path_.empty()) load();
}

PrefsStore::~PrefsStore() {
    try {
        Flush();
    } catch (...) {
        // Nothing can be reported from here; a throwing logger must not end the program.
    }
}

fs::path PrefsStore::defaultPath() {
    // Relative values are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kitchen" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "kitchen" / "prefs.json";
    return "prefs.json";
}

template <class T>
const T* PrefsStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : defaultValue;
}

void PrefsStore::set(const std::string& key, Value value) {
    const auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PrefsStore::SetInt(const std::string& key, int value) { set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { set(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { set(key, value); }

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PrefsStore::Flush() {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    const std::string failure =
        writeBlocked_ ? "not written, to keep the damaged file that could not be moved aside"
                      : writeAtomically(path_, encode());
    if (failure.empty()) {
        dirty_ = false;
        lastError_.clear();
        return true;
    }
    // Flush runs every frame; a lasting failure is worth one line, not one per frame.
    if (failure != lastError_) log("PrefsStore: " + path_.string() + ": " + failure);
    lastError_ = failure;
    return false;
}

std::string PrefsStore::encode() const {
    json values = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            values[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isfinite(*f)) {
                values[key] = {{"float", static_cast<double>(*f)}};
            } else {
                log("PrefsStore: " + path_.string() + ": float under key " + quote(key) + " is not finite and is not saved");
            }
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    const json root = {{"version", 1}, {"values", std::move(values)}};
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void PrefsStore::load() {
    std::string text;
    const FileRead read = readRegularFile(path_, kMaxFileBytes, text);
    if (read.missing) return;  // first launch; a bad parent shows up on Flush
    std::string problem = read.problem;
    if (read.ok) {
        // Whatever goes wrong while decoding, the file is damaged: the game must still start.
        try {
            problem = decode(text, values_);
        } catch (const std::exception& e) {
            problem = std::string("cannot be decoded (") + e.what() + ")";
        }
    }
    if (problem.empty()) return;
    values_.clear();
    setAside(problem);
}

void PrefsStore::setAside(const std::string& problem) {
    // An unreadable file is set aside too: starting empty and then writing over it would lose it.
    fs::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = path_;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        writeBlocked_ = true;
        log("PrefsStore: " + path_.string() + " " + problem + "; could not move it aside (" + ec.message() +
            "), so it is left untouched and not written this run; starting with an empty store");
    } else {
        log("PrefsStore: " + path_.string() + " " + problem + "; kept as " + aside.string() +
            ", starting with an empty store");
    }
}

void PrefsStore::log(const std::string& message) const {
    if (log_) log_(message);
}

}  // namespace eng
