#include "host/cli/EditorCommand.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "host/cli/Commands.h"
#include "host/cli/ParameterSettings.h"
#include "host/cli/StateCommand.h"
#include "host/io/AudioFile.h"
#include "host/io/OutputFile.h"
#include "host/io/RenderInput.h"
#include "host/io/SignalHandlers.h"
#include "host/protocol/HostError.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"
#include "host/render/AudioThread.h"
#include "platform/system/GraphicsLibraries.h"

namespace drixhost {

namespace {

constexpr float kEditorSampleRate = 48000.0f;
constexpr int32_t kPlayBlock = 256;
constexpr std::chrono::milliseconds kWakeupPeriod{5};

// Ctrl-C and a terminate close the window as its close button does.
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
std::atomic<bool> gStopRequested{false};
void RequestStop(int) { gStopRequested.store(true, std::memory_order_relaxed); }

// A protocol error (a window destroyed by someone else, for example) is no reason to end the host: Xlib's
// default handler would exit the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The host's window around the view. Offscreen it only answers the display scale; in a window it resizes the
// top-level window to the view, reports the keyboard's modifiers and offers presses to nobody (the host takes
// none).
class EditorViewContainer : public HostUnknown<AAX_IViewContainer> {
public:
  AAX_Result SetViewSize(int32_t width, int32_t height) override
  {
    if (width < 1 || height < 1) return AAX_ERROR_INVALID_ARGUMENT;
    if (display && window) XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    return AAX_SUCCESS;
  }
  AAX_Result HandleParameterMouseDown(AAX_CParamID, uint32_t, int32_t* handled) override
  {
    if (!handled) return AAX_ERROR_NULL_ARGUMENT;
    *handled = 0;
    return AAX_SUCCESS;
  }
  AAX_Result GetDisplayScale(float* scale) override
  {
    if (!scale) return AAX_ERROR_NULL_ARGUMENT;
    *scale = displayScale;
    return AAX_SUCCESS;
  }
  AAX_Result GetModifiers(uint32_t* modifiers) override
  {
    if (!modifiers) return AAX_ERROR_NULL_ARGUMENT;
    *modifiers = AAX_eModifiers_None;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    if (display && window && XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &state)) {
      *modifiers =
          ((state & ShiftMask) ? AAX_eModifiers_Shift : 0u) | ((state & Mod4Mask) ? AAX_eModifiers_SystemKey : 0u) |
          ((state & Mod1Mask) ? AAX_eModifiers_Alt : 0u) | ((state & ControlMask) ? AAX_eModifiers_Control : 0u) |
          ((state & Button3Mask) ? AAX_eModifiers_SecondaryButton : 0u);
    }
    return AAX_SUCCESS;
  }

  float displayScale = 1.f;
  Display* display = nullptr;
  Window window = 0;
};

// The module's one effect and its editor object, initialised with the instance and the container.
class EditorSession {
public:
  // warnings: where the --set values' warnings go
  EditorSession(const Arguments& arguments, int32_t channels, float sampleRate, std::ostream& warnings)
    : mModule(ModulePath(arguments)), mRecord(mModule.Register())
  {
    const EffectRecord& effect = mRecord.Effect();
    mInstance = std::make_unique<PluginInstance>(effect, effect.SetupFor(channels), sampleRate);
    for (const auto& parameter : mInstance->Parameters()) mNames[parameter.id] = parameter.name;
    // a state record first (its editor fields become the editor's size and scale at opening), then --set
    if (!arguments.loadState.empty()) LoadState(*mInstance, ReadStateFile(arguments.loadState, *mInstance));
    ApplyParameterSettings(*mInstance, arguments.settings, warnings);

    const AAX_CreateObjectProc create = effect.Proc(AAX_eProcID_CreateEffectGUI);
    if (!create) throw HostError("effect " + effect.id + " has no editor");
    IACFUnknown* unknown = create();
    if (!unknown) throw HostError("the editor's create procedure made no editor");
    unknown->AddRef();
    void* object = nullptr;
    const AAX_Result queried = unknown->QueryInterface(AAX_IEffectGUI::kInterfaceID, &object);
    unknown->Release();
    if (queried != AAX_SUCCESS || !object) throw HostError("the editor object has no editor interface");
    mGUI = static_cast<AAX_IEffectGUI*>(object);
    const AAX_Result initialised = mGUI->Initialize(&mInstance->Effect(), &container);
    if (initialised != AAX_SUCCESS) {
      mGUI->Release();
      mGUI = nullptr;
      throw HostError(std::string("initialising the editor failed: ") + AAX_ResultName(initialised));
    }
  }
  ~EditorSession()
  {
    if (mGUI) {
      mGUI->DeleteView();
      mGUI->Uninitialize();
      mGUI->Release();
    }
  }
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  AAX_IEffectGUI& GUI() { return *mGUI; }
  PluginInstance& Instance() { return *mInstance; }

  // host thread: the instance's timers and the editor's, then the editor's set requests applied in order;
  // each applied value goes to changes as NAME=VALUE
  void Pump(std::ostream* changes)
  {
    mInstance->Effect().TimerWakeup();
    mGUI->TimerWakeup();
    for (const auto& request : mInstance->Automation().TakeRequests()) {
      if (request.kind != AutomationRequest::Kind::SetValue) continue;
      if (mInstance->TryApply(request.parameterID, request.normalizedValue, AAX_eUpdateSource_SetRequest) !=
          AAX_SUCCESS)
        continue;
      if (!changes) continue;
      double value = 0.0;
      mInstance->Effect().GetParameterValueFromNormalized(request.parameterID.c_str(), request.normalizedValue, &value);
      const auto name = mNames.find(request.parameterID);
      *changes << (name != mNames.end() ? name->second : request.parameterID) << "=" << FormatNumber(value)
               << std::endl;  // flushed per line: a reader sees each change as it happens
    }
  }

  EditorViewContainer container;

private:
  PluginModule mModule;
  RegistrationRecord mRecord;
  std::unique_ptr<PluginInstance> mInstance;
  AAX_IEffectGUI* mGUI = nullptr;
  std::map<std::string, std::string> mNames;
};

// The editor's draw scale goes in through the state record: its scale field, loaded into the open editor. The
// record must begin with the open editor's width and height (viewWidth x viewHeight pixels at displayScale),
// else it holds no editor fields and nothing is loaded. Returns the scale the editor took, which it keeps within its
// own limits.
float SetEditorScale(PluginInstance& instance, float scale, int32_t viewWidth, int32_t viewHeight, float displayScale)
{
  AAX_IEffectParameters& effect = instance.Effect();
  AAX_CTypeID id = 0;
  int32_t count = 0;
  if (effect.GetNumberOfChunks(&count) != AAX_SUCCESS || count < 1 || effect.GetChunkIDFromIndex(0, &id) != AAX_SUCCESS)
    throw HostError("the instance keeps no state record, so its editor cannot be scaled");
  uint32_t size = 0;
  CheckResult(effect.GetChunkSize(id, &size), "reading the state record's size");
  if (size < 12) throw HostError("the instance's state record holds no editor fields");
  std::vector<uint8_t> data(size);
  AAX_SPlugInChunk chunk{};
  chunk.fData = data.data();
  CheckResult(effect.GetChunk(id, &chunk, size), "reading the state record");
  int32_t width = 0, height = 0;
  float current = 0.f;
  std::memcpy(&width, data.data(), 4);
  std::memcpy(&height, data.data() + 4, 4);
  std::memcpy(&current, data.data() + 8, 4);
  const auto matches = [displayScale, current](int32_t points, int32_t pixels) {
    return points > 0 && std::abs(points * current * displayScale - static_cast<float>(pixels)) <= 1.f;
  };
  if (!matches(width, viewWidth) || !matches(height, viewHeight))
    throw HostError("the instance's state record holds no editor fields, so its editor cannot be scaled");
  std::memcpy(data.data() + 8, &scale, sizeof scale);  // width, height, then the scale
  CheckResult(effect.SetChunk(id, &chunk, size), "loading the state record");
  CheckResult(effect.GetChunk(id, &chunk, size), "reading the state record");
  float taken = 0.f;
  std::memcpy(&taken, data.data() + 8, sizeof taken);
  return taken;
}

cairo_status_t WriteToOutput(void* out, const unsigned char* bytes, unsigned int size)
{
  try {
    static_cast<OutputFile*>(out)->Write(bytes, size);
    return CAIRO_STATUS_SUCCESS;
  } catch (const HostError&) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

void WriteSnapshot(AAX_IEffectGUI& gui, OutputFile& out)
{
  int32_t width = 0, height = 0, stride = 0;
  CheckResult(gui.GetSnapshot(nullptr, 0, &width, &height, &stride), "measuring the editor");
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  CheckResult(gui.GetSnapshot(pixels.data(), static_cast<int32_t>(pixels.size()), &width, &height, &stride),
              "taking the editor's snapshot");
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToOutput, &out);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw HostError("cannot write " + out.Path() + ": " + cairo_status_to_string(status));
  out.Commit();
}

int RunSnapshot(const Arguments& arguments, std::ostream& err)
{
  OutputFile out(arguments.snapshot, true);  // PNG goes out in order, so a pipe takes it as it is written
  EditorSession session(arguments, 2, kEditorSampleRate, err);
  session.container.displayScale = static_cast<float>(arguments.displayScale);
  CheckResult(session.GUI().CreateView(nullptr), "opening the editor");
  // a scale given explicitly wins over a loaded state's, even where it is the default
  if (arguments.scale) {
    int32_t width = 0, height = 0;
    CheckResult(session.GUI().GetViewSize(&width, &height), "measuring the editor");
    const float requested = static_cast<float>(*arguments.scale);
    const float taken = SetEditorScale(session.Instance(), requested, width, height, session.container.displayScale);
    if (taken != requested) {
      err << "drix-host: warning: --scale " << FormatNumber(*arguments.scale)
          << " is beyond the editor's limits; using " << FormatNumber(taken) << "\n";
    }
  }
  // one pass of the timers, once the framework's 20 ms timer is due
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  session.Pump(nullptr);
  WriteSnapshot(session.GUI(), out);
  int32_t width = 0, height = 0;
  session.GUI().GetViewSize(&width, &height);
  err << "drix-host: editor " << width << " x " << height << " pixels written to " << arguments.snapshot << "\n";
  return 0;
}

// The file looped through the instance in real time on the audio thread until stop is set; the output is
// dropped (no sound device here).
void PlayLoop(PluginInstance& instance, const AudioFile& file, const std::atomic<bool>& stop)
{
  const int32_t channels = file.NumChannels();
  const int64_t frames = file.NumFrames();
  std::vector<std::vector<float>> out(static_cast<size_t>(channels), std::vector<float>(kPlayBlock));
  std::vector<const float*> inputs(static_cast<size_t>(channels));
  std::vector<float*> outputs(static_cast<size_t>(channels));
  for (int32_t c = 0; c < channels; ++c) outputs[static_cast<size_t>(c)] = out[static_cast<size_t>(c)].data();
  const auto blockTime = std::chrono::duration<double>(static_cast<double>(kPlayBlock) / file.sampleRate);
  auto due = std::chrono::steady_clock::now();
  int64_t position = 0;
  while (!stop.load(std::memory_order_relaxed)) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kPlayBlock, frames - position));
    for (int32_t c = 0; c < channels; ++c)
      inputs[static_cast<size_t>(c)] = file.channels[static_cast<size_t>(c)].data() + position;
    instance.Process(inputs.data(), outputs.data(), n);
    position += n;
    if (position >= frames) position = 0;
    due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime * n / kPlayBlock);
    std::this_thread::sleep_until(due);
  }
}

int RunWindow(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
  AudioFile file;
  if (!arguments.play.empty()) {
    CheckStateSourceApart(arguments.loadState, arguments.play);
    file = ReadRenderInput(arguments.play);
    if (file.NumFrames() < 1) throw HostError(arguments.play + " holds no audio");
  }
  // from before the window shows: whoever sees the window may already ask the host to stop
  gStopRequested.store(false);
  const SignalHandlers stopSignals(kStopSignals, RequestStop);
  XSetErrorHandler(IgnoreXError);
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw HostError("cannot open the X display (is DISPLAY set?)");
  struct DisplayCloser {
    Display* d;
    ~DisplayCloser() { XCloseDisplay(d); }
  } closer{display};

  const int32_t channels = file.NumChannels() > 0 ? file.NumChannels() : 2;
  const float sampleRate = file.sampleRate > 0 ? static_cast<float>(file.sampleRate) : kEditorSampleRate;
  EditorSession session(arguments, channels, sampleRate, err);

  const int screen = DefaultScreen(display);
  const Window top = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 171, 596, 0,
                                         BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, top, "DRIX");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, top, &deleteWindow, 1);
  XSelectInput(display, top, StructureNotifyMask);
  XMapWindow(display, top);
  XSync(display, False);
  session.container.display = display;
  session.container.window = top;

  CheckResult(session.GUI().CreateView(reinterpret_cast<void*>(static_cast<uintptr_t>(top))), "opening the editor");
  int32_t width = 0, height = 0;
  if (session.GUI().GetViewSize(&width, &height) == AAX_SUCCESS) session.container.SetViewSize(width, height);
  XFlush(display);
  err << "drix-host: editor open in window 0x" << std::hex << top << std::dec << "\n";

  std::atomic<bool> stopPlaying{false};
  AudioThread audio;
  // whatever ends this scope ends the playing first, so that the audio thread's destructor finds its job done
  struct StopPlaying {
    std::atomic<bool>& stop;
    ~StopPlaying() { stop.store(true); }
  } stopPlayingOnExit{stopPlaying};
  if (!arguments.play.empty())
    audio.Start([&session, &file, &stopPlaying]() { PlayLoop(session.Instance(), file, stopPlaying); });

  bool closed = false;
  bool destroyed = false;
  while (!closed && !gStopRequested.load(std::memory_order_relaxed)) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) closed = true;
      if (event.type == DestroyNotify && event.xdestroywindow.window == top) closed = destroyed = true;
    }
    session.Pump(&out);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(kWakeupPeriod.count()));
  }
  stopPlaying.store(true);
  if (!arguments.play.empty()) audio.WaitFor(std::chrono::milliseconds(5000));
  session.GUI().DeleteView();
  if (!destroyed) XDestroyWindow(display, top);
  XSync(display, False);
  return 0;
}

}  // namespace

int RunEditor(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
  // opened only now, for host and module alike: a missing one is one line naming it, before anything is made
  std::string missing;
  if (!drix::LoadGraphicsLibraries(&missing)) throw HostError("the editor needs " + missing);
  if (!arguments.snapshot.empty()) return RunSnapshot(arguments, err);
  return RunWindow(arguments, out, err);
}

}  // namespace drixhost
