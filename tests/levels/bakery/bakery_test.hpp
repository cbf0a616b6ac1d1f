#pragma once
// What every bakery test suite starts from: the scripts the bakery scenes use registered
// once, and an empty store before each test, so every scene starts at its first pass.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "support/harness.hpp"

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

// The keys by which the bakery scenes remember which pass comes next.
inline const char* const kPassKeys[] = {"cone", "cone2", "isThird", "isSecond", "Level5A"};

// The shipped scene files, with the menus' scripts too, so a test can come from the hub and the
// picker as the player does.
class BakerySceneTest : public BakeryTest {
protected:
    static void SetUpTestSuite() {
        BakeryTest::SetUpTestSuite();
        game::registerFrontendScripts();
    }
    void SetUp() override {
        BakeryTest::SetUp();
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    }

    test::Harness h;
};

}  // namespace bakery_test
