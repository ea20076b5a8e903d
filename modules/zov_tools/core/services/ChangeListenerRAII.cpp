/*
 * Records each broadcaster as it is joined, so that the destructor can leave them all before the
 * listener is gone.
 */
namespace zov
{
ChangeListenerRAII::~ChangeListenerRAII()
{
    for (auto* broadcaster : broadcasters)
        broadcaster->removeChangeListener (this);

    broadcasters.clear();
    broadcasters.shrink_to_fit();
}

void ChangeListenerRAII::addAsChangeListenerTo (juce::ChangeBroadcaster& broadcaster)
{
    broadcaster.addChangeListener (this);
    broadcasters.push_back (&broadcaster);
}
} // namespace zov
