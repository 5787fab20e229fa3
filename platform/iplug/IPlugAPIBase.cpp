/*
 * Owns the framework timer and the path from host updates to the editor. A host update sets the
 * parameter and queues its index with the stored value. Each timer tick drains the queue into the
 * controls, resends every value if pairs were dropped, then runs RefreshMeter.
 */
#include "platform/iplug/IPlugAPIBase.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const PluginConfig& config)
  : IPluginBase(config), mParamChangesToEditor(kParamChangeQueueCapacity)
{
  mTimer = Timer::Create([this](Timer&) { OnTimerTick(); }, kTimerPeriodMs);
}

IPlugAPIBase::~IPlugAPIBase() { mTimer.reset(); }

void IPlugAPIBase::SetParameterRealValueFromHost(int paramIdx, double value)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->Set(value);
  // The queued value is read back after Set, so the editor gets the constrained value, not the raw
  // one from the host.
  mParamChangesToEditor.Push(paramIdx, param->Value());
  OnParamChange(paramIdx, kHost, -1);
}

void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double normalizedValue)
{
  if (const IParam* param = GetParam(paramIdx))
    SetParameterRealValueFromHost(paramIdx, param->FromNormalized(normalizedValue));
}

void IPlugAPIBase::OnTimerTick()
{
  ParamChangeQueue::Entry entry;
  while (mParamChangesToEditor.Pop(entry)) SendParameterValueFromDelegate(entry.paramIdx, entry.value, false);
  // pairs were dropped while the queue was full: the controls take every current value instead
  if (mParamChangesToEditor.TakeOverflow()) {
    // A full resend covers every index, since the queue no longer records which ones changed.
    for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, GetParam(i)->Value(), false);
  }
  RefreshMeter();
}

}  // namespace iplug
