#pragma once
// Placeholder: replaced by the full subsystem.
namespace eng {
class Engine;
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    void dispatch() {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
