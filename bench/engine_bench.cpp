// The engine's share of one refresh tick: the day's state, both walks over
// the month and every text the window shows.
#include <benchmark/benchmark.h>

#include "engine/moment.h"
#include "engine/schedule.h"
#include "engine/tick_view.h"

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

}  // namespace
