// The one way drix-host writes a file: what each kind of destination ends up holding, what is refused before any
// work is done, and that nothing is ever left half-written or removed.

#include "host/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/HostError.h"
#include "tests/host/Subprocess.h"

namespace {

using drixhost::HostError;
using drixhost::OutputFile;
using drixtest::ReadFileBytes;
using drixtest::TemporaryFolder;
using drixtest::WriteFileBytes;

const std::string kOld = "the file as it was";
// Longer than eight bytes, so WriteLikeAContainer can split it into a header and a tail.
const std::string kNew = "the complete new file, written in two parts";
// With this umask a newly created file is expected to get 0666 & ~027 = 0640.
constexpr mode_t kTestUmask = 027;

// lstat reports a symlink itself rather than its target, which the symlink cases rely on.
mode_t ModeOf(const std::string& path)
{
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

// What a container writer does: the header last, after seeking back.
void WriteLikeAContainer(OutputFile& out)
{
  // Writing the tail first and the header last with pwrite, then reading back with pread, needs a
  // descriptor that can be seeked and read, even when the destination is a FIFO or a device.
  const int fd = out.Descriptor();
  ASSERT_GE(fd, 0);
  // The descriptor must start at offset 0.
  ASSERT_EQ(lseek(fd, 0, SEEK_CUR), 0);
  const std::string tail = kNew.substr(8);
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), 8), static_cast<ssize_t>(tail.size()));
  ASSERT_EQ(pwrite(fd, kNew.data(), 8, 0), 8);
  char check[8];
  ASSERT_EQ(pread(fd, check, sizeof check, 0), 8);  // read back, as libsndfile does
}

// One destination: its preparation, and what must hold once the file was committed. The fixture carries what a
// case needs beyond the folder (a reader thread on a FIFO).
class OutputDestination : public ::testing::Test {
public:
  TemporaryFolder folder;
  std::thread reader;
  std::string received;
  int shellFd = -1;  // a descriptor opened as a shell's redirection would be
  ino_t shellInode = 0;

  void StartReading(const std::string& fifo)
  {
    // The reader must be running before OutputFile opens the FIFO, since opening a FIFO for
    // writing blocks until a reader opens it.
    reader = std::thread([this, fifo] { received = ReadFileBytes(fifo); });
  }
  ~OutputDestination() override
  {
    // The join here covers cases that fail before their check joins the thread; destroying a
    // joinable std::thread terminates the program.
    if (reader.joinable()) reader.join();
  }
};

struct DestinationCase {
  const char* name;
  std::function<std::string(OutputDestination&)> prepare;  // the path handed to OutputFile
  // A non-null refusal marks a destination that must be refused at construction.
  const char* refusal;  // part of the error for a destination refused at once; nullptr when it is written
  std::function<void(OutputDestination&)> checkWritten;
};

const DestinationCase kDestinations[] = {
    {"NewFile", [](auto& t) { return t.folder / "new.wav"; }, nullptr,
     [](auto& t) {
       EXPECT_EQ(ReadFileBytes(t.folder / "new.wav"), kNew);
       // 0666 & ~027 = 0640.
       EXPECT_EQ(ModeOf(t.folder / "new.wav") & 07777, 0666 & ~kTestUmask);
     }},
    {"ExistingPrivateFile",
     [](auto& t) {
       WriteFileBytes(t.folder / "old.wav", kOld);
       chmod((t.folder / "old.wav").c_str(), 0600);
       return t.folder / "old.wav";
     },
     nullptr,
     [](auto& t) {
       EXPECT_EQ(ReadFileBytes(t.folder / "old.wav"), kNew);
       // An existing file keeps its own mode, 0600, rather than taking one from the umask.
       EXPECT_EQ(ModeOf(t.folder / "old.wav") & 07777, 0600u);
     }},
    {"SymlinkToExistingFile",
     [](auto& t) {
       WriteFileBytes(t.folder / "target.wav", kOld);
       chmod((t.folder / "target.wav").c_str(), 0640);
       // The relative target resolves inside the folder.
       EXPECT_EQ(symlink("target.wav", (t.folder / "link.wav").c_str()), 0);
       return t.folder / "link.wav";
     },
     nullptr,
     [](auto& t) {
       // The link stays a link, and the bytes land in its target, whose mode is kept.
       EXPECT_TRUE(S_ISLNK(ModeOf(t.folder / "link.wav")));
       EXPECT_EQ(ReadFileBytes(t.folder / "target.wav"), kNew);
       EXPECT_EQ(ModeOf(t.folder / "target.wav") & 07777, 0640u);
     }},
    {"SymlinkToFileYetToBeMade",
     [](auto& t) {
       // The link dangles, so the file is expected to be made at the link's target.
       EXPECT_EQ(symlink("made.wav", (t.folder / "link.wav").c_str()), 0);
       return t.folder / "link.wav";
     },
     nullptr,
     [](auto& t) {
       EXPECT_TRUE(S_ISLNK(ModeOf(t.folder / "link.wav")));
       EXPECT_EQ(ReadFileBytes(t.folder / "made.wav"), kNew);
     }},
    {"Fifo",
     [](auto& t) {
       EXPECT_EQ(mkfifo((t.folder / "fifo").c_str(), 0600), 0);
       t.StartReading(t.folder / "fifo");
       return t.folder / "fifo";
     },
     nullptr,
     [](auto& t) {
       // Joined before received is read, so the reader has seen the writer close.
       t.reader.join();
       EXPECT_EQ(t.received, kNew);
       EXPECT_TRUE(S_ISFIFO(ModeOf(t.folder / "fifo")));
     }},
    {"CharacterDevice", [](auto&) { return std::string("/dev/null"); }, nullptr,
     [](auto&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
    {"DescriptorOpenOnARegularFile",
     [](auto& t) {
       // as `drix-host render in.wav /dev/stdout > out.wav`: the shell's file is written through, not renamed over
       t.shellFd = open((t.folder / "shell.wav").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
       EXPECT_GE(t.shellFd, 0);
       struct stat status {};
       fstat(t.shellFd, &status);
       t.shellInode = status.st_ino;
       // The /dev/fd path reaches the already-open descriptor.
       return "/dev/fd/" + std::to_string(t.shellFd);
     },
     nullptr,
     [](auto& t) {
       close(t.shellFd);
       struct stat status {};
       stat((t.folder / "shell.wav").c_str(), &status);
       // The same inode shows the shell's file was written through, not replaced.
       EXPECT_EQ(status.st_ino, t.shellInode);
       EXPECT_EQ(ReadFileBytes(t.folder / "shell.wav"), kNew);
     }},
    {"Folder",
     [](auto& t) {
       mkdir((t.folder / "sub").c_str(), 0755);
       return t.folder / "sub";
     },
     "is a folder", nullptr},
    {"NameEndingInSlash", [](auto& t) { return t.folder / "new/"; }, "ends in '/'", nullptr},
    {"MissingFolder", [](auto& t) { return t.folder / "nowhere/out.wav"; }, "does not exist", nullptr},
    {"FolderThatIsAFile",
     [](auto& t) {
       // unwritable even for root, who may write anywhere else
       WriteFileBytes(t.folder / "plain", kOld);
       // The parent component is a regular file, so the path cannot be made whatever the
       // permissions.
       return t.folder / "plain/out.wav";
     },
     "is not a folder", nullptr},
    {"EmptyPath", [](auto&) { return std::string(); }, "empty", nullptr},
    {"UnopenedDescriptor", [](auto&) { return std::string("/dev/fd/999"); }, "cannot write /dev/fd/999", nullptr},
};

class OutputDestinations : public OutputDestination, public ::testing::WithParamInterface<DestinationCase> {
protected:
  // Every case runs under the test umask, and the previous one is restored afterwards.
  void SetUp() override { mUmask = umask(kTestUmask); }
  void TearDown() override { umask(mUmask); }

private:
  mode_t mUmask = 0;
};

TEST_P(OutputDestinations, WrittenCompleteOrRefusedAtOnce)
{
  const DestinationCase& c = GetParam();
  const std::string path = c.prepare(*this);
  // The folder's entries are taken beforehand so a refusal can be shown to leave nothing behind.
  const auto before = folder.Entries();
  if (c.refusal) {
    try {
      OutputFile out(path);
      FAIL() << "accepted " << path;
    } catch (const HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
      // The error must fit on one line.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
    EXPECT_EQ(folder.Entries(), before);
    return;
  }
  {
    // The scope closes the OutputFile before the checks run.
    OutputFile out(path);
    EXPECT_EQ(out.Path(), path);
    WriteLikeAContainer(out);
    out.Commit();
  }
  c.checkWritten(*this);
  // Any name starting with '.' is taken as a leftover temporary file.
  for (const std::string& name : folder.Entries()) EXPECT_NE(name[0], '.') << "a temporary file was left: " << name;
}

// Each instantiation is named after its case.
INSTANTIATE_TEST_SUITE_P(Cases, OutputDestinations, ::testing::ValuesIn(kDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFile, WithoutCommitTheDestinationStaysAsItWas)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "old.wav", kOld);
  EXPECT_EQ(symlink("old.wav", (folder / "link.wav").c_str()), 0);
  // The three names cover an existing file, a symlink to it and a name yet to be made.
  for (const std::string name : {"old.wav", "link.wav", "new.wav"}) {
    const auto before = folder.Entries();
    {
      OutputFile out(folder / name);
      WriteLikeAContainer(out);
    }
    EXPECT_EQ(folder.Entries(), before) << name;
    EXPECT_EQ(ReadFileBytes(folder / "old.wav"), kOld) << name;
  }
  EXPECT_TRUE(S_ISLNK(ModeOf(folder / "link.wav")));
}

TEST(OutputFile, TheInputBeingReadIsReplacedOnlyAtTheEnd)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "in.wav", kOld);
  const int input = open((folder / "in.wav").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  OutputFile out(folder / "in.wav");
  WriteLikeAContainer(out);
  // Before Commit, the path still holds the old bytes.
  EXPECT_EQ(ReadFileBytes(folder / "in.wav"), kOld);
  out.Commit();
  std::string stillRead(kOld.size(), '\0');
  EXPECT_EQ(pread(input, stillRead.data(), stillRead.size(), 0), static_cast<ssize_t>(kOld.size()));
  // The descriptor opened earlier still reads the old contents, so the new file replaced the name
  // rather than overwriting the old file's bytes.
  EXPECT_EQ(stillRead, kOld);  // the open input keeps the old bytes to its end
  EXPECT_EQ(ReadFileBytes(folder / "in.wav"), kNew);
  close(input);
}

TEST(OutputFile, DashWritesStandardOutput)
{
  TemporaryFolder folder;
  const int captured = open((folder / "stdout").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(captured, 0);
  // Pending stdio output is flushed first so it does not land in the captured file.
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(captured, STDOUT_FILENO);
  {
    OutputFile out("-");
    WriteLikeAContainer(out);
    out.Commit();
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(captured);
  EXPECT_EQ(ReadFileBytes(folder / "stdout"), kNew);
  // Only the capture file exists, so writing to standard output leaves no temporary file in the
  // folder.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"stdout"});
}

TEST(OutputFile, ReadOnlyFileIsRefusedUnlessRoot)
{
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file, so nothing is refused";
  TemporaryFolder folder;
  WriteFileBytes(folder / "locked.wav", kOld);
  chmod((folder / "locked.wav").c_str(), 0444);
  // Refused at construction, with the file left untouched.
  EXPECT_THROW(OutputFile(folder / "locked.wav"), HostError);
  EXPECT_EQ(ReadFileBytes(folder / "locked.wav"), kOld);
}

struct SameFileCase {
  const char* name;
  std::string a, b;  // relative to the folder, which holds file.wav, link.wav -> file.wav, hard.wav and sub/
  bool same;
};

// Paths count as the same where they lead to the same place: through "..", a symlink, a hard link,
// or a dangling link's target. Two names yet to be made match only when they resolve to one
// location.
TEST(SameFile, ComparesWhereThePathsLead)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "file.wav", kOld);
  WriteFileBytes(folder / "other.wav", kOld);
  ASSERT_EQ(symlink("file.wav", (folder / "link.wav").c_str()), 0);
  ASSERT_EQ(link((folder / "file.wav").c_str(), (folder / "hard.wav").c_str()), 0);
  ASSERT_EQ(symlink("future.wav", (folder / "dangling.wav").c_str()), 0);
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
  const SameFileCase cases[] = {
      {"the same name", "file.wav", "file.wav", true},
      {"through a dot", "file.wav", "sub/../file.wav", true},
      {"a symlink", "link.wav", "file.wav", true},
      {"a hard link", "hard.wav", "file.wav", true},
      {"two files", "file.wav", "other.wav", false},
      {"two names yet to be made, one place", "new.wav", "sub/../new.wav", true},
      {"a dangling link and its target", "dangling.wav", "future.wav", true},
      {"two names yet to be made", "new.wav", "sub/new.wav", false},
      {"an existing file and a new one", "file.wav", "new.wav", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drixhost::SameFile(folder / c.a, folder / c.b), c.same) << c.name;
    // Each pair is also checked in reverse, so the comparison must be symmetric.
    EXPECT_EQ(drixhost::SameFile(folder / c.b, folder / c.a), c.same) << c.name;
  }
  // "-" and the empty path never match, not even themselves.
  EXPECT_FALSE(drixhost::SameFile("-", "-"));
  EXPECT_FALSE(drixhost::SameFile("", ""));
}

}  // namespace
