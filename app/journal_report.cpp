// journal_report.cpp — relocan-report --journal: a class's journals summed
// up, one CSV row per session: who, when, for how long, and what they did.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app.h"
#include "report.h"

namespace {

constexpr const char *JOURNAL_HEADER = "time,session,user,decade,event,state,value,detail";
enum { TIME, SESSION, USER, DECADE, EVENT, STATE, VALUE, DETAIL, FIELDS };

struct Session {
  std::string user, start, end, decade, last_seats;
  long long start_utc = 0, end_utc = 0;
  int year_reached = 0;
  int edits = 0, moves = 0, model_runs = 0, captures = 0;
};

bool digits(const std::string &s, size_t at, size_t n, int *out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// YYYY-MM-DDTHH:MM:SS+hh:mm (or Z) as seconds since 1970 in UTC.
bool parse_time(const std::string &s, long long *utc) {
  int y, mo, d, h, mi, sec, oh = 0, om = 0;
  bool shape = s.size() >= 20 && digits(s, 0, 4, &y) && s[4] == '-' && digits(s, 5, 2, &mo) &&
               s[7] == '-' && digits(s, 8, 2, &d) && s[10] == 'T' && digits(s, 11, 2, &h) &&
               s[13] == ':' && digits(s, 14, 2, &mi) && s[16] == ':' && digits(s, 17, 2, &sec);
  if (!shape) return false;
  int sign = 0;
  if (s.size() == 20 && s[19] == 'Z') {
    sign = 1;
  } else if (s.size() == 25 && (s[19] == '+' || s[19] == '-') && digits(s, 20, 2, &oh) && s[22] == ':' &&
             digits(s, 23, 2, &om)) {
    sign = s[19] == '+' ? 1 : -1;
  }
  if (!sign || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60 || oh > 23 || om > 59)
    return false;
  *utc = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec - sign * (oh * 3600 + om * 60);
  return true;
}

bool is_number(const std::string &s) {
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_edit(const std::string &event) {
  static const char *const edits[] = {"gro_inc", "gro_d", "mig_inc", "mig_d", "imm_inc", "imm_d",
                                      "national_immigration"};
  for (const char *e : edits)
    if (event == e) return true;
  return false;
}

void add_entry(Session &s, const std::vector<std::string> &f, long long utc) {
  if (s.start.empty()) {
    s.start = f[TIME];
    s.start_utc = utc;
  }
  s.end = f[TIME];
  s.end_utc = utc;
  if (!f[USER].empty()) s.user = f[USER];
  if (!f[DECADE].empty()) s.decade = f[DECADE];
  const std::string &event = f[EVENT];
  if (is_edit(event)) s.edits++;
  if (event == "move") s.moves++;
  if (event == "run_model") s.model_runs++;
  if (event == "capture" && f[VALUE] != "not saved") s.captures++;
  if (event == "run_model" || event == "year") {
    s.last_seats = f[DETAIL];
    int year = 0;
    if (is_number(f[VALUE]) && f[VALUE].size() <= 6) year = std::stoi(f[VALUE]);
    if (year > s.year_reached) s.year_reached = year;
  }
  // The map shows the decade's own seats again, unless the decade could not be read.
  if (event == "decade" && f[DETAIL].empty()) s.last_seats.clear();
}

// Reads one journal into the sessions (in the order they first appear);
// false when the file cannot be read.
bool read_journal(const char *file, int file_index, std::vector<Session> &sessions,
                  std::map<std::pair<int, std::string>, size_t> &index) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "relocan-report: cannot read %s\n", file);
    return false;
  }
  std::string line;
  std::vector<std::string> f;
  for (long number = 1; std::getline(in, line); number++) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a spreadsheet's byte order mark
    if (line.empty() || line == JOURNAL_HEADER) continue;
    long long utc = 0;
    if (!csv_split(line, &f) || f.size() != FIELDS || !parse_time(f[TIME], &utc) ||
        !is_number(f[SESSION]) || f[EVENT].empty() || (!f[DECADE].empty() && !is_number(f[DECADE]))) {
      std::fprintf(stderr, "relocan-report: %s:%ld: damaged line skipped\n", file, number);
      continue;
    }
    auto key = std::make_pair(file_index, f[SESSION]);
    auto it = index.find(key);
    if (it == index.end()) {
      it = index.emplace(key, sessions.size()).first;
      sessions.emplace_back();
    }
    add_entry(sessions[it->second], f, utc);
  }
  if (in.bad()) {
    std::fprintf(stderr, "relocan-report: cannot read %s\n", file);
    return false;
  }
  return true;
}

}  // namespace

int journal_report(int nfiles, char **files, FILE *out) {
  std::vector<Session> sessions;
  std::map<std::pair<int, std::string>, size_t> index;
  bool all_read = true;
  for (int i = 0; i < nfiles; i++) all_read = read_journal(files[i], i, sessions, index) && all_read;
  std::fprintf(out, "user,start,end,minutes,decade,year_reached,edits,moves,model_runs,captures,"
                    "last_seats_changed\n");
  for (const Session &s : sessions) {
    std::fprintf(out, "%s,%s,%s,%.1f,%s,%s,%d,%d,%d,%d,%s\n", csv_field(s.user).c_str(), s.start.c_str(),
                 s.end.c_str(), double(s.end_utc - s.start_utc) / 60.0, s.decade.c_str(),
                 s.year_reached ? std::to_string(s.year_reached).c_str() : "", s.edits, s.moves,
                 s.model_runs, s.captures, csv_field(s.last_seats).c_str());
  }
  std::fflush(out);
  return ferror(out) || !all_read ? 1 : 0;
}
