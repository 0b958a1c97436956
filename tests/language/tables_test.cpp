// Lookup by name in the interface tables, colour names and the command table.
#include "loader_fixture.h"
#include "runtime.h"

namespace {

using InterfaceTablesTest = LoaderTest;

TEST_F(InterfaceTablesTest, CaseInsensitiveComparison) {
  EXPECT_EQ(CVstrcmpi("Root", "rOOT"), 0);
  EXPECT_LT(CVstrcmpi("abc", "ABD"), 0);
  EXPECT_GT(CVstrcmpi("b", "A"), 0);
  EXPECT_LT(CVstrcmpi("root", "rootx"), 0);  // equal only to their ends
  EXPECT_GT(CVstrcmpi("rootx", "ROOT"), 0);
}

TEST_F(InterfaceTablesTest, GetnameFindsTheFirstOfNamesDifferingInCase) {
  CVfield fields[3] = {{const_cast<char *>("map"), 0, 0, 0, 0, 0},
                       {const_cast<char *>("Login"), 1, 0, 0, 0, 0},
                       {const_cast<char *>("LOGIN"), 2, 0, 0, 0, 0}};
  EXPECT_EQ(getname(fields, sizeof(CVfield), 3, "login", "field"), 1);
  EXPECT_EQ(getname(fields, sizeof(CVfield), 3, "MAP", nullptr), 0);
  EXPECT_EQ(getname(fields, sizeof(CVfield), 3, "nothing", nullptr), -1);
  EXPECT_EQ(getname(nullptr, sizeof(CVfield), 0, "map", nullptr), -1);
}

TEST_F(InterfaceTablesTest, GetnameMissWithKindWordIsFatal) {
  CVmessage msgs[1] = {{const_cast<char *>("hm10"), const_cast<char *>("text")}};
  for (const char *kind : {"window", "button", "function", "field", "message", "popup"}) {
    EXPECT_THROW(getname(msgs, sizeof(CVmessage), 1, "hm11", kind), Fatal);
    EXPECT_EQ(errors(), std::string("getname: Couldn't find |") + kind + "| named |hm11|\n");
  }
}

TEST_F(InterfaceTablesTest, ColourNameSearchStopsAtTheEndOfTheList) {
  const char *withnull[] = {"black", "White", nullptr, "red"};
  const char *withempty[] = {"black", "", "red"};
  EXPECT_EQ(findcolorname("WHITE", withnull), 1);
  EXPECT_EQ(findcolorname("red", withnull), -1);
  EXPECT_EQ(findcolorname("red", withempty), -1);
  EXPECT_EQ(findcolorname("Black", withempty), 0);
}

TEST_F(InterfaceTablesTest, CommandLookupSkipsAtSignUnlessAskedNotTo) {
  EXPECT_EQ(findcommand("decade", 1), fake("decade"));
  EXPECT_EQ(findcommand("@DeCaDe", 1), fake("decade"));
  EXPECT_EQ(findcommand("REDRAWF", 0), fake("redrawf"));
  EXPECT_THROW(findcommand("@redrawf", 0), Fatal);
  EXPECT_EQ(errors(), "getname: Couldn't find |function| named |@redrawf|\n");
  EXPECT_THROW(findcommand("@nosuch", 1), Fatal);
  EXPECT_EQ(errors(), "getname: Couldn't find |function| named |nosuch|\n");
}

TEST_F(InterfaceTablesTest, SettingsStartWithTheirDefaults) {
  EXPECT_EQ(speedup, 1);
  EXPECT_EQ(highlightcolor, 0);
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(toplevel, 1);
  EXPECT_EQ(keyhook, nullptr);
  EXPECT_STREQ(Aliases[0], "");
}

}  // namespace
