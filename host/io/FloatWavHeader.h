#pragma once
// The header of a float WAV or RF64 file as every reader takes it. libsndfile writes float WAV with the extensible
// fmt chunk, which sox reads with the warning "wave header missing extended part of fmt chunk", and RF64 with a
// peak chunk that carries the time of writing. Rewritten in place, the fmt chunk is the plain IEEE float one with
// its (empty) extension size, the peak chunk is gone, and a padding chunk fills the bytes they leave, so the data
// stays where it is.

#include <string>

namespace drixhost {

// host thread: rewrites the header of the complete, closed file on descriptor (open for reading and writing).
// A header laid out otherwise than libsndfile lays it out is left as it is. Throws HostError when the descriptor
// cannot be read or written, naming the file as name.
void RewriteFloatWavHeader(int descriptor, const std::string& name);

}  // namespace drixhost
