#pragma once
// A one-line progress bar on a terminal: "render [#########-----------]  45%", redrawn in place.

#include <ostream>

namespace drixhost {

class ProgressBar {
public:
  // draws only when enabled (drix-host enables it when stderr is a terminal)
  ProgressBar(std::ostream& stream, bool enabled) : mStream(stream), mEnabled(enabled) {}
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // host thread; fraction 0 .. 1
  void Update(double fraction);
  // ends the line once something was drawn
  void Finish();

private:
  std::ostream& mStream;
  bool mEnabled;
  bool mDrawn = false;
  int mLastPercent = -1;
};

}  // namespace drixhost
