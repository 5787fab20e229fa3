/*
 * Holds the sub-command and option tables as constant arrays, together with the lookups over them.
 * Each option carries a bit mask of the commands it serves, built with CommandBit. The parser
 * tests that mask to accept or refuse the option, and the help writer tests it to choose which
 * options each page lists. Lookups compare names exactly, in array order, and return pointers into
 * the static arrays, which stay valid for the program's whole run.
 */
#include "host/cli/CommandTable.h"

namespace drixhost {

namespace {

// One bit for each of the seven Command enumerators, Version included; their bits are 0 to 6.
constexpr uint32_t kEveryCommand = CommandBit(Command::Help) | CommandBit(Command::Version) |
                                   CommandBit(Command::Describe) | CommandBit(Command::Params) |
                                   CommandBit(Command::Render) | CommandBit(Command::Editor) |
                                   CommandBit(Command::State);
constexpr uint32_t kRender = CommandBit(Command::Render);
constexpr uint32_t kEditor = CommandBit(Command::Editor);

// This order is the order of the overview's command list and of the names in UsageLine.
// minOperands and maxOperands bound the operand count the parser accepts, and operands is only the
// text that usage shows for them.
constexpr SubCommandSpec kSubCommands[] = {
    {"describe", Command::Describe, 0, 0, "", "what the module told the host at registration",
     "Loads the module, registers it as a host does and prints what the registration delivered: the effect, its "
     "names and category, each setup's context fields and properties, the create procedures, the package name, the "
     "manufacturer and the package version, any assertion or trace the module reported, and the registration's "
     "result.",
     "drix-host describe\n"
     "drix-host describe --plugin build/release/bin/drix.so"},
    {"params", Command::Params, 0, 0, "", "the host's parameter list",
     "Makes one instance and prints its host parameters, one a line, separated by tabs: identifier, name, default, "
     "minimum, maximum, the value text at the default, type and number of steps. The names are what --set takes, "
     "the values are in each parameter's own unit.",
     "drix-host params"},
    {"render", Command::Render, 2, 2, "IN OUT", "renders an audio file through one instance",
     "Renders IN through one instance of the effect into OUT, mono or stereo by IN's channel count, at IN's sample "
     "rate (44100 to 192000 Hz). The plug-in's latency is compensated: OUT has IN's length and lines up with it. "
     "OUT's container follows its extension: .wav, .w64, .rf64, .aif or .aiff, .caf, .flac. A - as IN reads "
     "standard input, a - as OUT writes standard output. While standard error is a terminal, a progress bar is drawn "
     "there during the render. Once the render has succeeded, every parameter's value is listed on standard error, "
     "and the plug-in's latency after them.",
     "drix-host render in.wav out.wav --set Compression=12 --set \"Low Gain=3\" --set Oversampling=on\n"
     "drix-host render in.wav out.flac --bits 16 --quiet --load-state mix.state\n"
     "sox in.aiff -t wav - | drix-host render - out.wav --set \"mid frequency=2.5\" --block 64"},
    {"state", Command::State, 1, 1, "FILE", "shows what a state file holds",
     "Loads FILE (- reads standard input), as render --save-state writes it, into a fresh instance and prints the "
     "editor's width, height and scale, every parameter's stored value with its name and the host's value text, and "
     "how a short or long record was read.",
     "drix-host state mix.state"},
    {"editor", Command::Editor, 0, 0, "", "the editor, in an X11 window or drawn into a PNG file",
     "Without --snapshot, opens the effect's editor in an X11 window (DISPLAY names the X server) and prints each "
     "parameter change the editor makes as NAME=VALUE on standard output, until the window is closed or SIGINT or "
     "SIGTERM arrives. With --snapshot, draws the editor offscreen into a PNG file and ends.",
     "drix-host editor --play loop.wav --set Compression=20\n"
     "drix-host editor --snapshot editor.png --scale 1.5 --display-scale 2"},
    {"help", Command::Help, 0, 1, "[COMMAND]", "describes drix-host, or one command and its options",
     "Without COMMAND, lists the commands and the options that serve every command; with it, describes that command "
     "and its options. drix-host COMMAND --help does the same.",
     "drix-host help render\n"
     "drix-host render --help"},
};

// This order is the order in which help lists the options. A nullptr valueName marks a flag that
// takes no value. --version serves Version alone, a command reached only without a sub-command;
// --help and --plugin serve every command, Version included.
constexpr OptionSpec kOptions[] = {
    {"--help", Option::Help, nullptr, kEveryCommand,
     "describes drix-host; after a command, that command and its options"},
    {"--version", Option::Version, nullptr, CommandBit(Command::Version),
     "prints the module's package version as describe shows it, and ends"},
    {"--plugin", Option::Plugin, "MODULE", kEveryCommand,
     "the plug-in module to load (default: drix.so beside drix-host)"},
    {"--set", Option::Set, "NAME=VALUE", kRender | kEditor,
     "sets a parameter before the render or the editor, after --load-state; may be given again and applies in order. "
     "NAME as params lists it, in any case (quote a name with blanks: --set \"low gain=3\"); VALUE in the "
     "parameter's own unit (dB, kHz), and for a switch also on or off. A value outside the parameter's range is "
     "used clamped, with a warning. Every NAME is checked before any value is applied."},
    {"--block", Option::Block, "N", kRender, "frames per render call, 1 to 65536 (default 512)"},
    {"--no-compensate", Option::NoCompensate, nullptr, kRender,
     "keeps the plug-in's latency in the output: OUT starts with the latency's silence"},
    {"--bits", Option::Bits, "16|24|32", kRender,
     "writes PCM samples of that many bits, with TPDF dither for 16 and 24; samples beyond full scale are clipped and "
     "counted in a warning"},
    {"--float", Option::Float, nullptr, kRender,
     "writes 32-bit float samples: the default wherever the container holds them (FLAC, which does not, defaults to "
     "24 bits)"},
    {"--quiet", Option::Quiet, nullptr, kRender,
     "lists no parameter values and draws no progress bar; warnings and errors still show"},
    {"--load-state", Option::LoadState, "FILE", kRender | kEditor,
     "applies a state file (see --save-state; - reads standard input) before the --set values"},
    {"--save-state", Option::SaveState, "FILE", kRender,
     "writes the instance's state to FILE after the render; drix-host state FILE shows it"},
    {"--snapshot", Option::Snapshot, "OUT.png", kEditor, "draws the editor offscreen into OUT.png instead of a window"},
    {"--scale", Option::Scale, "S", kEditor,
     "with --snapshot: the editor's draw scale, 0.25 to 4 (default 1). The editor keeps its scale within 0.5 .. 2: "
     "a scale beyond that is drawn at the nearer limit, with a warning"},
    {"--display-scale", Option::DisplayScale, "D", kEditor,
     "with --snapshot: the display's scale, 0.25 to 4 (default 1)"},
    {"--play", Option::Play, "IN", kEditor,
     "in the window: loops the audio file IN through the instance in real time so that the meter moves; it plays "
     "no sound (there is no sound device: the output is dropped)"},
};

}  // namespace

// The arrays convert to spans covering their full length.
std::span<const SubCommandSpec> SubCommands() { return kSubCommands; }
std::span<const OptionSpec> Options() { return kOptions; }

// Names match exactly, case included, so "Render" names no sub-command.
const SubCommandSpec* FindSubCommand(std::string_view name)
{
  for (const auto& spec : kSubCommands) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

const OptionSpec* FindOption(std::string_view name)
{
  // "-h" is the only short form; it is rewritten first so that it finds --help's entry.
  if (name == "-h") name = "--help";
  for (const auto& spec : kOptions) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

// Help maps to "help" through the help sub-command's entry.
const char* CommandName(Command command)
{
  for (const auto& spec : kSubCommands) {
    if (spec.command == command) return spec.name;
  }
  // Version is the one Command without a sub-command entry, so it alone reaches this line.
  return "--version";
}

}  // namespace drixhost
