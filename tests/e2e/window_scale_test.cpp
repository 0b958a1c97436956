// "windowscale=" in relocan.rcf: the values taken, and a bad value falling
// back to the automatic choice with a line in error.log.
#include <gtest/gtest.h>

#include "screen_fixture.h"

TEST(WindowScaleSetting, ValuesTakenAndRefused) {
  struct Case {
    const char *extra;
    int scale;
    bool refused;
    const char *word;
  };
  const Case cases[] = {
      {"", 0, false, "0"},  // the shipped file's own "windowscale= 0"
      {"windowscale= 0\n", 0, false, "0"},
      {"windowscale= 2\n", 2, false, "2"},
      {"windowscale= 4\n", 4, false, "4"},
      {"windowscale= 1\nwindowscale= 3\n", 3, false, "3"},  // the last one wins
      {"windowscale= big\nwindowscale= 2\n", 2, false, "2"},
      {"windowscale= 2\nwindowscale= big\n", 0, true, "big"},
      {"windowscale= 5\n", 0, true, "5"},
      {"windowscale= -1\n", 0, true, "-1"},
      {"windowscale= 02\n", 0, true, "02"},
      {"WINDOWSCALE= 2\n", 0, false, "0"},  // keys are case-sensitive: ignored
      {"windowscale=", 0, true, ""},       // no value before the end of the file
  };
  for (const Case &c : cases) {
    enter_program_dir(c.extra);
    reset_configuration();
    read_configuration_file();  // never fatal for this key
    EXPECT_EQ(windowscale, c.scale) << c.extra;
    EXPECT_EQ(windowscale_refused, c.refused) << c.extra;
    EXPECT_EQ(windowscale_word, c.word) << c.extra;
    EXPECT_EQ(graphfileformat, GRAPH_GIF_16) << c.extra;  // the rest still read
  }
}

// The program runs on at the automatic scale; the value is reported after
// the banner, once error.log is open.
void expect_reported(const char *extra, const std::string &word) {
  enter_program_dir(extra);
  run_program({type_name("Ada")});
  std::string log = read_text("error.log");
  EXPECT_NE(log.find("\nUnknown windowscale |" + word + "| in relocan.rcf: using 0.\n"), std::string::npos)
      << log;
  EXPECT_EQ(windowscale, 0);
  EXPECT_EQ(read_text("output.log"), "User is: Ada\n");
}

TEST(WindowScaleSetting, UnknownValueIsReported) { expect_reported("windowscale= huge\n", "huge"); }
TEST(WindowScaleSetting, MissingValueIsReported) { expect_reported("windowscale=", ""); }

// What the real window must show, at every scale, after a click on
// California's label point: the state picked into the editor.
TEST(Golden, CaliforniaPickedOn1980) {
  enter_program_dir();
  run_program({type_name("Ada"), click_at(75, 166)});
  ASSERT_LT(selected_state, NUM_STATES);
  EXPECT_STREQ(states[selected_state].name, "California");
  EXPECT_EQ(compare_golden("picked_1980"), "");
}
