#pragma once
// What libsndfile reads rightly from a stream that cannot seek back: a pipe, a FIFO or a socket. Found by feeding
// each container and encoding that libsndfile writes through a pipe and comparing the samples with the file's:
// WAV, AIFF, AU, Wave64 and the older formats read alike; FLAC loses sync, CAF reads no frame, RF64 loses its
// first bytes, AU's G721 and G723 ADPCM read as empty, SDS reads noise, and libsndfile refuses VOC, XI and WVE.

#include <cstddef>
#include <cstdint>
#include <string>

namespace drixhost {

// The name of what libsndfile cannot read from a pipe ("FLAC", "AU with 32kbs G721 ADPCM"), or "" when it can.
std::string UnreadableFromPipe(int sfFormat);
// The same judged from a stream's first bytes, for the containers whose opening fails on a pipe.
std::string UnreadableFromPipe(const uint8_t* start, size_t bytes);

// host thread: up to size of the stream's first bytes, left in the stream for libsndfile (a pipe or FIFO through
// tee, a socket through a peek); 0 when nothing can be seen without taking it.
size_t PeekStream(int fd, uint8_t* buffer, size_t size);

}  // namespace drixhost
