// Sources of this topic.
#include "PopUpDisplayHolder.cpp"
#include "ImageGeometry.cpp"
#include "CachedImagePainter.cpp"
#include "ContinuousFrameImage.cpp"
#include "ImageDecodeAhead.cpp"
