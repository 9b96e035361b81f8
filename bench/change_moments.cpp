// How many times in a stretch of time the card, or the strip, shows
// something new, worked out by the engine from a settings file, for
// bench/running_cost.sh to set the wakes it measures against.
//
//   coinlark_change_moments SETTINGS_FILE FORM START SECONDS
//
// FORM is card, strip or masked_card (the card with its amounts hidden);
// START the local wall-clock moment the stretch
// begins, as 2025-03-12T14:00:00.250000. Prints one line:
//
//   changes=N refreshes=M
//
// changes: the moments at which anything the form shows takes another
// text, status or bar fill (engine/wake.h: next_view_change), the bar as the
// card draws it at 100 % (302 pixels). refreshes: the moments the refresh
// shows them at, from a refresh at START on, each set by next_tick_delay as
// the program sets it and woken on time to the millisecond; changes that come
// less than the program's 100 ms beat apart are shown together, so these are
// the moments a user sees something change.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/tick_view.h"
#include "engine/wake.h"
#include "settings/config.h"
#include "settings/model.h"

namespace {

using namespace coinlark;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The card's bar at 100 %: the body's inner width less the track's edge.
constexpr int BAR_WIDTH = 302;
constexpr milliseconds BEAT{100};

// What the form shows at `t`: every text and the bar's fill, or the strip's
// amount alone. next_view_change stops at each turn of the clock whether
// anything changes there or not (the strip's amount may hold).
struct Shown {
  TickView view;
  int fill = 0;
  bool operator==(const Shown&) const = default;
};

Shown shown(const Schedule& s, Moment t, Form form) {
  TickView v = make_tick_view(s, t);
  if (form == Form::masked_card) v = hide_amounts(std::move(v));
  if (form == Form::strip) {
    Shown only_amount;
    only_amount.view.mini_amount = v.mini_amount;
    return only_amount;
  }
  Shown all{v, bar_fill_width(BAR_WIDTH, v.pct)};
  all.view.pct = 0.0;  // shown through the fill and the percent's text
  return all;
}

bool parse_moment(const char* text, Moment& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, us = 0;
  if (std::sscanf(text, "%d-%d-%dT%d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &us) != 7) return false;
  out = make_moment(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, s, us);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Moment start{};
  const double seconds = argc == 5 ? std::atof(argv[4]) : 0.0;
  const bool card = argc == 5 && std::strcmp(argv[2], "card") == 0;
  const bool strip = argc == 5 && std::strcmp(argv[2], "strip") == 0;
  const bool masked = argc == 5 && std::strcmp(argv[2], "masked_card") == 0;
  if (argc != 5 || !(card || strip || masked) || !parse_moment(argv[3], start) || !(seconds > 0)) {
    std::fprintf(stderr,
                 "usage: %s SETTINGS_FILE card|strip|masked_card YYYY-MM-DDTHH:MM:SS.ffffff "
                 "SECONDS\n",
                 argv[0]);
    return 2;
  }
  const Form form = card ? Form::card : strip ? Form::strip : Form::masked_card;
  try {
    const CheckedSettings checked = check_settings(load_config(argv[1]));
    const Schedule s = derive_schedule(checked.pay);
    const Moment end = start + microseconds(static_cast<long long>(seconds * 1e6));

    long long changes = 0;
    Shown before = shown(s, start, form);
    for (Moment t = next_view_change(s, start, BAR_WIDTH, form); t <= end;
         t = next_view_change(s, t, BAR_WIDTH, form)) {
      Shown now = shown(s, t, form);
      if (now == before) continue;
      ++changes;
      before = std::move(now);
    }

    long long refreshes = 0;
    for (Moment t = start;;) {
      t += std::chrono::ceil<milliseconds>(next_tick_delay(s, t, BAR_WIDTH, BEAT, form));
      if (t > end) break;
      ++refreshes;
    }
    std::printf("changes=%lld refreshes=%lld\n", changes, refreshes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
