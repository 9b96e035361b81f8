// One whole refresh of the widget offscreen: the engine's figures, the label
// updates and the bar, and (second case) the repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>

#include "app/coinlark.h"
#include "settings/locations.h"

namespace {

struct Widget {
  Widget() {
    qputenv("APPDATA", dir.path().toUtf8());
    coinlark::init_locations(coinlark::resolve_locations(coinlark::current_location_inputs()));
    coinlark::Config cfg = DEFAULT_CONFIG;
    cfg["salary_amount"] = 3000000.0;
    coinlark::save_config(cfg);
    app = std::make_unique<coinlark::Coinlark>(/*tray_available=*/false, [this] { return now; });
    QApplication::processEvents();
  }
  QTemporaryDir dir;
  coinlark::Moment now = coinlark::make_moment(2025, 3, 28, 14, 23, 45, 678901);
  std::unique_ptr<coinlark::Coinlark> app;
};

Widget& widget() {
  static Widget w;
  return w;
}

// Each iteration is one tick 100 ms after the previous one, as in real use:
// the clock, the amounts and the countdown change, the rest stays.
void BM_GuiTick(benchmark::State& state) {
  Widget& w = widget();
  for (auto _ : state) {
    w.now += std::chrono::milliseconds(100);
    w.app->update_loop();
  }
}
BENCHMARK(BM_GuiTick);

void BM_GuiTickAndPaint(benchmark::State& state) {
  Widget& w = widget();
  for (auto _ : state) {
    w.now += std::chrono::milliseconds(100);
    w.app->update_loop();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_GuiTickAndPaint);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a platform is named (e.g. xcb, to include the display).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
