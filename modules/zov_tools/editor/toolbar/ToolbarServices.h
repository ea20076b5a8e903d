#pragma once

namespace zov
{
/** What the toolbar asks of the desktop: messages, questions, file choosers, the web
    browser and pop-up menus. The defaults show JUCE alert windows without icon whose
    confirming button reads "Okay", native file choosers, the default browser and
    popMenuAt; tests put functions of their own in their place, so nothing opens. */
struct ToolbarServices
{
    struct FileRequest
    {
        juce::String title;
        juce::File initialLocation;
        juce::String patterns;
        int flags = 0;      // juce::FileBrowserComponent flags
    };

    using Answer = std::function<void (bool okay)>;
    using Chosen = std::function<void (const juce::File& chosen)>;

    std::function<void (const juce::String& title, const juce::String& message)> showMessage;
    std::function<void (const juce::String& title, const juce::String& message, juce::Component* associated, Answer)> askOkCancel;

    /** The chooser lives in holder until it is replaced or its owner goes; a cancelled
        chooser reports no file. */
    std::function<void (std::unique_ptr<juce::FileChooser>& holder, const FileRequest&, Chosen)> chooseFile;

    std::function<void (const juce::String& address)> openWebPage;
    std::function<void (const juce::PopupMenu& menu, juce::Component* target)> showMenu;

    static ToolbarServices createDefault();
};
} // namespace zov
