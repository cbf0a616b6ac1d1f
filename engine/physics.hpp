#pragma once
// Placeholder: replaced by the full subsystem.
namespace eng {
class Engine;
class Physics2D {
public:
    explicit Physics2D(Engine& engine) : engine_(engine) {}
    void step() {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
