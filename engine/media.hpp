#pragma once
// Placeholder: replaced by the full subsystem.
namespace eng {
class Engine;
class MediaSystem {
public:
    explicit MediaSystem(Engine& engine) : engine_(engine) {}
    void update() {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
