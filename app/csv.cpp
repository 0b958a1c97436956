// csv.cpp — comma-separated fields as spreadsheets read them: a field that
// holds a comma, a quote or a line end is put in double quotes, with each
// quote doubled.
#include "app.h"

std::string csv_field(const std::string &s) {
  bool plain = true;
  for (char c : s) plain = plain && c != ',' && c != '"' && c != '\r' && c != '\n';
  if (plain) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

bool csv_split(const std::string &line, std::vector<std::string> *fields) {
  fields->assign(1, "");
  size_t i = 0;
  while (i <= line.size()) {
    std::string &f = fields->back();
    if (i < line.size() && line[i] == '"') {
      // Quoted: runs to the quote that is not doubled, which must end the field.
      for (i++;; i++) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            f += '"';
            i++;
          } else {
            break;
          }
        } else {
          f += line[i];
        }
      }
      i++;
      if (i < line.size() && line[i] != ',') return false;
    } else {
      size_t end = line.find(',', i);
      if (end == std::string::npos) end = line.size();
      f.assign(line, i, end - i);
      if (f.find('"') != std::string::npos) return false;  // a quote inside a plain field
      i = end;
    }
    if (i >= line.size()) break;
    fields->push_back("");  // line[i] is the comma
    i++;
  }
  return true;
}
