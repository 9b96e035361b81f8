// The engine's share of one refresh tick: the day's state, the walk over the
// month, every text the window shows, and when the next tick is due.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/moment.h"
#include "engine/schedule.h"
#include "engine/tick_view.h"
#include "engine/wake.h"

namespace {

coinlark::Schedule default_schedule() {
  coinlark::PayInputs in;
  in.salary_amount = 3'000'000.0;
  return coinlark::derive_schedule(in);
}

void BM_EngineTick(benchmark::State& state) {
  const coinlark::Schedule s = default_schedule();
  // Friday 28 March 2025, mid-afternoon: 19 earlier weekdays to walk twice.
  const coinlark::Moment now = coinlark::make_moment(2025, 3, 28, 14, 23, 45, 678901);
  for (auto _ : state) {
    coinlark::TickView v = coinlark::make_tick_view(s, now);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_EngineTick);

// The search for the next change at the same moment: pay is running, so the
// won, the month and the percent all need an estimate and a check.
void BM_NextViewChange(benchmark::State& state) {
  const coinlark::Schedule s = default_schedule();
  const coinlark::Moment now = coinlark::make_moment(2025, 3, 28, 14, 23, 45, 678901);
  for (auto _ : state) {
    coinlark::Moment next = coinlark::next_view_change(s, now, 302);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_NextViewChange);

// The moments the woken tick really sees: one after another through a whole
// Friday, each the last one's answer but at least 100 ms later, so every
// part of the day is weighed by how often it is asked.
void BM_NextViewChangeThroughADay(benchmark::State& state) {
  const coinlark::Schedule s = default_schedule();
  const coinlark::Moment midnight = coinlark::make_moment(2025, 3, 28, 0, 0);
  const coinlark::Moment day_end = coinlark::make_moment(2025, 3, 29, 0, 0);
  coinlark::Moment now = midnight;
  for (auto _ : state) {
    const coinlark::Moment next = coinlark::next_view_change(s, now, 302);
    now = std::max(next, now + std::chrono::milliseconds{100});
    if (now >= day_end) now = midnight;
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BM_NextViewChangeThroughADay);

}  // namespace
