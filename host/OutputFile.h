#pragma once
// Every file drix-host writes (rendered audio, state files, editor snapshots) goes through one OutputFile, so that
// nothing is ever destroyed by mistake: a regular file is replaced only once the new one is complete, a symlink
// stays and its target is replaced, and a device, FIFO, socket or standard output receives the complete file's
// bytes without ever being removed or renamed over.

#include <cstddef>
#include <memory>
#include <string>

namespace drixhost {

class InterruptCleanup;

class OutputFile {
public:
  // Checks the destination at once, before any work is done, and prepares where the bytes go. "-" names standard
  // output. Throws HostError with one line naming the path: an empty path, a missing or unwritable folder, a folder
  // given as the file.
  explicit OutputFile(std::string path);
  // Without Commit the temporary file is removed and the destination is left exactly as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A seekable descriptor, open for reading and writing at offset 0 and owned by this object, that receives the
  // file's bytes.
  int Descriptor() const;
  // Writes at the descriptor's offset, for the outputs that are not written by a library. Throws HostError.
  void Write(const void* bytes, size_t size);
  // Everything is written: puts the bytes in place (a rename over a regular file, or a copy into a device, FIFO,
  // socket or standard output). Throws HostError; the destination is then left as it was where it can be.
  void Commit();

  const std::string& Path() const { return mPath; }

private:
  void CommitByRename();
  void CommitByCopy();

  std::string mPath;
  // The file replaced, links followed, or the device, FIFO or socket written into.
  std::string mTarget;
  bool mRename = false;
  bool mCommitted = false;
  // the named temporary of a rename; a copy's temporary is removed from its folder as soon as it is open
  std::string mTemporary;
  int mTemporaryFd = -1;
  int mCopyFd = -1;  // a copy's destination when the path named a descriptor of ours (standard output, /dev/fd/N)
  std::unique_ptr<InterruptCleanup> mCleanup;
};

// True when both paths name one existing file (same device and inode, links followed), or neither exists yet and
// both would be created as one file (the same name in the same folder). "-" names no file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace drixhost
