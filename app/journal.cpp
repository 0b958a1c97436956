// journal.cpp — the teacher's record of every lesson. output.log starts
// afresh at every start, so in a shared folder each student wipes the last
// one's; the journal beside it is only ever appended to, one CSV line per
// thing a student did, with its time and figures. Each line goes out in one
// write as it happens: a program killed half-way keeps everything before,
// and two programs appending to one journal never mix their lines.
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app.h"

namespace {

constexpr const char *HEADER = "time,session,user,decade,event,state,value,detail\n";

struct Journal {
  int fd = -1;
  std::string path;
  std::string session;     // unique to this start: its time and process id
  bool write_failed = false;  // said once in error.log
  bool line_broken = false;   // a failed write may have left half a line
  bool ended = false;         // quit or fatal written
};
Journal journal;

// Local time with its offset from UTC: 2027-01-02T09:15:03-05:00.
std::string local_time_text(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  long offset = tm.tm_gmtoff / 60;
  char sign = offset < 0 ? '-' : '+';
  offset = std::labs(offset);
  char zone[48];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, offset / 60, offset % 60);
  return std::string(text) + zone;
}

// One entry per line whatever a text holds.
std::string one_line(std::string s) {
  for (char &c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

bool write_all(const std::string &text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(journal.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

void write_text(const std::string &text) {
  std::string out = journal.line_broken ? "\n" + text : text;
  bool ok = write_all(out);
  journal.line_broken = !ok;
  if (ok || journal.write_failed) return;
  journal.write_failed = true;
  CVerror(CV_WARNING, "Unable to write to the journal %s: %s\n", journal.path.c_str(), std::strerror(errno));
}

void write_entry(int decade, const char *event, const char *state, const std::string &value,
                 const std::string &detail) {
  if (journal.fd < 0) return;
  std::string line = local_time_text(std::time(nullptr));
  line.reserve(64 + detail.size());
  for (const std::string &field : {journal.session, csv_field(one_line(user_name)),
                                   decade ? std::to_string(decade) : std::string(), std::string(event),
                                   csv_field(one_line(state)), csv_field(one_line(value)),
                                   csv_field(one_line(detail))})
    (line += ',') += field;
  write_text(line + '\n');
}

void journal_fatal(const char *message) {
  std::string text = message;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  journal_entry("fatal", "", "", text);
  journal.ended = true;
}

// Every other way out (the close box, the end of a script) still ends the
// session's record.
void at_exit(void) { journal_quit(); }

}  // namespace

void open_journal(void) {
  if (journal.fd >= 0) close(journal.fd);  // a test may start the program again
  journal = Journal{};
  if (strcasecmp(journal_setting.c_str(), "off") == 0) return;
  journal.path = journal_setting;
  journal.fd = open(journal.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (journal.fd < 0) {
    CVerror(CV_WARNING, "Unable to open the journal %s: %s\n", journal.path.c_str(), std::strerror(errno));
    return;
  }
  // Process ids stay below ten million, so the number is unique to the start.
  journal.session = std::to_string(static_cast<long long>(std::time(nullptr)) * 10000000LL + getpid());
  if (lseek(journal.fd, 0, SEEK_END) == 0) write_text(HEADER);
  CVsetfatalnotice(journal_fatal);
  static bool at_exit_set = false;
  if (!at_exit_set) at_exit_set = std::atexit(at_exit) == 0;
  // The decade to be loaded: data_year is set only after the map and names.
  write_entry(defaultyear, "start", "", "", "");
}

void journal_entry(const char *event, const char *state, const std::string &value,
                   const std::string &detail) {
  write_entry(data_year, event, state, value, detail);
}

void journal_command(CVcommandfunc command, const char *state, const std::string &value,
                     const std::string &detail) {
  for (int i = 0; i < app_command_count; i++)
    if (app_commands[i].func == command) journal_entry(app_commands[i].name, state, value, detail);
}

void journal_quit(void) {
  if (journal.ended) return;
  journal.ended = true;
  journal_entry("quit", "", "");
}

namespace {

// The decade's own seats change only with its base populations: they are
// apportioned again only when those differ from the last time.
struct OwnSeats {
  int32_t base_pop[NUM_STATES] = {};
  int32_t seats[NUM_STATES] = {};
  bool known = false;
};
OwnSeats own_seats;

const int32_t *decade_seats(void) {
  bool same = own_seats.known;
  for (int k = 0; same && k < NUM_STATES; k++) same = own_seats.base_pop[k] == states[k].base_pop;
  if (same) return own_seats.seats;
  StateRecord own[NUM_STATES];
  std::copy(states, states + NUM_STATES, own);
  project_population(own, 0);
  for (int k = 0; k < NUM_STATES; k++) {
    own_seats.base_pop[k] = states[k].base_pop;
    own_seats.seats[k] = own[k].seats;
  }
  own_seats.known = true;
  return own_seats.seats;
}

}  // namespace

std::string seat_changes(void) {
  const int32_t *own = decade_seats();
  struct Change {
    int change, record;
  };
  std::vector<Change> changes;
  for (int k = 0; k < NUM_STATES; k++)
    if (states[k].seats != own[k]) changes.push_back({states[k].seats - own[k], k});
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change &a, const Change &b) { return a.change > b.change; });
  std::string text;
  for (const Change &c : changes) {
    char figure[16];
    std::snprintf(figure, sizeof figure, " %+d", c.change);
    text += (text.empty() ? "" : "; ") + std::string(states[c.record].name) + figure;
  }
  return text;
}
