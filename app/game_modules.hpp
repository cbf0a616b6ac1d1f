#pragma once
// The game's libraries, as far as they are built: each registers its scripts by name, so that
// scene files can use them. The app and the tests that walk the shipped scenes share it.

namespace app {

// Registers the scripts of every game library that is built (core, frontend, activities and
// the levels), each under its KITCHEN_HAVE_ flag.
void registerGameScripts();

}  // namespace app
