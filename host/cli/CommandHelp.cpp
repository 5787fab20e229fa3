/*
 * Writes drix-host's help from the command and option tables. WriteHelp picks one of two outputs:
 * the overview, with each command's summary and the options that serve every command, or one
 * command's page, with its usage, details, options and examples. Each table entry prints as a
 * heading padded to kOptionColumn, followed by its text, which WriteWrapped wraps to kWidth
 * columns with continuation lines indented to that same column.
 */
#include "host/cli/CommandHelp.h"

#include <sstream>

#include "host/cli/CommandTable.h"

namespace drixhost {

namespace {

constexpr size_t kWidth = 79;
constexpr size_t kOptionColumn = 22;

// text as lines of at most kWidth columns, each after indent; the first line after firstIndent instead
void WriteWrapped(std::ostream& out, const std::string& text, const std::string& firstIndent, size_t indent)
{
  std::istringstream words(text);
  std::string line = firstIndent;
  bool lineHasWord = false;
  for (std::string word; words >> word;) {
    // The width check is skipped while the line holds no word, so the first word always follows
    // the indent, and a word longer than a line stands alone unbroken. Example: a 75-column line
    // and a 4-letter word give 75 + 1 + 4 = 80 > 79, so the word opens the next line.
    if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
      out << line << "\n";
      line = std::string(indent, ' ');
      lineHasWord = false;
    }
    line += (lineHasWord ? " " : "") + word;
    lineHasWord = true;
  }
  out << line << "\n";
}

std::string OptionHeading(const OptionSpec& option)
{
  std::string heading = std::string("  ") + (option.option == Option::Help ? "-h, " : "") + option.name;
  if (option.TakesValue()) heading += std::string(" ") + option.valueName;
  return heading;
}

void WriteOption(std::ostream& out, const OptionSpec& option)
{
  std::string heading = OptionHeading(option);
  // The + 1 keeps a blank before the text, so a heading of up to 21 columns shares its line with
  // the text. A longer heading gets a line of its own and is then emptied, so the text starts at
  // the column on the next line.
  if (heading.size() + 1 > kOptionColumn) {
    out << heading << "\n";
    heading.clear();
  }
  heading.resize(kOptionColumn, ' ');
  WriteWrapped(out, option.help, heading, kOptionColumn);
}

void WriteExamples(std::ostream& out, const char* examples)
{
  out << "\nExamples:\n";
  std::istringstream lines(examples);
  for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
}

// Only sub-commands are checked, and Version has none, so an option's Version bit plays no part
// here.
bool ServesEveryCommand(const OptionSpec& option)
{
  for (const auto& sub : SubCommands()) {
    if (!option.Serves(sub.command)) return false;
  }
  return true;
}

void WriteOverview(std::ostream& out)
{
  out << UsageLine() << "\n\n";
  WriteWrapped(out,
               "drix-host loads the DRIX plug-in module as a host does and runs one command through it. Options may "
               "come anywhere after the program name; -- ends them.",
               "", 0);
  out << "\nCommands:\n";
  for (const auto& sub : SubCommands()) {
    std::string heading = std::string("  ") + sub.name + (*sub.operands ? " " : "") + sub.operands;
    heading.resize(kOptionColumn, ' ');
    WriteWrapped(out, sub.summary, heading, kOptionColumn);
  }
  out << "\nOptions:\n";
  for (const auto& option : Options()) {
    // --version serves Version alone, which ServesEveryCommand never checks, so it is named here
    // to be listed.
    if (ServesEveryCommand(option) || option.option == Option::Version) WriteOption(out, option);
  }
  out << "\ndrix-host COMMAND --help describes a command and its options.\n";
  WriteExamples(out,
                "drix-host render in.wav out.wav --set Compression=12 --set \"Low Gain=3\"\n"
                "drix-host params\n"
                "drix-host --version");
}

void WriteCommandPage(std::ostream& out, const SubCommandSpec& sub)
{
  std::string usage = std::string("usage: drix-host ") + sub.name;
  if (*sub.operands) usage += std::string(" ") + sub.operands;
  out << usage << " [OPTIONS]\n\n";
  WriteWrapped(out, sub.details, "", 0);
  out << "\nOptions:\n";
  // the command's own options first, then those that every command takes
  for (const bool common : {false, true}) {
    for (const auto& option : Options()) {
      if (option.Serves(sub.command) && ServesEveryCommand(option) == common) WriteOption(out, option);
    }
  }
  WriteExamples(out, sub.examples);
}

}  // namespace

void WriteHelp(Command topic, std::ostream& out)
{
  for (const auto& sub : SubCommands()) {
    // The help sub-command also carries Command::Help; the topic test keeps topic Help on the
    // overview rather than on that command's page.
    if (topic != Command::Help && sub.command == topic) return WriteCommandPage(out, sub);
  }
  WriteOverview(out);
}

std::string UsageLine()
{
  std::string names;
  for (const auto& sub : SubCommands()) names += (names.empty() ? "" : ", ") + std::string(sub.name);
  return "usage: drix-host COMMAND [OPERANDS] [OPTIONS]   (COMMAND: " + names + ")";
}

}  // namespace drixhost
