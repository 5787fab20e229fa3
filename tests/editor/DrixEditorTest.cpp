// DRIX's own editor through the framework's editor object: opening, values both ways, gestures as the host sees
// them, the meter, size and scale across closings and loaded records, snapshots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IByteChunk.h"
#include "tests/editor/DrixEditorFixture.h"

using namespace iplug::igraphics;
using drixhost::AutomationRequest;
using drixtest::DrixEditorFixture;

namespace {

TEST_F(DrixEditorFixture, FirstOpeningIs171By596AtScaleOneLaidOutOnce)
{
  Open();
  EXPECT_EQ(graphicsMade, 1);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(UI().Width(), 171);
  EXPECT_EQ(UI().Height(), 596);
  EXPECT_EQ(UI().GetDrawScale(), 1.f);
  EXPECT_EQ(ViewSize(), std::make_pair(171, 596));
  EXPECT_EQ(UI().NControls(), 12);                   // background and eleven bound controls
  EXPECT_EQ(gui->CreateView(nullptr), AAX_SUCCESS);  // already open: nothing new
  EXPECT_EQ(graphicsMade, 1);
  Close();
  int32_t w = 0, h = 0;
  // Close leaves the editor object without a view, so asking for its size fails instead of
  // returning the last size.
  EXPECT_EQ(gui->GetViewSize(&w, &h), AAX_ERROR_NOT_INITIALIZED);
}

TEST_F(DrixEditorFixture, OpeningShowsEveryParameterWithoutTheBubble)
{
  // These values go in through the host before any view exists, so the controls the layout builds
  // must already carry them.
  HostSets(kInput, 0.75);
  HostSets(kOversampling, 1.0);
  HostSets(kCompressorIn, 0.0);
  Open();
  // The check covers every control index, the meter included: each control's normalised value
  // equals its parameter's.
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_DOUBLE_EQ(Control(i).GetValue(), instance->GetParam(i)->GetNormalized()) << i;
  EXPECT_EQ(Control(kEqualizerIn).GetFrame(), 1);  // Equalizer Bypass 1: the lamp is lit
  EXPECT_EQ(Control(kCompressorIn).GetFrame(), 0);
  EXPECT_EQ(Control(kOversampling).GetFrame(), 1);
  // 0.75 of the input's range on a strip whose top frame is 60 gives frame 45.
  EXPECT_EQ(Control(kInput).GetFrame(), 45);
  EXPECT_FALSE(UI().GetBubbleControl()->IsShowing());
  Tick(20);  // the queued host values reach the knobs again, still without a bubble
  EXPECT_FALSE(UI().GetBubbleControl()->IsShowing());
}

TEST_F(DrixEditorFixture, AHostChangeReachesAnOpenKnobOnTheNextTick)
{
  Open();
  // The automation update is queued for the editor, so the open knob keeps its previous 0.5 until
  // a tick runs.
  HostSets(kMidGain, 1.0);
  EXPECT_DOUBLE_EQ(Control(kMidGain).GetValue(), 0.5);
  Tick(20);
  EXPECT_DOUBLE_EQ(Control(kMidGain).GetValue(), 1.0);
  EXPECT_FALSE(UI().GetBubbleControl()->IsShowing());
}

TEST_F(DrixEditorFixture, AKnobDragIsOneHostGestureAndReachesOnParamChange)
{
  Open();
  instance->changes.clear();
  // Requests recorded while opening are taken and dropped, so only the drag's gesture is counted
  // below.
  automation.TakeRequests();
  const IRECT r = Control(kInput).GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), Left());
  for (int i = 0; i < 4; ++i)
    UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -29.f, Left());  // 116 points up on a small knob: half its sweep
  UI().OnMouseUp(r.MW(), r.MH(), Left());

  // Starting at the middle of its range, the knob rises by the other half and reaches the top, 24
  // dB. The cached gain is the linear factor 10^(24/20), about 15.85.
  EXPECT_DOUBLE_EQ(instance->GetParam(kInput)->Value(), 24.0);
  EXPECT_DOUBLE_EQ(instance->inGain.load(), std::pow(10.0, 24.0 / 20.0));
  // Each of the four drag steps changes the value, so OnParamChange sees the input index four
  // times.
  EXPECT_EQ(std::count(instance->changes.begin(), instance->changes.end(), kInput), 4);
  // Only the press goes to the container's HandleParameterMouseDown; the drags and the release do
  // not.
  ASSERT_EQ(container.presses.size(), 1u);
  EXPECT_EQ(container.presses[0].first, "1");  // the host parameter's identifier: index + 1
  EXPECT_EQ(container.presses[0].second, 0u);

  const std::vector<AutomationRequest> requests = automation.TakeRequests();
  // The expected gesture is one touch, one set for each of the four drag steps and one release:
  // six requests.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests.front().kind, AutomationRequest::Kind::Touch);
  EXPECT_EQ(requests.back().kind, AutomationRequest::Kind::Release);
  for (const AutomationRequest& request : requests) EXPECT_EQ(request.parameterID, "1");
  for (size_t i = 1; i + 1 < requests.size(); ++i) EXPECT_EQ(requests[i].kind, AutomationRequest::Kind::SetValue);
  // The last SetValue, just before the release, carries the top of the range.
  EXPECT_DOUBLE_EQ(requests[4].normalizedValue, 1.0);
}

TEST_F(DrixEditorFixture, APressTheHostTakesNeverReachesTheControl)
{
  Open();
  // The container now answers each press as handled, so the editor must not act on it.
  container.takePresses = true;
  automation.TakeRequests();
  const IRECT r = Control(kEqualizerIn).GetRECT();
  IMouseMod mod = Left();
  mod.S = true;
  mod.C = true;
  UI().OnMouseDown(r.MW(), r.MH(), mod);
  UI().OnMouseUp(r.MW(), r.MH(), mod);
  ASSERT_EQ(container.presses.size(), 1u);
  EXPECT_EQ(container.presses[0].first, "9");
  EXPECT_EQ(container.presses[0].second, 1u | 8u);  // Shift 1, Control 8
  // Because the host took the press, no touch, set or release reaches the automation delegate, and
  // the switch keeps its value of 1.
  EXPECT_TRUE(automation.TakeRequests().empty());
  EXPECT_DOUBLE_EQ(instance->GetParam(kEqualizerIn)->Value(), 1.0);
}

TEST_F(DrixEditorFixture, TheHostSeesBothPressesOfADoubleClick)
{
  Open();
  const IRECT r = Control(kEqualizerIn).GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), Left());
  UI().OnMouseUp(r.MW(), r.MH(), Left());
  // The double-click is passed to the host as a second press with a zero mask, yet the switch
  // toggles only once, from 1 to 0.
  UI().OnMouseDblClick(r.MW(), r.MH(), Left());
  UI().OnMouseUp(r.MW(), r.MH(), Left());
  ASSERT_EQ(container.presses.size(), 2u);
  for (const auto& press : container.presses) EXPECT_EQ(press, std::make_pair(std::string("9"), 0u));
  EXPECT_DOUBLE_EQ(instance->GetParam(kEqualizerIn)->Value(), 0.0);  // one toggle
}

TEST_F(DrixEditorFixture, ThePressMaskCarriesTheKeysTheHostsViewReports)
{
  Open();
  // The host reports the system key and Alt while the event carries Shift and Alt. The mask ORs
  // both sources, so Alt counts once.
  container.heldModifiers = AAX_eModifiers_SystemKey | AAX_eModifiers_Alt;
  const IRECT r = Control(kMidGain).GetRECT();
  IMouseMod mod = Left();
  mod.S = true;
  mod.A = true;
  UI().OnMouseDown(r.MW(), r.MH(), mod);
  UI().OnMouseUp(r.MW(), r.MH(), mod);
  ASSERT_EQ(container.presses.size(), 1u);
  EXPECT_EQ(container.presses[0].first, "5");
  EXPECT_EQ(container.presses[0].second, 1u | 2u | 4u);  // Shift and Alt from the event, the system key from the host
}

TEST_F(DrixEditorFixture, RefreshMeterMovesTheNeedleOnTheNextTickAndNeedsAnEditor)
{
  instance->meterValue.store(0.5);
  Tick(20);  // no editor: nothing to set, nothing breaks
  Open();
  EXPECT_EQ(Control(kMeter).GetFrame(), 0);  // the opening shows the slot's own value
  Tick(20);
  // Half the meter range on the 60-frame strip gives frame 30.
  EXPECT_EQ(Control(kMeter).GetFrame(), 30);
  instance->meterValue.store(2.0);
  Tick(20);
  // A meter value of 2.0 is above the range, so the needle stops at its top frame, 60.
  EXPECT_EQ(Control(kMeter).GetFrame(), 60);
  EXPECT_DOUBLE_EQ(instance->GetParam(kMeter)->Value(), 0.0);  // the parameter itself never moves
}

TEST_F(DrixEditorFixture, CompressedAudioMovesTheNeedle)
{
  // Compression is set to its maximum before 4800 samples, a tenth of a second at 48 kHz, of a 440
  // Hz sine at 0.9 peak are rendered in one block. The next tick must carry a nonzero meter value
  // to the needle.
  HostSets(kCompression, 1.0);
  Open();
  std::vector<double> left(4800), right(4800), outL(4800), outR(4800);
  for (size_t i = 0; i < left.size(); ++i)
    left[i] = right[i] = 0.9 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 48000.0);
  iplug::sample* ins[2] = {left.data(), right.data()};
  iplug::sample* outs[2] = {outL.data(), outR.data()};
  instance->RenderBlock(ins, outs, static_cast<int>(left.size()));
  Tick(20);
  EXPECT_GT(Control(kMeter).GetFrame(), 0);
}

TEST_F(DrixEditorFixture, ACornerResizeTellsTheHostAndSurvivesCloseAndReopen)
{
  Open();
  // Scale 1.5 keeps 171 by 596 points. The pixel width is 171 × 1.5 = 256.5, checked to within one
  // pixel because it is an integer.
  UI().Resize(171, 596, 1.5f);
  ASSERT_FALSE(container.sizes.empty());
  // The last size sent to the host equals what GetViewSize reports, and both are the pixel size,
  // not the point size.
  EXPECT_EQ(container.sizes.back(), ViewSize());
  EXPECT_EQ(ViewSize(), std::make_pair(UI().PixelWidth(), UI().PixelHeight()));
  EXPECT_NEAR(ViewSize().first, 256.5, 1.0);
  Close();
  Open();
  // Reopening builds the graphics and the layout again, but the 1.5 scale is kept, so the pixel
  // height is 596 × 1.5 = 894.
  EXPECT_EQ(graphicsMade, 2);
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(UI().GetDrawScale(), 1.5f);
  EXPECT_EQ(UI().Width(), 171);
  EXPECT_NEAR(ViewSize().second, 894.0, 1.0);
}

TEST_F(DrixEditorFixture, TheCornerResizerDragScalesTheViewAndTellsTheHost)
{
  Open();
  const IRECT corner = UI().GetCornerResizer()->GetRECT();
  const float x0 = corner.MW(), y0 = corner.MH();
  UI().OnMouseDown(x0, y0, Left());
  // The drag goes from the resizer's centre to twice its coordinates, which doubles the scale. The
  // host is told 342 by 1192, which is 171 × 2 by 596 × 2.
  UI().OnMouseDrag(x0 * 2.f, y0 * 2.f, x0, y0, Left());
  UI().OnMouseUp(x0 * 2.f, y0 * 2.f, Left());
  EXPECT_EQ(UI().GetDrawScale(), 2.f);
  ASSERT_FALSE(container.sizes.empty());
  EXPECT_EQ(container.sizes.back(), std::make_pair(342, 1192));
}

TEST_F(DrixEditorFixture, KeptEditorValuesOpenWithinTheLimits)
{
  // As the cases show, the scale is held to 0.5 to 2. A 1000 by 100 record opens at 342 by 298,
  // twice and half the default. A zero width or a zero scale brings back 171 by 596 at scale 1.
  const struct {
    int32_t width, height;
    float scale;
    int openWidth, openHeight;
    float openScale;
  } cases[] = {
      {171, 596, 3.0f, 171, 596, 2.0f}, {171, 596, 0.25f, 171, 596, 0.5f}, {1000, 100, 1.0f, 342, 298, 1.0f},
      {0, 596, 1.5f, 171, 596, 1.0f},   {171, 596, 0.0f, 171, 596, 1.0f},  {171, 596, 1.5f, 171, 596, 1.5f},
  };
  for (const auto& c : cases) {
    iplug::IByteChunk record;
    record.Put(&c.width);
    record.Put(&c.height);
    record.Put(&c.scale);
    // Width, height and scale are three 4-byte values; the call reads them from offset 0 and
    // returns the 12 bytes it consumed.
    ASSERT_EQ(instance->UnserializeEditorState(record, 0), 12);
    Open();
    EXPECT_EQ(UI().Width(), c.openWidth) << c.width << " " << c.scale;
    EXPECT_EQ(UI().Height(), c.openHeight) << c.height;
    EXPECT_EQ(UI().GetDrawScale(), c.openScale) << c.scale;
    // Closing each time makes the next Open apply the next record.
    Close();
  }
}

TEST_F(DrixEditorFixture, TheStateRecordCarriesTheOpenEditor)
{
  Open();
  uint32_t size = 0;
  ASSERT_EQ(effect->GetChunkSize(iplug::FourCharCode("DRX1"), &size), AAX_SUCCESS);
  ASSERT_EQ(size, 100u);
  std::vector<uint8_t> data(size);
  AAX_SPlugInChunk record{};
  record.fData = data.data();
  AAX_SPlugInChunk* chunk = &record;
  ASSERT_EQ(effect->GetChunk(iplug::FourCharCode("DRX1"), chunk, size), AAX_SUCCESS);
  const uint8_t expected[12] = {0xAB, 0x00, 0x00, 0x00, 0x54, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
  // Only the leading twelve bytes of the state record are compared with the table.
  EXPECT_EQ(std::memcmp(chunk->fData, expected, sizeof expected), 0);

  // a record loaded into the open editor resizes it within the limits, and the host's window follows
  const int32_t width = 1000, height = 100;
  const float scale = 5.f;
  // These writes overwrite those twelve bytes with 1000, 100 and 5. Loading the record limits the
  // scale to 2 and the size to 342 by 298. The host then gets the pixel size, 684 by 596.
  std::memcpy(chunk->fData, &width, 4);
  std::memcpy(chunk->fData + 4, &height, 4);
  std::memcpy(chunk->fData + 8, &scale, 4);
  ASSERT_EQ(effect->SetChunk(iplug::FourCharCode("DRX1"), chunk, size), AAX_SUCCESS);
  EXPECT_EQ(UI().Width(), 342);
  EXPECT_EQ(UI().Height(), 298);
  EXPECT_EQ(UI().GetDrawScale(), 2.f);
  ASSERT_FALSE(container.sizes.empty());
  EXPECT_EQ(container.sizes.back(), std::make_pair(684, 596));
}

TEST_F(DrixEditorFixture, TheSnapshotIsTheDrawnSurfaceAtTheDisplayScale)
{
  // The snapshot follows the host's display scale of 2, giving 171 × 2 by 596 × 2 pixels at four
  // bytes each.
  container.displayScale = 2.f;
  Open();
  int32_t w = 0, h = 0, stride = 0;
  // A null buffer of size 0 asks only for the dimensions and stride.
  ASSERT_EQ(gui->GetSnapshot(nullptr, 0, &w, &h, &stride), AAX_SUCCESS);
  EXPECT_EQ(w, 342);
  EXPECT_EQ(h, 1192);
  EXPECT_EQ(stride, w * 4);
  std::vector<uint8_t> small(16);
  // Sixteen bytes cannot hold the surface, so the call reports an overflow rather than writing
  // part of it.
  EXPECT_EQ(gui->GetSnapshot(small.data(), 16, &w, &h, &stride), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(h));
  ASSERT_EQ(gui->GetSnapshot(pixels.data(), static_cast<int32_t>(pixels.size()), &w, &h, &stride), AAX_SUCCESS);
  // the panel is opaque everywhere and not one flat colour
  uint32_t first = 0, differing = 0, transparent = 0;
  std::memcpy(&first, pixels.data(), 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    uint32_t p = 0;
    std::memcpy(&p, pixels.data() + i, 4);
    differing += p != first;
    // The top byte of each 32-bit pixel word is taken as alpha; every pixel must be fully opaque.
    transparent += (p >> 24) != 0xFF;
  }
  // The limit is the byte count divided by 40, so more than a tenth of the pixels must differ from
  // the first one.
  EXPECT_GT(differing, pixels.size() / 40);
  EXPECT_EQ(transparent, 0u);
}

TEST_F(DrixEditorFixture, TheEditorObjectRefusesWhatItCannotServe)
{
  // A fresh object that was never initialised refuses views, sizes and snapshots. Null arguments
  // are refused before the initialised state is checked.
  AAX_IEffectGUI* other = static_cast<AAX_CEffectGUI_IPLUG*>(AAX_CEffectGUI_IPLUG::Create());
  other->AddRef();
  EXPECT_EQ(other->CreateView(nullptr), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(other->Initialize(nullptr, nullptr), AAX_ERROR_NULL_ARGUMENT);
  int32_t w = 0, h = 0, stride = 0;
  EXPECT_EQ(other->GetViewSize(&w, &h), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(other->GetSnapshot(nullptr, 0, &w, &h, &stride), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(other->GetViewSize(nullptr, &h), AAX_ERROR_NULL_ARGUMENT);
  // The fixture's object is already bound to the effect, so a second Initialize is refused.
  EXPECT_EQ(gui->Initialize(effect, &container), AAX_ERROR_ALREADY_INITIALIZED);
  other->Release();
}

TEST_F(DrixEditorFixture, ReleasingTheEditorObjectWithItsViewOpenClosesTheView)
{
  Open();
  // This drops the last reference while the view is open. The view is closed, the instance has no
  // UI, and the kept width is still 171.
  gui->Release();
  EXPECT_EQ(instance->GetUI(), nullptr);
  EXPECT_EQ(instance->GetKeptEditorWidth(), 171);
  // A new, uninitialised object replaces the released one, so TearDown's Release has an object to
  // release.
  gui = static_cast<AAX_CEffectGUI_IPLUG*>(AAX_CEffectGUI_IPLUG::Create());
  gui->AddRef();
}

}  // namespace
