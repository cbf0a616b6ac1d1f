#include "engine/json_reader.hpp"

namespace eng {

namespace {

using json = nlohmann::json;

// Builds the document as the library's own reader does (a stack of the open containers) and
// checks each key against its object on the way.
class Builder {
public:
    Builder(json& root, std::vector<DuplicateKey>& duplicates) : root_(root), duplicates_(duplicates) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool v) { return put(v) != nullptr; }
    bool number_integer(json::number_integer_t v) { return put(v) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return put(v) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v) != nullptr; }
    bool string(json::string_t& v) { return put(std::move(v)) != nullptr; }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) {
        open_.push_back({put(json::object()), {}});
        return true;
    }
    bool key(json::string_t& k) {
        Open& top = open_.back();
        if (top.node->contains(k)) duplicates_.push_back({place(), k});
        top.key = std::move(k);
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back({put(json::array()), {}});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    struct Open {
        json* node;
        std::string key;  // in an object: the member being read
    };

    // Containers only ever grow at their end, and an open container is always the last member
    // of its own parent, so the pointers on the stack stay valid.
    template <class V>
    json* put(V&& v) {
        if (open_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& parent = *open_.back().node;
        if (parent.is_array()) {
            parent.push_back(json(std::forward<V>(v)));
            return &parent.back();
        }
        json& slot = parent[open_.back().key];
        slot = json(std::forward<V>(v));
        return &slot;
    }

    // Where the innermost open object sits, in the loader's notation.
    std::string place() const {
        std::string out;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const json& node = *open_[i].node;
            if (node.is_array()) out += "[" + std::to_string(node.size() - 1) + "]";
            else out += (out.empty() ? "" : ".") + open_[i].key;
        }
        return out;
    }

    json& root_;
    std::vector<DuplicateKey>& duplicates_;
    std::vector<Open> open_;
};

}  // namespace

json parseJsonReportingDuplicates(const std::string& text, std::vector<DuplicateKey>& duplicates) {
    json root;
    Builder builder(root, duplicates);
    json::sax_parse(text, &builder);
    return root;
}

}  // namespace eng
