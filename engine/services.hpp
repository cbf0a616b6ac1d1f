#pragma once
// Placeholder: replaced by the full subsystem.
namespace eng {
class Engine;
class Services {
public:
    explicit Services(Engine& engine) : engine_(engine) {}
    void beginFrame() {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
