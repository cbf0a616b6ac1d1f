/*
 * Keeps a bounded, in-order log of requests and answers questions about it by scanning what is
 * still held, so a dropped record no longer counts.
 */
#include "engine/media_recorder.hpp"

namespace eng {

std::string MediaEvent::text() const {
    std::string line = object + " " + component + " " + action;
    if (!argument.empty()) line += " \"" + argument + "\"";
    return line;
}

void Recorder::setCapacity(std::size_t records) {
    capacity_ = records == 0 ? 1 : records;
    while (events_.size() > capacity_) events_.pop_front();
}

void Recorder::record(MediaEvent event) {
    // Making room first keeps the size within capacity, and since capacity is at least one, the
    // new record is there for the sink to see.
    if (events_.size() >= capacity_) events_.pop_front();
    events_.push_back(std::move(event));
    if (sink_) sink_(events_.back());
}

void Recorder::record(std::string object, std::string component, std::string action, std::string argument) {
    record(MediaEvent{std::move(object), std::move(component), std::move(action), std::move(argument)});
}

int Recorder::count(std::string_view object, std::string_view action) const {
    int n = 0;
    for (const MediaEvent& e : events_)
        if (e.object == object && e.action == action) ++n;
    return n;
}

int Recorder::count(std::string_view object, std::string_view action, std::string_view argument) const {
    int n = 0;
    for (const MediaEvent& e : events_)
        if (e.object == object && e.action == action && e.argument == argument) ++n;
    return n;
}

// Walks from the back, so the first match is the newest; the pointer holds only until that record
// is dropped or cleared.
const MediaEvent* Recorder::last(std::string_view object) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->object == object) return &*it;
    return nullptr;
}

}  // namespace eng
