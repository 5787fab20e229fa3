/*
 * Owns the graphics object between OpenWindow and CloseWindow, and carries the editor's width,
 * height and draw scale across closed periods and the state record. While no editor exists, the
 * three values live in the kept fields. Once an editor exists, they are read from it and applied
 * to it. Parameter values travel one way: from the delegate to the controls, through the graphics
 * object.
 */
#include "platform/igraphics/IGEditorDelegate.h"

#include <cmath>
#include <cstdint>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

namespace {

// One 4-byte field: read when the position is not negative and 4 bytes remain, else 0 and the position -1.
template <class T>
int ReadField(const IByteChunk& chunk, T& value, int pos)
{
  static_assert(sizeof(T) == 4);
  value = T(0);
  // Chains positions: once a read fails, every later field reads 0 and the result stays -1.
  if (pos < 0 || static_cast<int64_t>(pos) + 4 > chunk.Size()) return -1;
  return chunk.Get(&value, pos);
}

}  // namespace

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate()
{
  if (mGraphics) mGraphics->CloseWindow();
  mGraphics.reset();
}

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  if (!mGraphics) {
    if (!mMakeGraphicsFunc) return nullptr;  // a plug-in without an editor
    mGraphics.reset(mMakeGraphicsFunc());
    if (!mGraphics) return nullptr;
    // Limits apply only when both maximums are set.
    if (GetMaxEditorWidth() > 0 && GetMaxEditorHeight() > 0)
      mGraphics->SetSizeConstraints(GetMinEditorWidth(), GetMaxEditorWidth(), GetMinEditorHeight(),
                                    GetMaxEditorHeight());
    // A zero in any kept value means none was recorded, so the editor keeps the size it was made
    // with.
    if (mKeptWidth != 0 && mKeptHeight != 0 && mKeptScale != 0.f)
      mGraphics->Resize(mKeptWidth, mKeptHeight, mKeptScale);
  }
  return mGraphics->OpenWindow(pParent);
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics) return;
  // Read before destruction, so the next OpenWindow and SerializeEditorState still know the size.
  mKeptWidth = mGraphics->Width();
  mKeptHeight = mGraphics->Height();
  mKeptScale = mGraphics->GetDrawScale();
  mGraphics->CloseWindow();
  mGraphics.reset();
}

void IGEditorDelegate::LayoutUI(IGraphics* graphics)
{
  if (mLayoutFunc && graphics) mLayoutFunc(graphics);
}

void IGEditorDelegate::SendCurrentParamValuesFromDelegate()
{
  if (!mGraphics) return;
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  int32_t width = mKeptWidth;
  int32_t height = mKeptHeight;
  float scale = mKeptScale;
  if (mGraphics) {
    width = mGraphics->Width();
    height = mGraphics->Height();
    scale = mGraphics->GetDrawScale();
  }
  bool ok = chunk.Put(&width) > 0;
  // Each Put runs even after an earlier failure, so one failed field does not stop the others.
  ok = chunk.Put(&height) > 0 && ok;
  ok = chunk.Put(&scale) > 0 && ok;
  return ok;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  int32_t width = 0;
  int32_t height = 0;
  float scale = 0.f;
  int pos = ReadField(chunk, width, startPos);
  pos = ReadField(chunk, height, pos);
  pos = ReadField(chunk, scale, pos);
  if (std::isnan(scale))
    scale = 0.f;  // a scale that is not a number would pass the nonzero test and poison the editor's size
  if (!mGraphics) {
    mKeptWidth = width;
    mKeptHeight = height;
    mKeptScale = scale;
  } else if (width != 0 && height != 0 && scale != 0.f) {
    mGraphics->Resize(width, height, scale);
  }
  return pos;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics) return;
  if (!normalized) {
    const IParam* param = GetParam(paramIdx);
    if (!param) return;
    // A plain value goes through the parameter's normalisation; an unknown index sends nothing.
    value = param->ToNormalized(value);
  }
  mGraphics->ForControlWithParam(paramIdx, [value](IControl& c) { c.SetValueFromDelegate(value); });
}

}  // namespace iplug::igraphics
