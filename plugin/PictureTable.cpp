/*
 * Expands the shared picture list into a table on first use and finds pictures in it by family and
 * index.
 */
#include "PictureTable.h"
#include "ValueSets.h"

#include <BinaryData.h>
#include <ZOVBinaryData.h>

#include <cstring>

const std::vector<EmbeddedPicture>& embeddedPictures()
{
// The list included below is a series of these macro calls, each becoming one initialiser. The
// stored height covers the whole strip: 3 frames of 40 pixels give 120.
#define QUILLON_PICTURE(resource, width, frameHeight, frames, family, index, transparent) \
    EmbeddedPicture { BinaryData::resource, BinaryData::resource##Size, #resource, width, (frameHeight) * (frames), frames, family, index, transparent },
#define QUILLON_MAKER_PICTURE(resource, width, frameHeight, frames, family, index, transparent) \
    EmbeddedPicture { zov::ZOVBinaryData::resource, zov::ZOVBinaryData::resource##Size, #resource, width, (frameHeight) * (frames), frames, family, index, transparent },

    static const std::vector<EmbeddedPicture> table {
#include "../resources/artwork/PictureList.h"
    };

#undef QUILLON_PICTURE
#undef QUILLON_MAKER_PICTURE

    return table;
}

const EmbeddedPicture* findPicture (const char* family, int index)
{
    // Families are compared by their text, not by pointer, and the first match wins.
    for (const auto& p : embeddedPictures())
        if (p.index == index && std::strcmp (p.family, family) == 0)
            return &p;

    return nullptr;
}
