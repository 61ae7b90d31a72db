#include "app/event_log.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_types.h"

namespace app {

EventLog::EventLog(const std::filesystem::path& path) : out_(path, std::ios::out | std::ios::trunc) {
    if (!out_) throw engine::InvalidOperationError("cannot write the event log '" + path.string() + "'");
    Vorn::Managers::Events::EventManager::SetRaiseObserver(
        [this](EventTypes type, const Vorn::Managers::Events::EventArgs* args) {
            // Keys in a fixed, readable order: frame, time, event, then the record with its kind first.
            nlohmann::ordered_json line;
            line["frame"] = engine::Time::frameCount();
            line["time"] = std::round(engine::Time::timeAsDouble() * 1e6) / 1e6;  // to the microsecond
            line["event"] = EventTypeName(type);
            if (args) {
                nlohmann::json fields = nlohmann::json::object();
                args->WriteFields(fields);
                nlohmann::ordered_json record;
                record["kind"] = args->KindName();
                for (auto& [key, value] : fields.items()) record[key] = value;
                line["args"] = std::move(record);
            } else {
                line["args"] = nullptr;
            }
            out_ << line.dump() << '\n';
        });
}

EventLog::~EventLog() {
    Vorn::Managers::Events::EventManager::SetRaiseObserver({});
    out_.flush();
}

}  // namespace app
