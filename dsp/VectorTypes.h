#pragma once
// The vectors the block forms compute in: two, four or eight doubles, each lane with the scalar operations.

namespace drix {

typedef double Double2 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));

}  // namespace drix
