// database.cpp — the tagged data file reader and its value readers.
#include <climits>
#include <cstring>
#include <strings.h>

#include "cv.h"
#include "database.h"

namespace {
struct Reader {
  FILE *current = nullptr;  // the file the value readers read from
  bool failed = false;      // the last integer or real read found no number
  bool overlong = false;    // the database read last met a word over 80 characters
};
Reader reader;

constexpr int max_word = 80;
constexpr int max_format_keywords = 11;
constexpr int max_format_keyword = 12;

// Outside a database there is nothing to read: behave as at end of file.
int next_char() { return reader.current ? std::getc(reader.current) : EOF; }
void put_back(int c) {
  if (reader.current && c != EOF) std::ungetc(c, reader.current);
}

bool is_blank(int c) { return c == ' ' || c == '\n' || c == '\t'; }
bool is_terminator(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == EOF;
}
}  // namespace

int CVskipblanks(void) {
  int c = next_char();
  while (is_blank(c)) c = next_char();
  while (c == '#') {
    do c = next_char();
    while (c != '\n' && c != '\r' && c != EOF);
    if (c == EOF) return EOF;
    c = next_char();
    while (is_blank(c)) c = next_char();
  }
  return c;
}

// buf holds at least n + 1 bytes. A carriage return is no blank, so it can
// begin a word; the callers cope with that.
int rd_stringhelp(char *buf, int n, int mode, int *terminator) {
  int c = CVskipblanks();
  if (c == EOF || n < 1) {
    buf[0] = '\0';
    put_back(c);
    return 0;
  }
  int len = 0;
  buf[len++] = static_cast<char>(c);
  for (;;) {
    c = next_char();
    // One space inside a spaced word belongs to it; len <= n here, so the
    // space still fits the n + 1 bytes.
    if (mode == RD_SPACED && c == ' ') {
      buf[len++] = ' ';
      c = next_char();
    }
    if (is_terminator(c)) {
      if (buf[len - 1] == ' ') len--;
      if (terminator != nullptr) *terminator = c;
      buf[len] = '\0';
      return 1;
    }
    if (len >= n) {
      buf[n] = '\0';
      put_back(c);  // the rest of the word stays unread
      reader.overlong = true;
      CVerror(CV_WARNING, "String exceded maximum size in rd_stringhelp\n");
      return 0;
    }
    buf[len++] = static_cast<char>(c);
  }
}

int CVrdstring(char *buf, int max) { return rd_stringhelp(buf, max, RD_WORD, nullptr); }

int CVrdspacedstring(char *buf, int max) { return rd_stringhelp(buf, max, RD_SPACED, nullptr); }

int CVrdboolean(void) {
  char word[max_word + 1];
  rd_stringhelp(word, max_word, RD_WORD, nullptr);
  return strcasecmp(word, "true") == 0;
}

namespace {

// What fscanf's "%ld" does, without its cost a call (the data sets hold
// thousands of numbers): blanks skipped, a sign, the digits; EOF when the
// file ends first, 0 when something else comes before a digit (a sign is
// taken, anything else left); a value beyond the range of long saturates.
int scan_long(long *v) {
  int c = next_char();
  while (c == ' ' || (c >= '\t' && c <= '\r')) c = next_char();
  if (c == EOF) return EOF;
  bool negative = c == '-';
  if (c == '-' || c == '+') c = next_char();
  if (c < '0' || c > '9') {
    put_back(c);
    return 0;
  }
  unsigned long n = 0, limit = negative ? 0ul - static_cast<unsigned long>(LONG_MIN) : LONG_MAX;
  for (; c >= '0' && c <= '9'; c = next_char()) n = n > (limit - unsigned(c - '0')) / 10 ? limit : n * 10 + unsigned(c - '0');
  put_back(c);
  *v = negative ? static_cast<long>(0ul - n) : static_cast<long>(n);
  return 1;
}

}  // namespace

int CVrdinteger(void) {
  long v = 0;
  int got = reader.current ? scan_long(&v) : EOF;
  reader.failed = got != 1;
  if (got == EOF) {
    CVerror(CV_WARNING, "Unexpected error in CVrdinteger\n");
    return 0;
  }
  // The value is an int; out-of-range text gives the nearest int.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double CVrdreal(void) {
  double v = 0.0;
  int got = reader.current ? std::fscanf(reader.current, "%lf", &v) : EOF;
  reader.failed = got != 1;
  if (got == EOF) {
    CVerror(CV_WARNING, "Unexpected EOF in CVrdreal\n");
    return 0.0;
  }
  return v;
}

int CVrdfailed(void) { return reader.failed ? 1 : 0; }

int CVrdoverlong(void) { return reader.overlong ? 1 : 0; }

int CVrdformat(int *count, char keywords[11][13]) {
  char word[max_word + 1];
  for (int i = 0;; i++) {
    int terminator = EOF;
    if (!rd_stringhelp(word, max_word, RD_WORD, &terminator)) {
      CVerror(CV_WARNING, "Unexepected EOF while reading format keywords\n");
      return 0;
    }
    if (strcasecmp(word, "tamrof") == 0) {
      *count = i;
      // Leave the data's first character next, even after a comment.
      if (terminator != '\n') put_back(CVskipblanks());
      return 1;
    }
    if (i == max_format_keywords) {
      CVerror(CV_WARNING, "Too many keywords in format statement\n");
      return 0;
    }
    if (std::strlen(word) > max_format_keyword) {
      CVerror(CV_WARNING, "Format statement keyword too long: |%s|\n", word);
      return 0;
    }
    std::strcpy(keywords[i], word);
  }
}

int CVrddatabase(FILE *f, CVdatabasecallback cb, const char *tag, long user) {
  // A callback may read a database of its own; the previous file comes back
  // however this one ends, a fatal handler's exception included.
  struct Restore {
    FILE *saved;
    ~Restore() { reader.current = saved; }
  } restore{reader.current};
  reader.current = f;
  reader.overlong = false;
  if (!cb(nullptr, DB_BEGIN, user)) return 0;
  bool identified = tag == nullptr;
  bool keyword_seen = false;
  char word[max_word + 1];
  for (;;) {
    int more = rd_stringhelp(word, max_word, RD_WORD, nullptr);
    size_t len = std::strlen(word);
    if (len > 0) {
      if (!identified) {
        if (strcasecmp(word, "database=") != 0) {
          CVerror(CV_WARNING, "Not a Corvana database\n");
          return 0;
        }
        if (!rd_stringhelp(word, max_word, RD_WORD, nullptr)) return 0;
        if (strcasecmp(word, tag) != 0) {
          CVerror(CV_WARNING, "Database identification tag was not |%s|\n", tag);
          return 0;
        }
        identified = true;
      } else if (word[len - 1] == '=') {
        keyword_seen = true;
        if (!cb(word, DB_KEYWORD, user)) return 0;
      }
    }
    if (!more) break;
  }
  if (!cb(nullptr, DB_END, user)) return 0;
  return keyword_seen ? 1 : 0;
}
