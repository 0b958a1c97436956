// relocan-report --journal over a class's journals, written here by hand:
// one row per session, damaged lines skipped and named on standard error.
#include <gtest/gtest.h>

#include "report_run.h"
#include "test_files.h"

namespace {

const std::string HEAD = "time,session,user,decade,event,state,value,detail\n";
const std::string ROW_HEAD =
    "user,start,end,minutes,decade,year_reached,edits,moves,model_runs,captures,last_seats_changed\n";

void write_class_journals(void) {
  write_text("alice.csv", HEAD +
                              "2027-01-04T09:00:00-05:00,101,,1980,start,,,\n"
                              "2027-01-04T09:00:20-05:00,101,Alice,1980,login,,,\n"
                              "2027-01-04T09:02:00-05:00,101,Alice,1980,gro_inc,Texas,1.54,\n"
                              "2027-01-04T09:03:00-05:00,101,Alice,1980,mig_d,Texas,-1200,\n"
                              "2027-01-04T09:05:00-05:00,101,Alice,1980,year,,1990,Texas +3; New York -3\n"
                              "2027-01-04T09:06:00-05:00,101,Alice,1980,run_model,,1990,Texas +4; New York -4\n"
                              "2027-01-04T09:06:30-05:00,101,Alice,1980,decade,,1960,"
                              "not loaded: the 1980 data and every change are kept\n"
                              "2027-01-04T09:07:00-05:00,101,Alice,1980,capture,,apprtn00.gif,\n"
                              "2027-01-04T09:07:30-05:00,101,Alice,1980,capture,,not saved,error.log says why\n"
                              "2027-01-04T09:30:00-05:00,101,Alice,1980,quit,,,\n");
  // Two sessions: the first killed (no quit) across the end of summer
  // time, 01:50 EDT to 01:10 EST being twenty minutes; the second reaches
  // 2000, then a decade load gives back the decade's own seats. Written
  // with a byte order mark and CRLF line ends, as a spreadsheet may save it.
  write_text("bob.csv", "\xEF\xBB\xBF" + HEAD +
                            "2027-11-07T01:50:00-04:00,201,,1960,start,,,\r\n"
                            "2027-11-07T01:51:00-04:00,201,Bob,1960,login,,,\r\n"
                            "2027-11-07T01:52:00-04:00,201,Bob,1990,decade,,1990,\r\n"
                            "2027-11-07T01:55:00-04:00,201,Bob,1990,move,,5000,from Ohio to Texas\r\n"
                            "2027-11-07T01:56:00-04:00,201,Bob,1990,move,,10000,from Ohio to Texas\r\n"
                            "2027-11-07T01:10:00-05:00,201,Bob,1990,national_immigration,,621090,\r\n" +
                            HEAD +
                            "2027-11-08T10:00:00-05:00,202,,1980,start,,,\n"
                            "2027-11-08T10:00:05-05:00,202,Bob,1980,login,,,\n"
                            "2027-11-08T10:01:00-05:00,202,Bob,1980,year,,1990,California +7\n"
                            "2027-11-08T10:02:00-05:00,202,Bob,1980,year,,2000,California +9\n"
                            "2027-11-08T10:03:00-05:00,202,Bob,1960,decade,,1960,\n"
                            "2027-11-08T10:04:00-05:00,202,Bob,1960,quit,,,\n");
  // Line 4 was cut off in the middle of its name; line 6 lost a field;
  // line 7's time is no time.
  write_text("carol.csv", HEAD +
                              "2027-01-04T10:00:00+00:00,301,,1970,start,,,\n"
                              "2027-01-04T10:00:10+00:00,301,\"O'Neil, \"\"Cat\"\"\",1970,login,,,\n"
                              "2027-01-04T10:01:00+00:00,301,\"O'Nei\n"
                              "2027-01-04T10:02:00+00:00,301,\"O'Neil, \"\"Cat\"\"\",1970,gro_inc,Ohio,0.75,\n"
                              "2027-01-04T10:03:00+00:00,301,\"O'Neil, \"\"Cat\"\"\",1970,gro_inc,Ohio,\n"
                              "yesterday,301,\"O'Neil, \"\"Cat\"\"\",1970,gro_d,Ohio,0.50,\n"
                              "2027-01-04T10:04:00+00:00,301,\"O'Neil, \"\"Cat\"\"\",1970,quit,,,\n");
}

struct ReportRun {
  int status = -1;
  std::string out, err;
};

ReportRun run_report(const std::vector<const char *> &args) {
  ReportRun r;
  testing::internal::CaptureStderr();
  r.out = report_output(args, &r.status);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

TEST(JournalReport, OneRowPerSessionAcrossAClassWithDamagedLinesNamed) {
  enter_new_temp_dir("relocan-journals-");
  write_class_journals();
  ReportRun r = run_report({"--journal", "alice.csv", "bob.csv", "carol.csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ROW_HEAD +
                     "Alice,2027-01-04T09:00:00-05:00,2027-01-04T09:30:00-05:00,30.0,1980,1990,2,0,1,1,"
                     "Texas +4; New York -4\n"
                     "Bob,2027-11-07T01:50:00-04:00,2027-11-07T01:10:00-05:00,20.0,1990,,1,2,0,0,\n"
                     "Bob,2027-11-08T10:00:00-05:00,2027-11-08T10:04:00-05:00,4.0,1960,2000,0,0,0,0,\n"
                     "\"O'Neil, \"\"Cat\"\"\",2027-01-04T10:00:00+00:00,2027-01-04T10:04:00+00:00,4.0,1970,,1,0,"
                     "0,0,\n");
  EXPECT_EQ(r.err,
            "relocan-report: carol.csv:4: damaged line skipped\n"
            "relocan-report: carol.csv:6: damaged line skipped\n"
            "relocan-report: carol.csv:7: damaged line skipped\n");
}

TEST(JournalReport, AFileThatCannotBeReadIsSaidAndTheOthersStillCount) {
  enter_new_temp_dir("relocan-journals-");
  write_class_journals();
  ReportRun r = run_report({"--journal", "missing.csv", "alice.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "relocan-report: cannot read missing.csv\n");
  EXPECT_EQ(r.out.rfind(ROW_HEAD + "Alice,", 0), 0u) << r.out;
}

TEST(JournalReport, WrongUsesAreRefused) {
  const std::vector<std::vector<const char *>> uses = {
      {"--journal"},
      {"--decade", "1980", "--journal", "alice.csv"},
  };
  for (const auto &args : uses) {
    ReportRun r = run_report(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: "), std::string::npos);
  }
}

}  // namespace
