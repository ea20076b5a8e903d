#pragma once

#include <zov_tools/include_zov_tools.h>

/** The plug-in's toolbar: the library's toolbar with this product's layout, a round
    zoom button at the left, the preset box, then Save, Save As, Load and Settings. */
class QbxToolbar : public zov::PluginMainToolbar
{
public:
    using zov::PluginMainToolbar::PluginMainToolbar;

    void resized() override;
};
