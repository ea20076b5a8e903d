// Sources of this topic.
#include "EditorManager.cpp"
#include "Editor.cpp"
#include "EditorBlackPane.cpp"
