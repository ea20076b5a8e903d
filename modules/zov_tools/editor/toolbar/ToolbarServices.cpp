/*
 * Builds the default toolbar services, each a lambda over one desktop action. Message boxes and
 * file choosers are started without blocking, so a result arrives later through the callback
 * passed in.
 */
namespace zov
{
ToolbarServices ToolbarServices::createDefault()
{
    ToolbarServices services;

    services.showMessage = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, "Okay");
    };

    services.askOkCancel = [] (const juce::String& title, const juce::String& message, juce::Component* associated, Answer answer)
    {
        // JUCE reports 1 for the confirming button and 0 for Cancel, hence the comparison. The
        // modal manager takes ownership of the callback object made with new.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message, "Okay", "Cancel", associated,
                                            new ModalComponentAction ([answer = std::move (answer)] (int result)
                                                                      { answer (result == 1); }));
    };

    services.chooseFile = [] (std::unique_ptr<juce::FileChooser>& holder, const FileRequest& request, Chosen chosen)
    {
        // An asynchronous chooser must stay alive until it reports, so it is stored in the
        // caller's holder before launching.
        holder = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns, true);
        holder->launchAsync (request.flags, [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
                             { chosen (chooser.getResult()); });
    };

    services.openWebPage = [] (const juce::String& address) { juce::URL (address).launchInDefaultBrowser(); };

    services.showMenu = [] (const juce::PopupMenu& menu, juce::Component* target) { popMenuAt (menu, target); };

    return services;
}
} // namespace zov
