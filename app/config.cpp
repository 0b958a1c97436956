// relocan.rcf: the configuration file, read once at start-up.
#include <cstring>
#include <strings.h>

#include "app.h"

std::string datapath, interfacefile, statesmap, statenames, statedata, stategrowthrate,
    starthelpfile, abouthelpfile, overviewhelpfile, menuhelpfile, windowhelpfile, modelhelpfile;
int getname_on = 0;
int defaultyear = 1980;
int graphfileformat = GRAPH_NONE;
int windowscale = 0;
bool windowscale_refused = false;
std::string windowscale_word;
std::string graphfileformat_word;
std::string journal_setting = "journal.csv";

namespace {

std::string last_key;  // the keyword read last, for a value that is too long

struct WordSetting {
  const char *key;
  std::string *value;
};

const WordSetting word_settings[] = {
    {"datapath=", &datapath},
    {"interfacefile=", &interfacefile},
    {"statesmap=", &statesmap},
    {"statenames=", &statenames},
    {"statedata=", &statedata},
    {"stategrowthrate=", &stategrowthrate},
    {"starthelpfile=", &starthelpfile},
    {"abouthelpfile=", &abouthelpfile},
    {"overviewhelpfile=", &overviewhelpfile},
    {"menuhelpfile=", &menuhelpfile},
    {"windowhelpfile=", &windowhelpfile},
    {"modelhelpfile=", &modelhelpfile},
};

int graph_format_of(const char *word) {
  static const char *const names[] = {"BMP_16", "PS_GRAY", "PS_COLOR", "GIF_16"};
  for (int i = 0; i < 4; i++)
    if (strcasecmp(word, names[i]) == 0) return i + 1;
  return GRAPH_NONE;
}

// Keys are matched with letter case significant; unknown keys are ignored
// and their values skipped as ordinary words.
int config_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  last_key = keyword;
  char word[81];
  for (const WordSetting &s : word_settings) {
    if (strcmp(keyword, s.key) == 0) {
      if (!CVrdstring(word, 80)) return 0;
      *s.value = word;
      return 1;
    }
  }
  if (strcmp(keyword, "getname=") == 0) {
    getname_on = CVrdboolean();
  } else if (strcmp(keyword, "defaultyear=") == 0) {
    defaultyear = CVrdinteger();
    // Not a number: no decade's files could ever be found for it.
    if (CVrdfailed()) {
      CVrdstring(word, 80);
      CVerror(CV_FATAL, "defaultyear= |%s| is not a decade\n", word);
    }
  } else if (strcmp(keyword, "graphfileformat=") == 0) {
    if (!CVrdstring(word, 80)) return 0;
    graphfileformat = graph_format_of(word);
    graphfileformat_word = word;
  } else if (strcmp(keyword, "journal=") == 0) {
    if (!CVrdstring(word, 80)) return 0;
    journal_setting = word;
  } else if (strcmp(keyword, "windowscale=") == 0) {
    // Only the look of the window depends on it, so a bad value is no reason
    // to stop: the automatic choice is taken and the value reported.
    bool read = CVrdstring(word, 80);
    bool digit = read && word[0] >= '0' && word[0] <= '4' && word[1] == '\0';
    windowscale = digit ? word[0] - '0' : 0;
    windowscale_refused = !digit;
    windowscale_word = read ? word : "";
  }
  return 1;
}

}  // namespace

void reset_configuration(void) {
  for (const WordSetting &s : word_settings) s.value->clear();
  getname_on = 0;
  defaultyear = 1980;
  graphfileformat = GRAPH_NONE;
  windowscale = 0;
  windowscale_refused = false;
  windowscale_word.clear();
  graphfileformat_word.clear();
  last_key.clear();
  journal_setting = "journal.csv";
}

void read_configuration_file(void) {
  FILE *f = CVopenfile("relocan.rcf", "rb");
  if (!f) CVerror(CV_FATAL, "Unable to open configuration file.\n");
  last_key.clear();
  int ok = CVrddatabase(f, config_callback, "AP_config", 0);
  fclose(f);
  // The reader stops at a word over 80 characters; under a key it does not
  // know it would stop silently, dropping every key after it.
  if (CVrdoverlong()) {
    if (last_key.empty())
      CVerror(CV_WARNING, "A word of relocan.rcf is longer than 80 characters.\n");
    else
      CVerror(CV_WARNING, "The value of |%s| in relocan.rcf is longer than 80 characters.\n", last_key.c_str());
    ok = 0;
  }
  if (!ok) CVerror(CV_FATAL, "Error while reading configuration file.\n");
}

void read_configuration(void) {
  read_configuration_file();
  CVsetcommands(app_commands, app_command_count);
  CVinterfaceinit("Relocan", interfacefile.c_str(), BSTORE, "wt", 16, windowscale);
  if (windowscale_refused)
    CVerror(CV_WARNING, "Unknown windowscale |%s| in relocan.rcf: using 0.\n", windowscale_word.c_str());
  if (graphfileformat == GRAPH_NONE && !graphfileformat_word.empty())
    CVerror(CV_WARNING, "Unknown graphfileformat |%s| in relocan.rcf: captures are off.\n", graphfileformat_word.c_str());
}
