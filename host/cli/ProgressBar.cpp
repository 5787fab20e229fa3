/*
 * Redraws the bar in place with a carriage return, and only when the whole percentage changes;
 * Finish, which the destructor also runs, ends the line only after something was drawn.
 */
#include "host/cli/ProgressBar.h"

#include <string>

namespace drixhost {

void ProgressBar::Update(double fraction)
{
  if (!mEnabled) return;
  // NaN fails this test and is drawn as 0.
  if (!(fraction >= 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  const int percent = static_cast<int>(fraction * 100.0);
  if (percent == mLastPercent) return;
  mLastPercent = percent;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(fraction * kWidth);
  std::string bar =
      std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kWidth - filled), '-');
  mStream << "\rrender [" << bar << "] "
          << (percent < 10    ? "  "
              : percent < 100 ? " "
                              : "")
          << percent << "%" << std::flush;
  mDrawn = true;
}

void ProgressBar::Finish()
{
  if (!mDrawn) return;
  mStream << "\n" << std::flush;
  mDrawn = false;
}

}  // namespace drixhost
