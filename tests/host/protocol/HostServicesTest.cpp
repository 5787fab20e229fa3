/*
 * Tests how HostServices collects assertion failures and traces. Reports from another thread, or
 * from the host thread inside a RenderCallScope, are queued with their texts cut to fixed sizes.
 * Nothing is echoed until the host thread takes them in through Assertions() or Traces(). The host
 * thread's own reports are kept whole and are not limited by the queue. A report that finds its
 * queue full is dropped and counted, and Clear sets that count back to 0.
 */
#include "host/protocol/HostServices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "host/protocol/RenderCallScope.h"

namespace {

using drixhost::HostServices;
using drixhost::RenderCallScope;

// The join makes every report posted on the thread come before the caller's next line.
template <typename Reports>
void OnAnotherThread(Reports&& reports)
{
  std::thread thread(reports);
  thread.join();
}

TEST(HostServices, ReportsFromElsewhereAreTakenInByTheHostThreadWithTheirTextsCut)
{
  HostServices services;
  std::ostringstream echo;
  services.EchoTo(&echo);
  const std::string longFile(1000, 'f'), longCondition(2000, 'c'), longMessage(5000, 'm');
  OnAnotherThread([&] {
    services.HandleAssertFailure("render.cpp", 7, "frames > 0", 1);
    services.Trace(3, "from the audio thread");
    services.HandleAssertFailure(longFile.c_str(), 8, longCondition.c_str(), 0);
    services.Trace(2, longMessage.c_str());
    // Null file, condition and message are each taken in as empty text.
    services.HandleAssertFailure(nullptr, 9, nullptr, 0);
    services.Trace(4, nullptr);
  });
  EXPECT_EQ(echo.str(), "");  // nothing is written from there
  {
    const RenderCallScope inRender;  // the host thread inside a render callback queues as well
    services.Trace(1, "from the render callback");
  }
  services.Trace(3, "from the host thread");

  // Taking reports in from the host thread is what echoes them.
  const auto assertions = services.Assertions();
  ASSERT_EQ(assertions.size(), 3u);
  EXPECT_EQ(assertions[0].file, "render.cpp");
  EXPECT_EQ(assertions[0].line, 7);
  EXPECT_EQ(assertions[0].condition, "frames > 0");
  EXPECT_EQ(assertions[0].flags, 1);
  // Cut texts keep one character fewer than the slot size, kFileBytes - 1 for a file name.
  EXPECT_EQ(assertions[1].file, longFile.substr(0, HostServices::kFileBytes - 1));
  EXPECT_EQ(assertions[1].condition, longCondition.substr(0, HostServices::kConditionBytes - 1));
  EXPECT_EQ(assertions[2].file, "");
  const auto traces = services.Traces();
  // Five traces: three from the other thread, then the render callback's, then the host thread's.
  ASSERT_EQ(traces.size(), 5u);
  EXPECT_EQ(traces[0].priority, 3);
  EXPECT_EQ(traces[0].message, "from the audio thread");
  EXPECT_EQ(traces[1].message, longMessage.substr(0, HostServices::kMessageBytes - 1));
  EXPECT_EQ(traces[2].message, "");
  EXPECT_EQ(traces[3].message, "from the render callback");
  EXPECT_EQ(traces[4].message, "from the host thread");
  EXPECT_EQ(services.DroppedReports(), 0);
  // each echoed as the host thread took it in
  EXPECT_EQ(echo.str().find("drix-host: trace: from the audio thread\n"), echo.str().find("drix-host: trace: "));
  EXPECT_NE(echo.str().find("drix-host: assertion: render.cpp:7: frames > 0\n"), std::string::npos) << echo.str();
  EXPECT_LT(echo.str().find("from the render callback"), echo.str().find("from the host thread"));
}

TEST(HostServices, TheHostThreadsOwnReportsAreKeptWhole)
{
  HostServices services;
  const std::string longMessage(5000, 'm');
  // Ten more than the queue's slots, and each longer than a slot, yet all are kept whole.
  for (size_t i = 0; i < HostServices::kQueuedTraces + 10; ++i) services.Trace(3, longMessage.c_str());
  EXPECT_EQ(services.Traces().size(), HostServices::kQueuedTraces + 10);
  EXPECT_EQ(services.Traces().back().message, longMessage);
  EXPECT_EQ(services.DroppedReports(), 0);
}

TEST(HostServices, AReportThatFindsItsQueueFullIsDroppedAndCounted)
{
  HostServices services;
  OnAnotherThread([&] {
    // Ten traces and two assertions find their queues full, giving the 12 dropped below.
    for (size_t i = 0; i < HostServices::kQueuedTraces + 10; ++i) services.Trace(3, std::to_string(i).c_str());
    for (size_t i = 0; i < HostServices::kQueuedAssertions + 2; ++i) services.HandleAssertFailure("a.cpp", 1, "c", 0);
  });
  const auto traces = services.Traces();
  ASSERT_EQ(traces.size(), HostServices::kQueuedTraces);
  // The kept traces are the earliest: 0 to kQueuedTraces - 1.
  EXPECT_EQ(traces.back().message, std::to_string(HostServices::kQueuedTraces - 1));
  EXPECT_EQ(services.Assertions().size(), HostServices::kQueuedAssertions);
  EXPECT_EQ(services.DroppedReports(), 12);
  services.Clear();
  EXPECT_EQ(services.DroppedReports(), 0);
  // taken in, the queue has room again
  OnAnotherThread([&] { services.Trace(3, "after"); });
  ASSERT_EQ(services.Traces().size(), 1u);
  EXPECT_EQ(services.Traces()[0].message, "after");
}

}  // namespace
