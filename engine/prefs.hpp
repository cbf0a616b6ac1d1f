#pragma once
// The game's persistent key/value store: 32-bit ints, floats and strings under string keys.
// Writes are visible at once and reach disk only on Flush(), which the engine calls at the
// end of every frame and at exit (the destructor flushes too). The file format and the
// handling of damaged files are described at the top of prefs.cpp.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

class PrefsStore {
public:
    using Logger = std::function<void(const std::string&)>;

    // In memory only: never reads or writes a file.
    PrefsStore();
    // Loads `path` if it exists. A damaged file is logged, moved aside and the store starts empty.
    explicit PrefsStore(std::filesystem::path path, Logger log = {});
    ~PrefsStore();
    // One store owns one file; copies or moved-from stores flushing it would fight over it.
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // $XDG_DATA_HOME/kitchen/prefs.json, else ~/.local/share/kitchen/prefs.json,
    // else "prefs.json" in the working directory.
    static std::filesystem::path defaultPath();

    // A key stored with another type reads as absent.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Replaces the key's value and type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file atomically if anything changed since the last write. On an I/O failure
    // returns false, logs (once until a write succeeds again) and stays dirty, so the next
    // call retries.
    bool Flush();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    const T* find(const std::string& key) const;
    void set(const std::string& key, Value value);
    void load();
    void setAside(const std::string& problem);
    std::string encode() const;
    void log(const std::string& message) const;

    std::filesystem::path path_;
    Logger log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // Set when a damaged file could not be moved aside: it must not be overwritten.
    bool writeBlocked_ = false;
    std::string lastError_;
};

}  // namespace eng
