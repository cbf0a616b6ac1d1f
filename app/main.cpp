#include "engine/engine.hpp"

int main() {
    eng::Engine engine;
    return 0;
}
