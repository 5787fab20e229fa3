#pragma once
// The framework's host-facing base: the 20 ms timer that runs the plug-in's idle hook and carries host parameter
// changes to the editor's controls, and the framework's side of a host parameter update.

#include <memory>

#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/ParamChangeQueue.h"
#include "platform/iplug/Timer.h"

namespace iplug {

class IPlugAPIBase : public IPluginBase {
public:
  static constexpr uint32_t kTimerPeriodMs = 20;
  static constexpr int kParamChangeQueueCapacity = 512;

  // Starts the framework's timer on the constructing thread's run loop; that thread must pump its loop, and must
  // also be the thread that destroys the instance.
  explicit IPlugAPIBase(const PluginConfig& config);
  ~IPlugAPIBase() override;

  // timer thread (the constructing thread), every tick; the plug-in's idle hook
  virtual void RefreshMeter() {}

  // host thread; a host parameter update for paramIdx (0 .. NParams() - 1; others are ignored): the parameter takes
  // value (in its own unit) constrained, the stored value is queued for the editor's controls, then
  // OnParamChange(paramIdx, kHost).
  virtual void SetParameterRealValueFromHost(int paramIdx, double value);
  // host thread; the same from a normalised value, converted through the parameter's shape first
  void SetParameterValueFromHost(int paramIdx, double normalizedValue);

  // timer thread; one tick of the framework's timer: the queued values to the controls, then the idle hook.
  // The timer calls it; tests may too.
  void OnTimerTick();

private:
  ParamChangeQueue mParamChangesToEditor;
  std::unique_ptr<Timer> mTimer;
};

}  // namespace iplug
