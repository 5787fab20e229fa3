/*
 * Tests where the automation delegate keeps requests. Posts from another thread, and from the host
 * thread inside a RenderCallScope, keep their order ahead of the host thread's later posts. A
 * queued request must fit both the slot size for identifiers and the kQueuedRequests slots. One
 * that does not is refused and counted, while the host thread alone keeps such a request.
 */
#include "host/protocol/HostAutomationDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/protocol/RenderCallScope.h"

namespace {

using drixhost::AutomationRequest;
using drixhost::HostAutomationDelegate;
using Kind = AutomationRequest::Kind;

TEST(HostAutomationDelegate, RequestsFromElsewhereComeBeforeTheHostThreadsLaterOnes)
{
  HostAutomationDelegate automation;
  std::thread audio([&] {
    EXPECT_EQ(automation.PostTouchRequest("1"), AAX_SUCCESS);
    EXPECT_EQ(automation.PostSetValueRequest("1", 0.25), AAX_SUCCESS);
    EXPECT_EQ(automation.PostReleaseRequest("1"), AAX_SUCCESS);
  });
  audio.join();
  {
    // Inside the scope, the host thread's request falls between the other thread's requests and
    // its own later one.
    const drixhost::RenderCallScope inRender;
    EXPECT_EQ(automation.PostSetValueRequest("10", 0.5), AAX_SUCCESS);
  }
  EXPECT_EQ(automation.PostSetValueRequest("2", 0.75), AAX_SUCCESS);

  const std::vector<AutomationRequest> requests = automation.TakeRequests();
  const struct {
    Kind kind;
    const char* id;
    double value;
  } expected[] = {
      {Kind::Touch, "1", 0.0},     {Kind::SetValue, "1", 0.25}, {Kind::Release, "1", 0.0},
      {Kind::SetValue, "10", 0.5}, {Kind::SetValue, "2", 0.75},
  };
  ASSERT_EQ(requests.size(), std::size(expected));
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].kind, expected[i].kind) << i;
    EXPECT_EQ(requests[i].parameterID, expected[i].id) << i;
    EXPECT_EQ(requests[i].normalizedValue, expected[i].value) << i;
  }
  // TakeRequests empties what it returns, and none of the requests was dropped.
  EXPECT_TRUE(automation.TakeRequests().empty());
  EXPECT_EQ(automation.DroppedRequests(), 0);
}

// A cut identifier could name another parameter, so a request whose identifier does not fit is refused whole;
// from the host thread it is kept.
TEST(HostAutomationDelegate, WhatAQueuedRequestCannotCarryIsRefusedAndCounted)
{
  HostAutomationDelegate automation;
  // One character more than longestQueued, the longest identifier a queued request carries.
  const std::string longID(HostAutomationDelegate::kParameterIDBytes, 'p');
  const std::string longestQueued(HostAutomationDelegate::kParameterIDBytes - 1, 'q');
  std::thread audio([&] {
    EXPECT_EQ(automation.PostSetValueRequest(longID.c_str(), 0.5), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ(automation.PostTouchRequest(longestQueued.c_str()), AAX_SUCCESS);
    // The loop starts at 1: with the touch request, exactly kQueuedRequests requests fill the
    // queue.
    for (size_t i = 1; i < HostAutomationDelegate::kQueuedRequests; ++i) {
      EXPECT_EQ(automation.PostSetValueRequest("3", 0.5), AAX_SUCCESS) << i;
    }
    EXPECT_EQ(automation.PostReleaseRequest("3"), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);  // the queue is full
    // A null identifier gets its own error and is not counted: the 2 dropped are the long
    // identifier and the release that found the queue full.
    EXPECT_EQ(automation.PostReleaseRequest(nullptr), AAX_ERROR_NULL_ARGUMENT);
  });
  audio.join();
  EXPECT_EQ(automation.DroppedRequests(), 2);
  // From the host thread outside any render scope, the same identifier is taken whole.
  EXPECT_EQ(automation.PostSetValueRequest(longID.c_str(), 0.5), AAX_SUCCESS);
  const std::vector<AutomationRequest> requests = automation.TakeRequests();
  ASSERT_EQ(requests.size(), HostAutomationDelegate::kQueuedRequests + 1);
  EXPECT_EQ(requests.front().parameterID, longestQueued);
  // The queued requests come first and the host thread's request last.
  EXPECT_EQ(requests.back().parameterID, longID);
}

}  // namespace
