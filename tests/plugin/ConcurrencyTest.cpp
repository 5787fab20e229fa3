// One thread changes every parameter without pause while another renders; built with ThreadSanitizer this shows
// that the audio path shares only atomics with the parameter path.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/plugin/DrixProbe.h"

namespace {

using drixtest::DrixProbe;
using drixtest::TestSignal;

TEST(DrixConcurrency, ParameterChangesWhileRendering)
{
  DrixProbe plugin;
  plugin.OnHostReset(48000.0);
  std::atomic<bool> done{false};

  std::thread host([&] {
    unsigned step = 0;
    while (!done.load(std::memory_order_relaxed)) {
      for (int i = 0; i < kNumParams; ++i) {
        plugin.SetParameterValueFromHost(i, static_cast<double>((step * 7 + static_cast<unsigned>(i) * 3) % 11) / 10.0);
        if (step % 5 == 0) plugin.SendParameterValueFromUI(i, 0.5);
      }
      ++step;
    }
  });

  const std::vector<double> x = TestSignal(48000, 0);
  std::vector<float> l(512), r(512);
  bool finite = true;
  for (int block = 0; block < 300; ++block) {
    const int frames = (block == 100) ? 600 : 512;  // one longer block: a reset on the audio thread
    l.resize(static_cast<size_t>(frames));
    r.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
      l[i] = r[i] = static_cast<float>(x[(static_cast<size_t>(block) * 512 + static_cast<size_t>(i)) % x.size()]);
    float* buffers[] = {l.data(), r.data()};
    plugin.ProcessBlockFloat(buffers, buffers, frames);
    for (int i = 0; i < frames; ++i) finite = finite && std::isfinite(l[i]) && std::isfinite(r[i]);
  }
  done = true;
  host.join();
  EXPECT_TRUE(finite);
  EXPECT_TRUE(std::isfinite(plugin.meterValue.load()));
}

}  // namespace
