#pragma once
// What every bakery test suite starts from: the scripts the bakery scenes use registered
// once, and an empty store before each test, so every scene starts at its first pass.
#include <gtest/gtest.h>

#include "core/core.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/cake_making/cake_making.hpp"

namespace bakery_test {

class BakeryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerCakeMakingScripts();
        game::registerBakeryScripts();
    }
    void SetUp() override { eng::prefs().DeleteAll(); }
};

}  // namespace bakery_test
