// Sources of this topic.
#include "LogoComponent.cpp"
#include "PatchNotes.cpp"
