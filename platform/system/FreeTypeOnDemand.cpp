// The FreeType functions the editors and drix-host call, each opening libfreetype.so.6 on its first call.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/system/GraphicsLibraries.h"
#include "platform/system/OnDemand.h"

// clang-format off: a table, one function to an entry
DRIX_ON_DEMAND(drix::FreeTypeLibrary(), FT_Error, FT_Done_Face, (FT_Face face), (face))
DRIX_ON_DEMAND(drix::FreeTypeLibrary(), FT_Error, FT_Init_FreeType, (FT_Library* alibrary), (alibrary))
DRIX_ON_DEMAND(drix::FreeTypeLibrary(), FT_Error, FT_New_Memory_Face,
               (FT_Library library, const FT_Byte* file_base, FT_Long file_size, FT_Long face_index, FT_Face* aface),
               (library, file_base, file_size, face_index, aface))
// clang-format on
