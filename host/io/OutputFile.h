#pragma once
// Every file drix-host writes (rendered audio, state files, editor snapshots) goes through one OutputFile, so that
// nothing is ever destroyed by mistake: a regular file is replaced only once the new one is complete, a symlink
// stays and its target is replaced, and a device, FIFO, socket or standard output receives the file's bytes without
// ever being removed or renamed over: as they are written when the writer may stream (a pipe cannot seek), else
// once the file is complete.

#include <cstddef>
#include <memory>
#include <string>

namespace drixhost {

class InterruptCleanup;

class OutputFile {
public:
  // Checks the destination at once and prepares where the bytes go, so that one made before the work refuses a bad
  // destination before that work is done. "-" names standard output. mayStream: the writer writes strictly in
  // order, never seeking or reading back, so that a destination that cannot seek (a pipe, FIFO, socket or
  // character device) takes the bytes as they come, with no temporary file. Throws HostError with one line naming
  // the path: an empty path, a missing or unwritable folder, a folder given as the file.
  explicit OutputFile(std::string path, bool mayStream = false);
  // Without Commit the temporary file is removed and the destination is left exactly as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The bytes go straight into the destination, which cannot seek.
  bool Streams() const { return mWay == Way::Stream; }
  // A descriptor owned by this object that receives the file's bytes, at offset 0: seekable and open for reading
  // and writing, or when Streams() the destination itself, open for writing only.
  int Descriptor() const;
  // Writes at the descriptor's offset, for the outputs that are not written by a library. Throws HostError.
  void Write(const void* bytes, size_t size);
  // Everything is written: puts the bytes in place (a rename over a regular file, or a copy into a device, FIFO,
  // socket or standard output), or ends the stream. Throws HostError; the destination is then left as it was where
  // it can be.
  void Commit();

  const std::string& Path() const { return mPath; }
  // How errors name the output: its path ("standard output" for "-"), with the folder of the temporary file that
  // collects its bytes when that lies elsewhere, since a full or unwritable folder there is what fails.
  std::string NameInErrors() const;

private:
  enum class Way { Rename, Copy, Stream };

  void PrepareStream(bool socket);
  void PrepareCopy(bool device);
  void CommitByRename();
  void CommitByCopy();
  void EndStream();
  void RemoveTemporary(const std::string& temporary);
  // from the first byte on, an interrupt says the stream was cut short
  void MarkSent() const;

  std::string mPath;
  // The file replaced, links followed, or the device, FIFO or socket written into; empty for a descriptor of ours.
  std::string mTarget;
  Way mWay = Way::Rename;
  bool mCommitted = false;
  // the named temporary of a rename; a copy's temporary is removed from its folder as soon as it is open
  std::string mTemporary;
  std::string mCopyFolder;  // where a copy's temporary was made
  int mFd = -1;             // the temporary, or the destination while streaming
  int mCopyFd = -1;  // a copy's destination when the path named a descriptor of ours (standard output, /dev/fd/N)
  mutable bool mSent = false;  // some bytes may have gone into the stream
  std::unique_ptr<InterruptCleanup> mCleanup;
};

// True when both paths name one existing file (same device and inode, links followed), or neither exists yet and
// both would be created as one file (the same name in the same folder). "-" names no file.
bool SameFile(const std::string& a, const std::string& b);
// True when both paths name one stream that is already open, a pipe, socket or character device reached through
// standard output ("-" or /dev/stdout) or another descriptor of ours (/dev/fd/N): written one after the other, the
// second output's bytes follow the first's.
bool SameOpenStream(const std::string& a, const std::string& b);

}  // namespace drixhost
