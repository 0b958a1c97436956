#include "fixture_data.h"

#include <sstream>

#include "test_files.h"

FixtureData::FixtureData() {
  for (int k = 0; k < 51; k++) {
    codes.push_back(k + 1);
    names.push_back(k == 50 ? "Capital District" : "State " + std::to_string(k));
    pops.push_back(1000 + 100 * k);
    rates.push_back(0.0);
    imm.push_back({0, 0, 0, 0});
  }
  mig.assign(51, std::vector<long>(51, 0));
}

long FixtureData::checksum() const {
  int32_t sum = 0;
  for (auto &row : mig)
    for (long v : row) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(v));
  return sum;
}

std::string FixtureData::migration_text(int year, long checksum_value) const {
  std::ostringstream m;
  m << "database= ST_MIG" << year - 1900 << "\nformat= fipscode tamrof\n";
  for (int c : codes) m << c << " ";
  m << "\nendformat\nformat= migtable tamrof\n";
  for (auto &row : mig) {
    for (long v : row) m << v << " ";
    m << "\n";
  }
  m << "endformat\nchecksum= " << checksum_value << "\n";
  return m.str();
}

void FixtureData::write(int year) const {
  int yy = year - 1900;
  std::ostringstream rcf;
  rcf << "database= AP_config\n"
      << "datapath= ./\ninterfacefile= test.ui\nstatesmap= MAP.RUN\n"
      << "statenames= NAMES.DAT\nstatedata= POP\nstategrowthrate= GRO.DAT\n"
      << "getname= false\n";
  if (write_defaultyear) rcf << "defaultyear= " << defaultyear << "\n";
  rcf << rcf_extra;
  write_text("relocan.rcf", rcf.str());

  std::ostringstream n;
  n << "# test names\ndatabase= STATE_NAMES\nformat= index name color labelx labely tamrof\n";
  for (int k = 0; k < 51; k++) n << codes[k] << "\t" << names[k] << "\tgray\t" << k << " " << 2 * k << "\n";
  write_text("NAMES.DAT", n.str());

  std::ostringstream p;
  p << "database= STATE_DATA" << yy << "\nformat= index name pop tamrof\n";
  for (int k = 0; k < 51; k++) p << codes[k] << "\t" << names[k] << "\t" << pops[k] << "\n";
  write_text("POP" + std::to_string(yy), p.str());

  std::ostringstream g;
  g << "database= " << yy << "GrowthRates\nformat= code rate tamrof\n";
  for (int c = 1; c <= 56; c++) g << c << " " << (c <= 51 ? rates[c - 1] : 99.0) << "\n";
  write_text(std::to_string(yy) + "GRO.DAT", g.str());

  int d = yy / 10;
  write_text("ST_MIG" + std::to_string(d - 1) + std::to_string(d) + ".DAT",
             migration_text(year, checksum()));

  std::ostringstream im;
  im << "database= STATE_IMM\nformat= code i60 i70 i80 i90 i00 i10 i20 tamrof\n";
  for (int k = 0; k < 51; k++) {
    im << codes[k];
    for (size_t d = 0; d < 7; d++) im << " " << (d < imm[k].size() ? imm[k][d] : 0);
    im << "\n";
  }
  write_text("IMMIG.DAT", im.str());
}
