namespace zov
{
VoidActions::~VoidActions()
{
    // Last added goes first, as with the other owning lists of the library.
    while (! functions.empty())
        functions.pop_back();
}

void VoidActions::add (std::function<void()> fn)
{
    jassert (fn != nullptr);
    functions.push_back (std::move (fn));
}

void VoidActions::callAll() const
{
    for (auto& fn : functions)
        if (fn != nullptr)
            fn();
}

ModalComponentAction::ModalComponentAction (std::function<void (int)> fn)
    : function (std::move (fn))
{
    jassert (function != nullptr);
}

void ModalComponentAction::modalStateFinished (int returnValue)
{
    if (function != nullptr)
        function (returnValue);
}
} // namespace zov
