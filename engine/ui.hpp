#pragma once
// Placeholder: replaced by the full subsystem.
namespace eng {
class Engine;
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void update() {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
