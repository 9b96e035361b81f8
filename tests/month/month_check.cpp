// Reads the texts the real program recorded while its clock raced through a
// few days (COINLARK_DUMP_TEXTS) and checks each line against the engine's
// figures for the moment that refresh read, then checks that the run went
// through what it was meant to: the end of a month, midnight into the 1st,
// a weekend and a working morning.
//
//   coinlark_month_check SETTINGS_FILE TEXTS_FILE
//
// Prints the checkpoints; exits 1 on the first difference.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "engine/texts.h"
#include "engine/tick_view.h"
#include "settings/config.h"
#include "settings/model.h"

namespace {

using namespace coinlark;

struct Line {
  Moment moment;
  std::string stamp;
  std::vector<std::string> texts;  // as recorded, in the record's order
};

bool parse_moment(const std::string& s, Moment& out) {
  int y, mo, d, h, mi, sec, us;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%6d", &y, &mo, &d, &h, &mi, &sec, &us) != 7)
    return false;
  out = make_moment(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, sec, us);
  return true;
}

int fail(const std::string& what) {
  std::cerr << "FAIL: " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " SETTINGS_FILE TEXTS_FILE\n";
    return 2;
  }
  const Schedule schedule = derive_schedule(check_settings(load_config(argv[1])).pay);
  const std::string hourly = hourly_caption(schedule.HOURLY);

  std::ifstream in(argv[2], std::ios::binary);
  std::vector<Line> lines;
  for (std::string raw; std::getline(in, raw);) {
    Line l;
    std::stringstream fields(raw);
    std::getline(fields, l.stamp, '\t');
    for (std::string f; std::getline(fields, f, '\t');) l.texts.push_back(f);
    if (!parse_moment(l.stamp, l.moment) || l.texts.size() != 10)
      return fail("malformed line: " + raw);
    lines.push_back(std::move(l));
  }
  if (lines.size() < 2) return fail("fewer than two lines recorded");

  // Every line: exactly what the engine gives for that moment.
  const char* names[] = {"clock", "status",     "today",     "mini", "month",
                         "hours", "percentage", "remaining", "date", "hourly"};
  for (const Line& l : lines) {
    const TickView v = make_tick_view(schedule, l.moment);
    const std::string want[] = {v.clock,        v.status_label, v.today_amount, v.mini_amount,
                                v.month_amount, v.month_hours,  v.pct_label,    v.remain,
                                v.date,         hourly};
    for (std::size_t i = 0; i < 10; ++i)
      if (l.texts[i] != want[i])
        return fail(l.stamp + " " + names[i] + ": shown \"" + l.texts[i] + "\", engine \"" +
                    want[i] + "\"");
  }

  // The refresh went on all the time: no two lines far apart.
  using std::chrono::minutes;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].moment - lines[i - 1].moment > minutes(120))
      return fail("no refresh recorded between " + lines[i - 1].stamp + " and " + lines[i].stamp);

  // The stretches the run is for, each seen at least once.
  struct Checkpoint {
    const char* what;
    int day;  // of the month; the run covers the 31st to the 3rd
    int from_hour, to_hour;
    int text;  // index of the text that must hold
    const char* shown;
  };
  const Checkpoint checkpoints[] = {
      {"last evening of the month, day over", 31, 20, 24, 1, "퇴근 완료"},
      {"the 1st, a Saturday: weekend", 1, 0, 24, 1, "휴무일"},
      {"the 1st, a Saturday: month total back to 0", 1, 0, 24, 4, "0"},
      {"the 2nd, a Sunday: weekend", 2, 0, 24, 7, "주말 휴무"},
      {"the 3rd, a Monday: working", 3, 9, 12, 1, "근무 중"},
  };
  for (const Checkpoint& c : checkpoints) {
    const Line* seen = nullptr;
    for (const Line& l : lines) {
      const auto day = std::chrono::floor<std::chrono::days>(l.moment);
      const std::chrono::year_month_day ymd{day};
      const auto hour = std::chrono::floor<std::chrono::hours>(l.moment - day).count();
      if (static_cast<int>(static_cast<unsigned>(ymd.day())) == c.day && hour >= c.from_hour &&
          hour < c.to_hour && l.texts[static_cast<std::size_t>(c.text)] == c.shown) {
        seen = &l;
        break;
      }
    }
    if (seen == nullptr) return fail(std::string("never seen: ") + c.what);
    std::cout << "ok: " << c.what << " (" << seen->stamp << ": " << seen->texts[1] << ", today "
              << seen->texts[2] << ", month " << seen->texts[4] << ", " << seen->texts[7] << ")\n";
  }
  // On the Monday morning the month holds only today: the weekend added
  // nothing and October is gone.
  for (const Line& l : lines) {
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(l.moment)};
    if (static_cast<unsigned>(ymd.day()) == 3 && l.texts[1] == "근무 중" &&
        l.texts[4] != l.texts[2])
      return fail(l.stamp + ": month " + l.texts[4] + " is not today's " + l.texts[2]);
  }
  std::cout << "ok: " << lines.size() << " recorded refreshes from " << lines.front().stamp
            << " to " << lines.back().stamp << " show the engine's figures\n";
  return 0;
}
