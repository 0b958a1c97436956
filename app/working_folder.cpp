// Where the program runs. A relocan.rcf in the current directory always wins;
// without one, an installed program (its data in ../share/relocan beside its
// executable) runs in the user's own folder, made on first start, so that
// every student's logs and captures are their own.
//
// relocan.rcf values are single words of at most 80 characters, which an
// install path need not be (any length, spaces). So the folder holds a link
// "data" to the installed data, and its relocan.rcf names only "data/": the
// link is put right whenever the program finds the data elsewhere (moved or
// unpacked at another prefix), and the settings stay the user's own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app.h"

namespace fs = std::filesystem;

namespace {

// Lines that start with these keys are replaced in the user's copy.
const char *const kDataKey = "datapath=";
const char *const kInterfaceKey = "interfacefile=";

bool starts_with(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

// The installed relocan.rcf with its paths led through the link.
std::string user_configuration(const fs::path &installed) {
  std::ifstream in(installed / "relocan.rcf", std::ios::binary);
  std::ostringstream out;
  out << "# Your own Relocan settings, written at the first start. data/ leads to the\n"
         "# installed data; output.log, error.log and screen captures are kept here.\n";
  bool data = false, interface = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (starts_with(line, kDataKey)) {
      line = std::string(kDataKey) + " data/";
      data = true;
    } else if (starts_with(line, kInterfaceKey)) {
      line = std::string(kInterfaceKey) + " data/relocan.ui";
      interface = true;
    }
    out << line << "\n";
  }
  if (!data) out << kDataKey << " data/\n";
  if (!interface) out << kInterfaceKey << " data/relocan.ui\n";
  return out.str();
}

// $XDG_DATA_HOME, or ~/.local/share where it is unset, empty or relative
// (as the XDG base directory rules say); empty when there is no home.
fs::path data_home(void) {
  const char *xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char *home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share";
  return {};
}

// A link at `at` leading to `to`; an existing link is pointed there, anything
// else the user put there is left alone.
void ensure_link(const fs::path &at, const fs::path &to) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(at, ec);
  if (fs::is_symlink(st)) {
    if (fs::read_symlink(at, ec) == to) return;
    fs::remove(at, ec);
  } else if (fs::exists(st)) {
    return;
  }
  fs::create_symlink(to, at, ec);
  // Another start of the program may have made it meanwhile.
  std::error_code again;
  if (ec && fs::read_symlink(at, again) != to) throw fs::filesystem_error("cannot make the link", at, ec);
}

void write_new_file(const fs::path &path, const std::string &text) {
  fs::path part = path;
  part += ".new" + std::to_string(getpid());  // two first starts at once each write their own
  {
    std::ofstream out(part, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw fs::filesystem_error("cannot write", part, std::make_error_code(std::errc::io_error));
  }
  fs::rename(part, path);
}

}  // namespace

std::string own_executable(void) {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : p.string();
}

int enter_working_folder(const std::string &exe) {
  std::error_code ec;
  if (fs::exists("relocan.rcf", ec) || exe.empty()) return 0;
  fs::path installed = fs::weakly_canonical(fs::path(exe).parent_path() / ".." / "share" / "relocan", ec);
  if (ec || !fs::is_regular_file(installed / "relocan.rcf", ec)) return 0;
  fs::path home = data_home();
  if (home.empty()) {
    std::fputs("Relocan: no home folder (HOME is not set); running in the current directory.\n", stdout);
    return 0;
  }
  fs::path folder = home / "relocan";
  try {
    fs::create_directories(folder);
    ensure_link(folder / "data", installed);
    ensure_link(folder / "version.txt", "data/version.txt");
    if (!fs::exists(folder / "relocan.rcf")) write_new_file(folder / "relocan.rcf", user_configuration(installed));
    fs::current_path(folder);
  } catch (const fs::filesystem_error &e) {
    std::printf("Relocan: cannot use the folder %s (%s); running in the current directory.\n",
                folder.c_str(), e.code().message().c_str());
    std::fflush(stdout);
    return 0;
  }
  return 1;
}
