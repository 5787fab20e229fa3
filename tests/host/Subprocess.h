#pragma once
// Runs a program as a child process and collects its exit status and output.

#include <string>
#include <vector>

namespace drixtest {

struct ProcessResult {
  int status = -1;  // the exit status; -signal when a signal ended it
  std::string out;
  std::string err;
};

// inPath: what the standard input reads
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& inPath = "/dev/null");

// A process's output as its lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// Starts command (argv[0] a path) with stdin from inPath and stdout and stderr into the two files; returns the
// child's process id without waiting for it. Throws when fork fails.
int StartProcess(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath,
                 const std::string& inPath = "/dev/null");

// A fresh folder under the system's temporary folder, removed with everything in it at destruction.
class TemporaryFolder {
public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }
  // the names in the folder, sorted
  std::vector<std::string> Entries() const;

private:
  std::string mPath;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace drixtest
