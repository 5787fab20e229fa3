/*
 * Carries out each parsed command. RunCommandLine parses the arguments, dispatches on the command,
 * and turns any exception into a message on the error stream with exit status 2. describe, version
 * and params load and register the module, then print from the registration record or from one
 * fresh instance. render checks its paths and opens both outputs before loading the module. It
 * builds an instance to match the input, applies a loaded state and then the --set values, streams
 * the audio, and commits the outputs last.
 */
#include "host/cli/Commands.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "host/cli/CommandHelp.h"
#include "host/cli/CommandLine.h"
#include "host/cli/EditorCommand.h"
#include "host/cli/ParameterSettings.h"
#include "host/cli/ProgressBar.h"
#include "host/cli/StateCommand.h"
#include "host/io/AudioFileWriter.h"
#include "host/io/OutputFile.h"
#include "host/io/OutputFormat.h"
#include "host/io/RenderInput.h"
#include "host/protocol/HostError.h"
#include "host/protocol/PluginModule.h"
#include "host/render/RenderStream.h"

namespace drixhost {

namespace {

// The sample rate of the single instance that params makes to read its parameter list.
constexpr float kParamsSampleRate = 48000.0f;

// "0x" plus eight zero-padded hex digits: ten characters and the terminator fit in the buffer.
std::string Hex32(uint32_t value)
{
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// These properties are shown as four-character codes: in hex, and as text when all four characters
// are printable.
bool IsCodeProperty(int32_t id)
{
  return id == AAX_eProperty_ManufacturerID || id == AAX_eProperty_ProductID || id == AAX_eProperty_PlugInID_Native ||
         id == AAX_eProperty_PlugInID_AudioSuite;
}

// Stem formats are shown in hex only.
bool IsStemProperty(int32_t id)
{
  return id == AAX_eProperty_InputStemFormat || id == AAX_eProperty_OutputStemFormat ||
         id == AAX_eProperty_HybridInputStemFormat || id == AAX_eProperty_HybridOutputStemFormat ||
         id == AAX_eProperty_SideChainStemFormat;
}

const char* FieldKindName(FieldRecord::Kind kind)
{
  switch (kind) {
    case FieldRecord::Kind::AudioIn: return "audio-in";
    case FieldRecord::Kind::AudioOut: return "audio-out";
    case FieldRecord::Kind::BufferLength: return "buffer-length";
    case FieldRecord::Kind::Bypass: return "bypass";
    case FieldRecord::Kind::Data: return "data";
    case FieldRecord::Kind::Node: return "node";
    case FieldRecord::Kind::PrivateData: return "private-data";
  }
  // Reached only for a Kind value outside the listed enumerators.
  return "?";
}

int RunDescribe(const Arguments& arguments, std::ostream& out)
{
  PluginModule module(ModulePath(arguments));
  const RegistrationRecord record = module.Register();
  WriteDescription(record, module.Services().Assertions(), module.Services().Traces(), out);
  // a failed registration is described all the same, then refused
  record.CheckSucceeded();
  return 0;
}

// The package version as describe shows it, with the major.minor.patch it stands for beside it.
int RunVersion(const Arguments& arguments, std::ostream& out)
{
  PluginModule module(ModulePath(arguments));
  const RegistrationRecord record = module.Register();
  // Called for its check on the record; the effect it returns is not used here.
  record.Effect();
  if (!record.packageVersion) throw HostError("the module registers no package version");
  const uint32_t version = *record.packageVersion;
  // The first package name, or, when the module registered none, the first effect's id.
  const std::string name = record.packageNames.empty() ? record.effects.front().id : record.packageNames.front();
  // Example: 0x00010203 prints as 1.2.3. The upper 16 bits give the major number, then one byte
  // each gives the minor and the patch.
  out << name << " version " << Hex32(version) << " (" << (version >> 16) << "." << ((version >> 8) & 0xFF) << "."
      << (version & 0xFF) << ")\n";
  return 0;
}

int RunParams(const Arguments& arguments, std::ostream& out)
{
  PluginModule module(ModulePath(arguments));
  const RegistrationRecord record = module.Register();
  const EffectRecord& effect = record.Effect();
  PluginInstance instance(effect, effect.FirstSetup(), kParamsSampleRate);
  WriteParameterList(instance.Parameters(), out);
  return 0;
}

// The state would overwrite the audio, or the input before it is read to its end. Into one stream (standard output
// on a pipe, named as "-" or /dev/stdout) it follows the audio instead: true then.
bool CheckStateDestination(const Arguments& arguments)
{
  if (arguments.saveState.empty()) return false;
  // Example: --save-state /dev/stdout while the output is "-" on a pipe. The state then follows
  // the audio in that one stream, so this is no error.
  if (SameOpenStream(arguments.saveState, arguments.output)) return true;
  // "-" as the file standard output is, as /dev/stdout is compared
  const auto output = [](const std::string& path) { return path == "-" ? std::string("/dev/stdout") : path; };
  const std::string state = output(arguments.saveState);
  if (SameFile(state, output(arguments.output)))
    throw HostError("--save-state " + arguments.saveState + " names the output file; give the state a file of its own");
  // The input is compared as given, without the "-" mapping used for the output.
  if (SameFile(state, arguments.input))
    throw HostError("--save-state " + arguments.saveState + " names the input file; give the state a file of its own");
  return false;
}

int RunRender(const Arguments& arguments, std::ostream& err, bool errIsTerminal)
{
  // All path checks come before the input is opened, so a clash is reported before anything is
  // read.
  const bool stateFollowsAudio = CheckStateDestination(arguments);
  CheckStateSourceApart(arguments.loadState, arguments.input);
  RenderInput input(arguments.input);
  const OutputFormat format = ChooseOutputFormat(arguments.output, arguments.bits, arguments.floatSamples);
  // Both outputs are checked before anything is rendered.
  OutputFile audioOut(arguments.output, format.CanStream());
  std::optional<OutputFile> stateOut;
  // A state of its own goes out as it is written; one that follows the audio waits for the audio's commit.
  if (!arguments.saveState.empty()) stateOut.emplace(arguments.saveState, !stateFollowsAudio);

  PluginModule module(ModulePath(arguments));
  const RegistrationRecord record = module.Register();
  const EffectRecord& effect = record.Effect();
  // The setup is chosen by the input's channel count, and the instance runs at the input's own
  // sample rate.
  PluginInstance instance(effect, effect.SetupFor(input.NumChannels()), static_cast<float>(input.SampleRate()));

  // A saved state first, so that --set values apply on top of it.
  if (!arguments.loadState.empty()) LoadState(instance, ReadStateFile(arguments.loadState, instance));

  ApplyParameterSettings(instance, arguments.settings, err);
  instance.Pump();
  // shown once the render has succeeded: a bad sample found on the way ends it with one line
  std::string listing;
  // The values are read here, after the loaded state and the --set values, and before any audio
  // passes through.
  if (!arguments.quiet) {
    for (const auto& parameter : instance.Parameters()) {
      listing += "drix-host: " + parameter.name + " = " + instance.ValueText(parameter.id) + "\n";
    }
  }

  RenderOptions options;
  options.blockSize = arguments.blockSize;
  options.compensate = arguments.compensate;
  // The bar is drawn only when standard error is a terminal and --quiet is not given.
  ProgressBar progress(err, errIsTerminal && !arguments.quiet);
  options.progress = [&progress](double fraction) { progress.Update(fraction); };
  // the output is as long as the input, latency compensated or not
  AudioFileWriter writer(audioOut, format, input.SampleRate(), instance.NumOutputChannels(), input.FrameHint());
  const StreamResult result = RenderStream(instance, input, writer, options);
  progress.Finish();
  writer.Close();
  if (!arguments.quiet) {
    err << listing << "drix-host: latency " << result.latency << " samples"
        << (arguments.compensate ? " (compensated)" : " (not compensated)") << "\n";
  }
  if (writer.WrittenAsRf64()) {
    err << "drix-host: " << (arguments.output == "-" ? "standard output" : arguments.output)
        << " holds more than 4 GiB of audio, so it is written as RF64\n";
  }
  if (writer.ClippedSamples() > 0) {
    // The hint depends on the format: a container that holds float can keep the samples beyond
    // full scale with --float, one that cannot only with a lower level.
    err << "drix-host: warning: " << writer.ClippedSamples() << " samples clipped in the " << format.Describe()
        << (format.ContainerHoldsFloat() ? " output (--float keeps what lies beyond full scale)\n"
                                         : " output (this container holds nothing beyond full scale: lower the level "
                                           "to keep those samples)\n");
  }
  // The state is taken after the render, so it holds the instance as the render left it.
  if (stateOut) WriteStateFile(*stateOut, SaveState(instance));
  // each output complete before either is put in place
  audioOut.Commit();
  if (stateOut) stateOut->Commit();
  return 0;
}

}  // namespace

std::string FormatProperty(int32_t id, AAX_CPropertyValue value)
{
  // The value's bits as unsigned serve the hex and code forms; every other property prints as a
  // signed decimal.
  const uint32_t bits = static_cast<uint32_t>(value);
  if (IsCodeProperty(id)) {
    char code[5];
    AAX_FourCCText(bits, code);
    bool printable = true;
    // All four characters must be printable ASCII (0x20 to 0x7E) for the text form to be added.
    for (int i = 0; i < 4; ++i) printable = printable && code[i] >= 0x20 && code[i] < 0x7F;
    return Hex32(bits) + (printable ? std::string(" '") + code + "'" : std::string());
  }
  if (IsStemProperty(id)) return Hex32(bits);
  return std::to_string(value);
}

std::string ModulePath(const Arguments& arguments)
{
  // The parser refuses an empty --plugin value, so an empty path here means no --plugin was given.
  return arguments.pluginPath.empty() ? PluginModule::DefaultPath() : arguments.pluginPath;
}

std::string FormatNumber(double value)
{
  // -0.0 compares equal to 0.0, so this turns a negative zero into +0, which prints "0" rather
  // than "-0".
  if (value == 0.0) value = 0.0;
  char text[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double, such
  // as "0.1" for 0.1.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void WriteDescription(const RegistrationRecord& record, const std::vector<AssertionReport>& assertions,
                      const std::vector<TraceReport>& traces, std::ostream& out)
{
  for (const auto& effect : record.effects) {
    out << "effect " << effect.id << "\n";
    for (const auto& name : effect.names) out << "  name " << name << "\n";
    for (const auto category : effect.categories) out << "  category " << category << "\n";
    for (size_t s = 0; s < effect.setups.size(); ++s) {
      const SetupRecord& setup = effect.setups[s];
      // Setups are numbered by their position in the record.
      out << "  setup " << s << "\n";
      for (const auto& field : setup.fields) {
        out << "    field " << field.index << " " << FieldKindName(field.kind);
        // Data and private-data fields add their size in bytes; node fields add their kind, their
        // quoted name and their channel mask in hex.
        if (field.kind == FieldRecord::Kind::Data || field.kind == FieldRecord::Kind::PrivateData) {
          out << " " << field.sizeBytes;
        }
        if (field.kind == FieldRecord::Kind::Node) {
          char mask[16];
          std::snprintf(mask, sizeof mask, "0x%x", field.channelMask);
          out << " " << field.nodeKind << " \"" << field.name << "\" " << mask;
        }
        out << "\n";
      }
      for (const auto& property : setup.properties) {
        out << "    property " << property.id << " " << FormatProperty(property.id, property.value) << "\n";
      }
      out << "    process " << (setup.process ? "yes" : "no") << "\n";
    }
    for (const auto& proc : effect.procs) out << "  procedure " << proc.id << "\n";
  }
  for (const auto& name : record.packageNames) out << "package " << name << "\n";
  if (record.manufacturerName) out << "manufacturer " << *record.manufacturerName << "\n";
  if (record.packageVersion) out << "version " << Hex32(*record.packageVersion) << "\n";
  for (const auto& assertion : assertions) {
    out << "assertion " << assertion.file << ":" << assertion.line << " " << assertion.condition << " flags "
        << assertion.flags << "\n";
  }
  for (const auto& trace : traces) out << "trace " << trace.priority << " " << trace.message << "\n";
  // The result line comes last, after any assertions and traces.
  out << "result " << record.result << " " << AAX_ResultName(record.result) << "\n";
}

void WriteParameterList(const std::vector<ParameterInfo>& parameters, std::ostream& out)
{
  // A header naming the eight tab-separated columns that each row below fills.
  out << "id\tname\tdefault\tminimum\tmaximum\ttext\ttype\tsteps\n";
  for (const auto& parameter : parameters) {
    // Each value goes through FormatNumber. Any type other than discrete is printed as continuous.
    out << parameter.id << "\t" << parameter.name << "\t" << FormatNumber(parameter.defaultValue) << "\t"
        << FormatNumber(parameter.minimum) << "\t" << FormatNumber(parameter.maximum) << "\t" << parameter.defaultText
        << "\t" << (parameter.type == AAX_eParameterType_Discrete ? "discrete" : "continuous") << "\t"
        << parameter.steps << "\n";
  }
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
  try {
    const Arguments parsed = ParseCommandLine(arguments);
    switch (parsed.command) {
      case Command::Help: WriteHelp(parsed.helpTopic, out); return 0;
      case Command::Version: return RunVersion(parsed, out);
      case Command::Describe: return RunDescribe(parsed, out);
      case Command::Params: return RunParams(parsed, out);
      case Command::Render: return RunRender(parsed, err, errIsTerminal);
      case Command::Editor: return RunEditor(parsed, out, err);
      case Command::State: return RunState(parsed, out);
    }
    // Reached only for a Command value outside the enumerators, since every case returns.
    return 2;
  } catch (const UsageError& error) {
    err << "drix-host: error: " << error.what() << "\n" << UsageLine() << "\n";
    return 2;
  } catch (const std::exception& error) {
    err << "drix-host: error: " << error.what() << "\n";
    return 2;
  }
}

}  // namespace drixhost
