#pragma once

namespace zov
{
/** Handles on process-wide resources that an editor's components draw with (the
    shared default look-and-feel above all). The editor derives from this before its
    juce::Component, so the handles are released only after the editor and every
    component in it are gone: a resource never outlives its last user by less. */
class EditorResources
{
public:
    EditorResources() = default;
    virtual ~EditorResources() = default;

    /** Holds a handle on the shared Resource (created by the first holder, deleted
        with the last handle) until this editor is destroyed; returns the resource. */
    template <typename Resource>
    Resource& holdSharedResource()
    {
        auto handle = std::make_shared<juce::SharedResourcePointer<Resource>>();
        auto& resource = handle->get();
        heldResources.push_back (std::move (handle));
        return resource;
    }

private:
    std::vector<std::shared_ptr<void>> heldResources;

    JUCE_DECLARE_NON_COPYABLE (EditorResources)
};
} // namespace zov
