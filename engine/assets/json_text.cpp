#include "engine/assets/json_text.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_read_context.h"
#include "engine/core/errors.h"

namespace engine {

namespace {

// Follows the parser's events to know the path of the object being read, which is what a duplicate
// key error can name: the parser's callback gets no positions.
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(std::string_view source) : source_(source) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: Enter(event == Event::array_start); break;
            case Event::key: {
                Frame& frame = frames_.back();
                const auto& key = parsed.get_ref<const std::string&>();
                if (!frame.keys.insert(key).second) {
                    throw ArgumentError(fmt::format("{}: {}: duplicate key '{}'", source_, path_, key));
                }
                frame.lastKey = key;
                break;
            }
            case Event::object_end:
            case Event::array_end: Leave(); break;
            case Event::value: ValueDone(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool isArray;
        size_t pathLength;
        size_t index = 0;
        std::string lastKey;
        std::set<std::string, std::less<>> keys;
    };

    void Enter(bool isArray) {
        size_t parentLength = path_.size();
        if (!frames_.empty() && frames_.back().isArray) {
            AppendPathIndex(path_, frames_.back().index);
        } else if (!frames_.empty()) {
            AppendPathKey(path_, frames_.back().lastKey);
        }
        frames_.push_back(Frame{isArray, parentLength, 0, {}, {}});
    }
    void Leave() {
        path_.resize(frames_.back().pathLength);
        frames_.pop_back();
        ValueDone();
    }
    void ValueDone() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }

    std::string_view source_;
    std::string path_ = "$";
    std::vector<Frame> frames_;
};

// The parser's own message starts with its error id and position, which we give in our own form.
std::string ParseErrorReason(const nlohmann::json::parse_error& error) {
    std::string_view what = error.what();
    auto column = what.find(", column ");
    if (column != std::string_view::npos) {
        auto colon = what.find(": ", column);
        if (colon != std::string_view::npos) return std::string(what.substr(colon + 2));
    }
    return std::string(what);
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), DuplicateKeyCheck(source));
    } catch (const nlohmann::json::parse_error& error) {
        // `byte` counts the character the parser stopped on (one past the end for text that stops
        // too early); the position shown is that character's, with lines and columns from 1.
        size_t before = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        std::string_view read = text.substr(0, before);
        size_t line = 1 + static_cast<size_t>(std::count(read.begin(), read.end(), '\n'));
        size_t lineStart = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
        size_t column = before - lineStart + 1;
        throw ArgumentError(
            fmt::format("{}:{}:{}: invalid JSON: {}", source, line, column, ParseErrorReason(error)));
    } catch (const nlohmann::json::out_of_range& error) {
        // A number too large for a double ("1e999"): the parser gives no position for it.
        std::string what = error.what();
        size_t quote = what.find('\'');
        std::string number = quote == std::string::npos ? what : what.substr(quote);
        throw ArgumentError(fmt::format("{}: invalid JSON: the number {} is out of range", source, number));
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view source) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw ArgumentError(fmt::format("{}: cannot be read", source));
    return ParseJsonText(text.view(), source);
}

}  // namespace engine
