/*
 * Builds a default Harness and tears it down; an escaping exception fails it.
 */
#include <gtest/gtest.h>
#include "harness/Harness.h"
TEST(Smoke, Boots) { vf::testing::Harness h; }
