#pragma once
// What the headless media and platform services were asked, in order, so tests (and the
// app's console) can see "CompletionSound played" or "URL opened".
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

struct MediaEvent {
    std::string object;     // the object's name (for platform services: the service, e.g. "Vibrator")
    std::string component;  // the component type or the platform part, e.g. "SoundSource", "NativeBridge"
    std::string action;     // e.g. "play", "playOnce", "stop", "emit", "setFlag", "openURL"
    std::string argument;   // clip or state name, count, "name=true", URL ...; empty when none

    // One line: `object component action "argument"`.
    std::string text() const;
};

// An ordered, bounded record of requests: the newest `capacity()` are kept. Main thread only.
class Recorder {
public:
    static constexpr std::size_t kCapacity = 100000;  // what tests may read back; the app keeps fewer

    // Keeps at most `records` (at least one), dropping the oldest beyond it at once.
    void setCapacity(std::size_t records);
    std::size_t capacity() const { return capacity_; }

    void record(MediaEvent event);
    void record(std::string object, std::string component, std::string action, std::string argument = {});

    const std::deque<MediaEvent>& events() const { return events_; }
    // How many records of `object` with `action` (and `argument`).
    int count(std::string_view object, std::string_view action) const;
    int count(std::string_view object, std::string_view action, std::string_view argument) const;
    // The newest record about `object`, or null.
    const MediaEvent* last(std::string_view object) const;
    void clear() { events_.clear(); }

    // Every new record is also handed to the sink (the app prints them).
    void setSink(std::function<void(const MediaEvent&)> sink) { sink_ = std::move(sink); }

private:
    std::deque<MediaEvent> events_;
    std::size_t capacity_ = kCapacity;
    std::function<void(const MediaEvent&)> sink_;
};

}  // namespace eng
