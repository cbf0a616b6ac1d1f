#pragma once
// Parsing JSON that people write by hand (scene files): the same as nlohmann::json::parse,
// except that a key given twice in one object is reported instead of silently replacing the
// first one (which would drop a whole "objects" array, bad values and all, unseen).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct DuplicateKey {
    std::string where;  // the enclosing object's place, "objects[0].transform" ("" at the top)
    std::string key;
};

// Throws nlohmann::json::exception as json::parse does; `duplicates` gets each key met again
// in the same object (the later value is the one kept).
nlohmann::json parseJsonReportingDuplicates(const std::string& text, std::vector<DuplicateKey>& duplicates);

}  // namespace eng
