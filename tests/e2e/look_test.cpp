// Not a test: draws screens for a person to look at (run by hand).
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {
void look(const char *name, const std::vector<Step> &steps) {
  enter_program_dir();
  run_program(steps);
  writepng(std::string(RELOCAN_BINARY_DIR "/look_") + name + ".png", screen_image());
}
}  // namespace

TEST(Look, FullScreen) { look("full", {type_name("Ada"), move_to(200, 150)}); }
TEST(Look, Login) { look("login", {[] { headless_type("Ad"); }}); }
TEST(Look, Grid) { look("grid", {type_name("Ada"), click_at(98, 12), click_at(100, 48), move_to(60, 100)}); }
TEST(Look, Help) { look("help", {type_name("Ada"), click_at(230, 12), click_at(230, 33)}); }
TEST(Look, Help2) { look("help2", {type_name("Ada"), click_at(230, 12), click_at(230, 93), click_at(473, 415)}); }
TEST(Look, Quit) { look("quit", {type_name("Ada"), click_at(34, 12), click_at(40, 63)}); }
TEST(Look, Menu) { look("menu", {type_name("Ada"), click_at(230, 12), move_to(240, 63)}); }
