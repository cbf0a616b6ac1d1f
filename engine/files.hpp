#pragma once
// Reading files that come from outside the program (prefs, settings, input scripts): only
// regular files, and only up to a size, so that a FIFO cannot block the game and a link to an
// endless device cannot fill its memory.
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
    bool ok = false;
    bool missing = false;  // no such file (or a parent is not a directory)
    std::string problem;   // when not ok: "is not a regular file", "cannot be read (...)", ...
};

// Reads the whole of `path` into `out` (replacing it) when it is a regular file of at most
// `maxBytes`, following symbolic links.
FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out);

}  // namespace eng
