#pragma once

#include "../resources/artwork/PictureFamilies.h"

#include <vector>

/** One embedded picture, as the picture list describes it. */
struct EmbeddedPicture
{
    const char* data;
    int size;
    const char* name; // the resource name, e.g. "Key_Listen_png"
    int width, height, frames;
    const char* family; // PictureFamilies::none for a single picture
    int index;          // the place in its family
    bool transparentSurroundings;
};

/** Every picture of the list in its order, the library's maker logo last. */
const std::vector<EmbeddedPicture>& embeddedPictures();

/** Variant index of a family (see PictureFamilies); nullptr when there is none. */
const EmbeddedPicture* findPicture (const char* family, int index);
