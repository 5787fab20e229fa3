/*
 * Turns the argument vector into Arguments in two stages. A single scan sorts each argument into
 * an option, the sub-command or an operand. Options are found in the option table, with their
 * value after = or in the next argument; the first other argument is the sub-command and the rest
 * are operands; --help ends the scan at once. Then the operand count is checked against the
 * sub-command's entry and the operands are placed by command. Each collected option is checked for
 * serving that command and applied in the order given, and CheckCombinations refuses options that
 * exclude each other.
 */
#include "host/cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "host/cli/CommandTable.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

// Only blanks and tabs are stripped; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// For a text that ParseNumber refuses: whether it is a number in the classic notation whose magnitude no double
// holds ("1e400", "-1e-400"), and then the infinity or the zero it rounds to, with its sign.
std::optional<double> NumberBeyondDouble(const std::string& text)
{
  std::string number = Trimmed(text);
  // from_chars takes no leading plus, so a single one is dropped; "++1" or "+-1" keep it and are
  // refused.
  if (number.size() > 1 && number[0] == '+' && number[1] != '+' && number[1] != '-') number.erase(0, 1);
  const char* first = number.data();
  const char* last = first + number.size();
  double ignored = 0.0;
  const auto result = std::from_chars(first, last, ignored, std::chars_format::general);
  // Only a text that from_chars reads to its end yet finds out of range goes on; any other
  // refusal, such as a letter or a trailing character, gives nullopt.
  if (result.ec != std::errc::result_out_of_range || result.ptr != last) return std::nullopt;
  const bool negative = *first == '-';
  if (negative) ++first;
  // its decimal order of magnitude: the digits before the point, or minus the zeros that follow it, and the
  // exponent; far from 0 either way, as the double's range was left
  int64_t order = 0;
  bool significant = false;
  bool afterPoint = false;
  // Leading zeros before the point count for nothing. Example: "0.001e-400": the two zeros after
  // the point give order -2, the 1 ends the count, and the exponent makes it -402, so the result
  // is 0. "12.5e400" counts two digits before the point, so the order is 2 + 400 = 402, giving
  // HUGE_VAL.
  for (; first < last && *first != 'e' && *first != 'E'; ++first) {
    if (*first == '.') {
      afterPoint = true;
    } else if (!afterPoint && (significant || *first != '0')) {
      significant = true;
      ++order;
    } else if (afterPoint && !significant) {
      significant = *first != '0';
      order -= !significant;
    }
  }
  if (first < last) {
    ++first;
    const bool negativeExponent = first < last && *first == '-';
    if (first < last && (*first == '-' || *first == '+')) ++first;
    int64_t exponent = 0;
    // Each step is capped at 2^40, so a long run of exponent digits cannot overflow int64_t or
    // flip the order's sign.
    for (; first < last; ++first) exponent = std::min<int64_t>(exponent * 10 + (*first - '0'), int64_t{1} << 40);
    order += negativeExponent ? -exponent : exponent;
  }
  // Only the order's sign matters: positive means beyond the largest double, otherwise below the
  // smallest.
  const double rounded = order > 0 ? HUGE_VAL : 0.0;
  return negative ? -rounded : rounded;
}

// A number, or one beyond a double's range as the infinity or zero it rounds to: for values whose range check
// then names what is wrong with them.
bool ParseNumberOrBeyond(const std::string& text, double* value)
{
  // Used where a range check follows. Example: "1e400" for --block becomes infinity and meets the
  // "at most" message rather than "a whole number".
  if (ParseNumber(text, value)) return true;
  const std::optional<double> beyond = NumberBeyondDouble(text);
  if (beyond) *value = *beyond;
  return beyond.has_value();
}

ParameterSetting ParseSetting(const std::string& text)
{
  const size_t equals = text.find('=');
  ParameterSetting setting;
  if (equals != std::string::npos) setting.name = Trimmed(text.substr(0, equals));
  // A text without =, or one whose name is blank (as in "=5" or " =5"), is refused here. Only the
  // name is trimmed; valueText keeps its blanks.
  if (setting.name.empty()) throw HostError("--set expects NAME=VALUE, not \"" + text + "\"");
  setting.valueText = text.substr(equals + 1);
  const std::string word = Trimmed(setting.valueText);
  // on and off match in any case and with blanks around them, and are tried before numbers.
  if (EqualIgnoringAsciiCase(word, "on") || EqualIgnoringAsciiCase(word, "off")) {
    setting.value = EqualIgnoringAsciiCase(word, "on") ? 1.0 : 0.0;
    setting.switchWord = true;
  } else if (!ParseNumber(setting.valueText, &setting.value)) {
    // A refused value gets one of three messages: not numeric, too large ("1e400") or too close to
    // 0 ("1e-400"). A value beyond a double's range is never stored.
    const std::optional<double> beyond = NumberBeyondDouble(setting.valueText);
    const char* what = !beyond               ? "is not a number (nor on or off)"
                       : std::isinf(*beyond) ? "is too large a number for drix-host to use"
                                             : "is too close to 0 for drix-host to use (give 0)";
    throw HostError("--set " + text + ": the value \"" + setting.valueText + "\" " + what);
  }
  return setting;
}

int32_t ParseBlockSize(const std::string& text)
{
  double value = 0.0;
  // A fractional value fails the floor test. Infinity passes it and meets the upper bound below; a
  // zero from an underflow meets the lower bound.
  if (!ParseNumberOrBeyond(text, &value) || value != std::floor(value)) {
    throw HostError("--block takes a whole number of frames, not \"" + text + "\"");
  }
  if (value < 1) throw HostError("--block must be at least 1 frame, not " + text);
  if (value > kMaxBlockSize) {
    throw HostError("--block must be at most " + std::to_string(kMaxBlockSize) + " frames, not " + text);
  }
  return static_cast<int32_t>(value);
}

int32_t ParseBits(const std::string& text)
{
  for (const int32_t bits : {16, 24, 32}) {
    // Exact text comparison, so "024", " 24" or "24.0" are refused.
    if (text == std::to_string(bits)) return bits;
  }
  throw HostError("--bits takes 16, 24 or 32, not \"" + text + "\"");
}

// A scale: a finite number from 0.25 to 4.
double ParseScale(const std::string& name, const std::string& text)
{
  double value = 0.0;
  if (!ParseNumberOrBeyond(text, &value)) throw HostError(name + " takes a number, not \"" + text + "\"");
  // Infinity or an underflowed zero from ParseNumberOrBeyond lands here too.
  if (value < 0.25 || value > 4.0) throw HostError(name + " must lie between 0.25 and 4, not " + text);
  return value;
}

const std::string& NonEmpty(const std::string& option, const char* what, const std::string& value)
{
  // An empty value, as from --plugin= or --plugin "", is a usage mistake rather than a bad value.
  if (value.empty()) throw UsageError(option + " needs " + what);
  return value;
}

// A state is one file: a second one would silently replace the first.
const std::string& Once(const std::string& option, const std::string& earlier, const std::string& value)
{
  // NonEmpty refuses empty values, so earlier stays empty only until the first occurrence; a
  // second one names both files.
  if (!earlier.empty()) {
    throw HostError(option + " is given twice (" + earlier + ", then " + value + "): give one state file");
  }
  return value;
}

// An option as the scan found it, held until the command is known so it can be checked against
// that command; value is empty for an option without one.
struct GivenOption {
  const OptionSpec* spec;
  std::string value;
};

// After --help: the command it asks about, given before it or right after it.
Command HelpTopic(const SubCommandSpec* before, const std::vector<std::string>& arguments, size_t next)
{
  // A command given before --help wins. Otherwise only the very next argument is looked at, and if
  // it names no sub-command the topic is the overview.
  if (before) return before->command;
  if (next < arguments.size()) {
    if (const SubCommandSpec* after = FindSubCommand(arguments[next])) return after->command;
  }
  return Command::Help;
}

void ApplyOption(const GivenOption& given, Arguments& parsed)
{
  const std::string name = given.spec->name;
  switch (given.spec->option) {
    case Option::Help:
    case Option::Version: break;  // handled while reading the arguments
    case Option::Plugin: parsed.pluginPath = NonEmpty(name, "a module path", given.value); break;
    case Option::Set: parsed.settings.push_back(ParseSetting(given.value)); break;
    case Option::Block: parsed.blockSize = ParseBlockSize(given.value); break;
    case Option::NoCompensate: parsed.compensate = false; break;
    case Option::Bits: parsed.bits = ParseBits(given.value); break;
    case Option::Float: parsed.floatSamples = true; break;
    case Option::Quiet: parsed.quiet = true; break;
    case Option::LoadState:
      // NonEmpty runs first as Once's argument, so an empty repeated value reports the missing
      // file name.
      parsed.loadState = Once(name, parsed.loadState, NonEmpty(name, "a file name", given.value));
      break;
    case Option::SaveState:
      parsed.saveState = Once(name, parsed.saveState, NonEmpty(name, "a file name", given.value));
      break;
    case Option::Snapshot: parsed.snapshot = NonEmpty(name, "a file name", given.value); break;
    case Option::Scale: parsed.scale = ParseScale(name, given.value); break;
    case Option::DisplayScale: parsed.displayScale = ParseScale(name, given.value); break;
    case Option::Play: parsed.play = NonEmpty(name, "a file name", given.value); break;
  }
}

void CheckCombinations(const Arguments& parsed, const std::vector<GivenOption>& options)
{
  // Presence is judged from the options given, not from the parsed values, since a given --scale
  // or --display-scale may equal its default.
  const auto given = [&options](Option option) {
    for (const auto& o : options) {
      if (o.spec->option == option) return true;
    }
    return false;
  };
  if (given(Option::Bits) && parsed.floatSamples) {
    throw HostError("--bits and --float exclude each other: --float writes 32-bit float samples");
  }
  // The remaining checks concern the editor only.
  if (parsed.command != Command::Editor) return;
  if (!parsed.snapshot.empty() && !parsed.play.empty()) {
    throw HostError("--play needs the editor's window, not --snapshot");
  }
  if (parsed.snapshot.empty() && (given(Option::Scale) || given(Option::DisplayScale))) {
    throw HostError("--scale and --display-scale serve --snapshot only");
  }
}

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  // Only A to Z are lowered; any other byte, including those of UTF-8 sequences, must match
  // exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Arguments ParseCommandLine(const std::vector<std::string>& arguments)
{
  Arguments parsed;
  const SubCommandSpec* sub = nullptr;
  bool version = false;
  bool optionsEnded = false;
  std::vector<std::string> operands;
  std::vector<GivenOption> options;

  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "-" alone is an operand. After "--", every argument is an operand, even one that starts with
    // -.
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';  // "-" is standard input/output
    if (isOption && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (isOption) {
      std::string name = argument;
      std::string value;
      bool inlineValue = false;
      const size_t equals = argument.find('=');
      // Only long options take an inline =VALUE, so "-h=x" stays one name and is unknown. The
      // first = splits, so --set=a=b gives the value "a=b".
      if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
        inlineValue = true;
      }
      const OptionSpec* spec = FindOption(name);
      if (!spec) throw UsageError("unknown option " + name);
      if (spec->TakesValue() && !inlineValue) {
        if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value (" + spec->valueName + ")");
        // The next argument is taken as the value even if it begins with -: --set -x=1 gives
        // "-x=1".
        value = arguments[++i];
      } else if (!spec->TakesValue() && inlineValue) {
        throw UsageError(name + " takes no value");
      }
      if (spec->option == Option::Help) {
        parsed.command = Command::Help;
        // --help ends parsing here: later arguments are never examined, and the options collected
        // so far are neither checked nor applied.
        parsed.helpTopic = HelpTopic(sub, arguments, i + 1);
        return parsed;
      }
      if (spec->option == Option::Version) version = true;
      options.push_back({spec, value});
      continue;
    }
    if (!sub) {
      // Only the first argument that is no option may name a sub-command; every later one is an
      // operand.
      sub = FindSubCommand(argument);
      if (!sub) throw UsageError("unknown command " + argument);
      continue;
    }
    operands.push_back(argument);
  }

  // --version forbids a sub-command but needs none. Its other options are still checked below for
  // serving Version.
  if (version) {
    if (sub) throw UsageError(std::string("--version takes no command, not ") + sub->name);
    parsed.command = Command::Version;
  } else {
    if (!sub) throw UsageError("no command given");
    parsed.command = sub->command;
    const int count = static_cast<int>(operands.size());
    if (count < sub->minOperands || count > sub->maxOperands) {
      // Example: "render a.wav" gives "render takes IN OUT as operands, not 1 operand".
      const std::string wanted =
          sub->maxOperands == 0 ? std::string("no operand") : std::string(sub->operands) + " as operands";
      throw UsageError(std::string(sub->name) + " takes " + wanted + ", not " + std::to_string(count) + " operand" +
                       (count == 1 ? "" : "s"));
    }
  }
  switch (parsed.command) {
    case Command::Render:
      // render's entry sets both bounds to 2, so both indexes exist after the count check.
      parsed.input = operands[0];
      parsed.output = operands[1];
      break;
    case Command::State: parsed.stateFile = operands[0]; break;
    case Command::Help:
      // The help sub-command's optional operand is its topic; an unknown name is a usage error.
      if (!operands.empty()) {
        const SubCommandSpec* topic = FindSubCommand(operands[0]);
        if (!topic) throw UsageError("unknown command " + operands[0]);
        parsed.helpTopic = topic->command;
      }
      break;
    default: break;
  }
  // Options are applied only now, once the command is known, and in the order given. So --set
  // values keep their order, and a later --block or --plugin replaces an earlier one.
  for (const auto& given : options) {
    if (!given.spec->Serves(parsed.command)) {
      throw UsageError(std::string(given.spec->name) + " does not apply to " + CommandName(parsed.command));
    }
    ApplyOption(given, parsed);
  }
  CheckCombinations(parsed, options);
  return parsed;
}

}  // namespace drixhost
